/*
 * Loads the records of an ISO 2709 file into BookInfoPre rows. importFile maps or reads the file
 * and hands its bytes to importBytes. importBytes walks them with MarcReader, parses each record,
 * reads it into a MarcBook through one MarcDecoder made with the chosen encoding, and passes each
 * titled book to insert. Rows are written in batches of kBatchSize, each batch in its own
 * transaction, and progress is reported and cancellation checked between batches. Records that
 * fail to parse or lack a title are listed as skipped, and values cut to fit their columns as
 * warnings.
 */
#include "MarcImport.h"

#include "MarcBook.h"
#include "MarcReader.h"
#include "MarcRecord.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/Schema.h"
#include "core/db/Transaction.h"
#include "core/import/ImportReport.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace tarvo {

namespace {

QString recordLine(qint64 record, const QString &text)
{
    return u"第%1条记录：%2"_s.arg(record).arg(text);
}

} // namespace

MarcImport::MarcImport(Database &db, MarcEncoding encoding)
    : m_db(db)
    , m_encoding(encoding)
{
    // m_sizes follows textColumns() entry for entry; a column that is not Text gets 0, which
    // insert takes as no limit to cut to.
    const TableDef *table = Schema::table(u"BookInfoPre");
    QStringList marks;
    for (const QString &column : MarcBook::textColumns()) {
        m_sizes << (table->column(column)->type == ColumnType::Text ? table->column(column)->size : 0);
        marks << u"?"_s;
    }
    // Two more placeholders, for BookPrice and RegDate, which insert appends after the texts in
    // that order.
    marks << u"?"_s << u"?"_s;
    m_insert = u"insert into BookInfoPre ("_s + MarcBook::textColumns().join(u", "_s) +
               u", BookPrice, RegDate) values ("_s + marks.join(u", "_s) + u')';
}

MarcImport::Result MarcImport::importFile(const QString &path, const ProgressFunction &progress)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Result result;
        result.error = u"无法打开文件%1：%2"_s.arg(QDir::toNativeSeparators(path), file.errorString());
        return result;
    }
    // A mapped file is read in place, however large.
    if (const uchar *mapped = file.size() > 0 ? file.map(0, file.size()) : nullptr)
        return importBytes(QByteArrayView(mapped, file.size()), progress);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        Result result;
        result.error = u"读取文件%1失败：%2"_s.arg(QDir::toNativeSeparators(path), file.errorString());
        return result;
    }
    return importBytes(bytes, progress);
}

MarcImport::Result MarcImport::importBytes(QByteArrayView bytes, const ProgressFunction &progress)
{
    Result result;
    MarcReader reader(bytes);
    MarcDecoder decoder(m_encoding);
    // The day the rows were registered, by the clock, once for the whole file.
    m_today = QDate::currentDate();
    bool more = true;
    try {
        while (more) {
            Transaction transaction(m_db);
            qint64 written = 0;
            QStringList warnings;
            QByteArrayView bytesOfRecord;
            // n < kBatchSize is tested first, so at a batch's end next() is not called and `more`
            // stays true, which starts another transaction. When next() returns false, the batch
            // is committed and the loop ends, so a file of exactly kBatchSize records commits a
            // last, empty batch.
            for (int n = 0; n < kBatchSize && (more = reader.next(bytesOfRecord)); ++n) {
                QString reason;
                const std::optional<MarcRecord> record = MarcRecord::parse(bytesOfRecord, reason);
                if (!record) {
                    // recordNumber() names the record in the report; a skipped record does not
                    // stop the import.
                    result.skipped.append({reader.recordNumber(), reason});
                    continue;
                }
                const MarcBook book = MarcBook::read(*record, decoder);
                // A description without a title is no description: the pre-catalogue
                // cannot show or keep it.
                if (book.text(MarcBook::Name).isEmpty()) {
                    result.skipped.append({reader.recordNumber(), u"没有题名"_s});
                    continue;
                }
                insert(book, reader.recordNumber(), warnings);
                ++written;
            }
            transaction.commit();
            // Counts and warnings join the result only after their batch is committed, so when a
            // DbError ends the import, imported counts just the rows already committed.
            result.imported += written;
            result.warnings += warnings;
            // A false return from progress cancels only while records remain; after the last batch
            // nothing is left to cancel.
            if (progress && !progress({reader.recordNumber(), reader.position(), bytes.size()}) && more) {
                result.cancelled = true;
                break;
            }
        }
    } catch (const DbError &e) {
        result.error = e.message();
    }
    return result;
}

void MarcImport::insert(const MarcBook &book, qint64 recordNumber, QStringList &warnings)
{
    QVariantList values;
    values.reserve(MarcBook::kTextCount + 2);
    for (qsizetype i = 0; i < MarcBook::kTextCount; ++i) {
        QString text = book.texts()[i];
        // A value longer than its column would make the whole row fail: it is cut.
        if (m_sizes[i] > 0 && cutToSize(text, m_sizes[i]))
            warnings << recordLine(recordNumber,
                                   u"%1超过%2个字，已截断"_s.arg(MarcBook::textCaptions()[i]).arg(m_sizes[i]));
        // An empty text goes in as a null QVariant of type QString, and a missing price as a null
        // double, rather than as values.
        values << (text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text));
    }
    const std::optional<double> price = book.bookPrice();
    values << (price ? QVariant(*price) : QVariant(QMetaType::fromType<double>()));
    // Every row of the file gets the same RegDate, set once in importBytes.
    values << m_today;
    m_db.exec(m_insert, values);
}

QString MarcImport::summary(const Result &result)
{
    QString text = u"导入 %1 条"_s.arg(result.imported);
    if (result.cancelled)
        text += u"（已取消，其后的记录未导入）"_s;
    QStringList skipped;
    for (const Skipped &s : result.skipped)
        skipped << recordLine(s.record, s.reason);
    appendListed(text, u"跳过 %1 条："_s.arg(result.skipped.size()), skipped);
    appendListed(text, u"截断 %1 处："_s.arg(result.warnings.size()), result.warnings);
    return text;
}

} // namespace tarvo
