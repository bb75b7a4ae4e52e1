/*
 * Builds CNMARC records from BookInfo or BookInfoPre rows and writes them to one file. writeFile
 * reads the rows in pages ordered by Id and fills a MarcBook from each row. It passes the book to
 * isoRecord, which takes the tag-sorted fields from fieldsOf, encodes each value through encoded()
 * and lays out the leader, directory and data. For MARCXML, writeXmlRecord parses each record's
 * ISO 2709 bytes back, so both formats carry the same fields. Records are numbered from 1 in the
 * warnings, and the output goes through a QSaveFile that is committed only when every page has
 * been written.
 */
#include "MarcExport.h"

#include "MarcBook.h"
#include "MarcField.h"
#include "MarcRecord.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"

#include <QDate>
#include <QDir>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace tarvo {

namespace {

constexpr qsizetype kLeaderSize = 24;
constexpr qsizetype kMaxFieldLength = 9999; // four digits in the directory
constexpr qsizetype kRowsPerRead = 500;
// summary() lists at most this many warnings and marks the rest with an ellipsis.
constexpr qsizetype kListedWarnings = 20;

// The two indicator characters written before the subfields of a data field: 101, 200 and 225 get
// their own first indicator, and every other tag gets two blanks.
const char *indicatorsOf(QByteArrayView tag)
{
    if (tag == "101")
        return "0 ";
    if (tag == "200")
        return "1 ";
    if (tag == "225")
        return "2 ";
    return "  ";
}

// "CNY25.00", "CNY12.3457": two decimals at least, four at most.
QString priceText(double price)
{
    QString number = QString::number(price, 'f', 4);
    // Trailing zeros are cut while more than two digits follow the point: 25 gives "25.0000", then
    // "25.000", then "25.00", where the point sits three from the end and the loop stops; 12.5
    // ends as "12.50".
    while (number.endsWith(u'0') && number.indexOf(u'.') < number.size() - 3)
        number.chop(1);
    return u"CNY"_s + number;
}

// 100 $a, general processing data: date entered, publication date, audience, language
// of cataloguing (Chinese), character set (ISO 10646 for UTF-8; for GBK the basic set
// only, as UNIMARC has no code for it) and script.
QString generalData(const QString &pubDate, MarcEncoding encoding)
{
    // The year is used only when PubDate starts with four digits, as in "2019.05"; anything else,
    // an empty date included, gives four blanks, so the later positions keep their places.
    QString year = pubDate.left(4);
    if (year.size() != 4 || !std::all_of(year.cbegin(), year.cend(), [](QChar c) { return c.isDigit(); }))
        year = u"    "_s;
    // The character set falls at positions 26-27 (8 date digits, 'd', 4 year characters and 13
    // fixed characters come before it), where MarcDecoder::declaresUtf8 looks for "50" when the
    // file is read back.
    const QString characterSet = encoding == MarcEncoding::Gbk ? u"01  "_s : u"50  "_s;
    return QDate::currentDate().toString(u"yyyyMMdd"_s) + u'd' + year + u"    em y0chiy"_s + characterSet + u"    ea"_s;
}

QString number5(qsizetype n)
{
    return QString::number(n).rightJustified(5, u'0');
}

} // namespace

// One field before encoding; its subfields keep the order in which fieldsOf added them.
struct MarcExport::Field
{
    QByteArray tag;
    QList<std::pair<char, QString>> subfields; // a control field: one pair, code 0
};

MarcExport::MarcExport(Database &db, const Options &options)
    : m_db(db)
    , m_options(options)
    // MARCXML is written from each record's UTF-8 form.
    , m_encoding(options.format == Format::MarcXml ? MarcEncoding::Utf8 : options.encoding)
{}

QList<MarcExport::Field> MarcExport::fieldsOf(const MarcBook &book, const QString &id) const
{
    // 001 and 100 are always present and already in tag order; 100 needs the publication date and
    // the encoding of the bytes.
    QList<Field> fields{{"001", {{0, id}}}, {"100", {{'a', generalData(book.text(MarcBook::PubDate), m_encoding)}}}};
    const auto add = [&fields](const QByteArray &tag, char code, const QString &value) {
        if (value.isEmpty())
            return;
        // Fields stay sorted by tag: a value joins the first field whose tag is not less than its
        // own, or a new field is inserted before that one. With 001 and 100 present, 010 goes
        // between them, and a second 010 subfield is appended to that same field.
        auto at = std::find_if(fields.begin(), fields.end(), [&tag](const Field &f) { return f.tag >= tag; });
        if (at == fields.end() || at->tag != tag)
            at = fields.insert(at, Field{tag, {}});
        at->subfields.append({code, value});
    };
    // Subfields of one tag come out in the order unimarcSubfields() lists them; empty columns add
    // nothing, so a tag with no values gets no field.
    for (const MarcBook::UnimarcSubfield &m : MarcBook::unimarcSubfields())
        add(m.tag, m.code, book.text(m.column));
    if (const std::optional<double> price = book.bookPrice())
        add("010", 'd', priceText(*price));
    if (const auto series = MarcBook::seriesOf(book.text(MarcBook::Remarks))) {
        add("225", 'a', series->first);
        add("225", 'v', series->second);
    }
    return fields;
}

QByteArray MarcExport::encoded(const QString &text, qint64 record, QStringList &warnings)
{
    // The structure's own characters, and line breaks, which a reader splitting at
    // line breaks would take for the end of the record, become blanks.
    QString value = text;
    for (QChar &c : value) {
        if (c.category() == QChar::Other_Control)
            c = u' ';
    }
    // Every encoding other than GBK is written as UTF-8; for MARCXML the constructor has already
    // fixed it to UTF-8.
    if (m_encoding != MarcEncoding::Gbk)
        return value.toUtf8();
    qsizetype missing = 0;
    // fromUnicode counts the characters it cannot map; the warning quotes at most the first 30
    // characters of the value, so the operator can find it.
    QByteArray bytes = m_gbk.fromUnicode(value, &missing);
    if (missing > 0)
        warnings << u"第%1条记录：%2个字符GBK中没有，写作“?”：%3"_s.arg(record).arg(missing).arg(value.left(30));
    return bytes;
}

QByteArray MarcExport::isoRecord(const MarcBook &book, const QString &id, qint64 record, QStringList &warnings)
{
    QByteArray directory;
    QByteArray data;
    for (const Field &field : fieldsOf(book, id)) {
        QByteArray content;
        // A control field has no indicators or delimiters: its one value is the whole content.
        if (field.tag.startsWith("00"))
            content = encoded(field.subfields.first().second, record, warnings);
        else {
            // A data field is two indicators, then, for each subfield, the delimiter, its code and
            // its value.
            content = indicatorsOf(field.tag);
            for (const auto &[code, value] : field.subfields)
                content += MarcRecord::kSubfieldDelimiter + QByteArray(1, code) + encoded(value, record, warnings);
        }
        // The directory length counts the field terminator too, hence the +1: content of 10,000
        // bytes is cut to 9,998, which makes 9,999 with the terminator.
        if (content.size() + 1 > kMaxFieldLength) {
            // Only a long memo gets here; its field is cut to what the directory can say.
            const qsizetype end = kMaxFieldLength - 1;
            const bool gbk = m_encoding == MarcEncoding::Gbk;
            // The cut is made in bytes, so decoding the kept bytes shows a split last character as
            // a replacement character.
            QString kept = gbk ? m_gbk.toUnicode(content.first(end)) : QString::fromUtf8(content.first(end));
            // A character cut in two is dropped.
            if (kept.endsWith(QChar::ReplacementCharacter))
                kept.chop(1);
            content = gbk ? m_gbk.fromUnicode(kept) : kept.toUtf8();
            warnings << u"第%1条记录：字段%2超过%3字节，已截断"_s.arg(record)
                            .arg(QString::fromLatin1(field.tag))
                            .arg(kMaxFieldLength);
        }
        content += MarcRecord::kFieldTerminator;
        // Each directory entry is 12 bytes: the tag, the length in four digits and the start in
        // five, counted from the base address. A first field of 15 bytes gives "001001500000", and
        // the next field starts at 00015.
        directory += field.tag + QByteArray::number(content.size()).rightJustified(4, '0') +
                     QByteArray::number(data.size()).rightJustified(5, '0');
        data += content;
    }
    directory += MarcRecord::kFieldTerminator;
    // The base address is where the data begins, after the 24-byte leader and the directory with
    // its terminator; the record length also counts the record terminator at the end.
    const qsizetype base = kLeaderSize + directory.size();
    const qsizetype length = base + data.size() + 1;
    // The leader is 5+7+5+7 = 24 characters: record length, status, type and level, the indicator
    // and subfield code lengths, base address and entry map. It ends in "450 ", not "4500", so
    // marcFormatOf never takes it for MARC 21 by its leader.
    const QByteArray leader = (number5(length) + u"nam0 22"_s + number5(base) + u"   450 "_s).toLatin1();
    return leader + directory + data + '\x1D';
}

namespace {

// MARCXML of one record, read back from its ISO 2709 form in UTF-8.
void writeXmlRecord(QXmlStreamWriter &xml, QByteArrayView iso)
{
    // The bytes isoRecord has just built are parsed back, and their fields are decoded as UTF-8,
    // the only encoding a MARCXML export uses.
    QString reason;
    const std::optional<MarcRecord> record = MarcRecord::parse(iso, reason);
    xml.writeStartElement(u"record"_s);
    xml.writeTextElement(u"leader"_s, QString::fromLatin1(record->leader()));
    for (const MarcRecord::Field &f : record->fields()) {
        const MarcField field = MarcField::parse(QString::fromLatin1(f.tag), QString::fromUtf8(f.data));
        if (field.tag().startsWith(u"00"_s)) {
            xml.writeStartElement(u"controlfield"_s);
            xml.writeAttribute(u"tag"_s, field.tag());
            xml.writeCharacters(field.data());
            xml.writeEndElement();
            continue;
        }
        xml.writeStartElement(u"datafield"_s);
        xml.writeAttribute(u"tag"_s, field.tag());
        // The indicators become two one-character attributes; control fields, written without
        // indicators, were handled above.
        xml.writeAttribute(u"ind1"_s, field.indicators().mid(0, 1));
        xml.writeAttribute(u"ind2"_s, field.indicators().mid(1, 1));
        for (const MarcField::Subfield &s : field.subfields()) {
            xml.writeStartElement(u"subfield"_s);
            xml.writeAttribute(u"code"_s, s.code);
            xml.writeCharacters(s.value);
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

} // namespace

SqlCondition MarcExport::range(const QString &codeFrom, const QString &codeTo, const QString &sortCode)
{
    // Each bound is added only when given, so an empty codeFrom or codeTo leaves that side open.
    SqlCondition condition;
    if (!codeFrom.isEmpty())
        condition.also(SqlCondition(u"Code >= ?"_s, {codeFrom}));
    if (!codeTo.isEmpty())
        condition.also(SqlCondition(u"Code <= ?"_s, {codeTo}));
    return condition.beginsWith(u"SortCode"_s, sortCode);
}

MarcExport::Result MarcExport::writeFile(const QString &path, const SqlCondition &rows)
{
    Result result;
    // MARCXML is written only as UTF-8, and ISO 2709 only as UTF-8 or GBK: Auto and MARC-8 are
    // refused here.
    if (m_options.format == Format::MarcXml && m_options.encoding == MarcEncoding::Gbk) {
        result.error = u"MARCXML文件只用UTF-8编码"_s;
        return result;
    }
    if (m_options.encoding != MarcEncoding::Utf8 && m_options.encoding != MarcEncoding::Gbk) {
        result.error = u"MARC导出只用UTF-8或GBK编码"_s;
        return result;
    }
    // Only the catalogue selects Code, which goes into field 001; the text columns follow
    // textColumns(), so each is read back by name.
    const bool catalogue = m_options.table == BookTable::Catalogue;
    const QString select = u"select Id, "_s + (catalogue ? u"Code, "_s : QString()) +
                           MarcBook::textColumns().join(u", "_s) + u", BookPrice from "_s + tableName(m_options.table);

    // QSaveFile writes to a temporary file and replaces `path` only on commit, so cancelWriting or
    // a failed commit leaves any earlier file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        result.error = u"无法写入文件%1：%2"_s.arg(QDir::toNativeSeparators(path), file.errorString());
        return result;
    }
    QXmlStreamWriter xml(&file);
    if (m_options.format == Format::MarcXml) {
        xml.setAutoFormatting(true);
        xml.writeStartDocument();
        xml.writeDefaultNamespace(u"http://www.loc.gov/MARC21/slim"_s);
        xml.writeStartElement(u"collection"_s);
    }
    try {
        std::optional<qint64> last;
        for (;;) {
            // Each page takes at most 500 rows after the last Id read, in Id order; the first page
            // has no Id bound. The loop ends at the first empty page, so 1,200 rows take four
            // queries.
            const SqlCondition page =
                SqlCondition().also(rows).also(last ? SqlCondition(u"Id > ?"_s, {*last}) : SqlCondition());
            ResultSet rs =
                m_db.query(select + page.whereClause() + u" order by Id"_s + m_db.dialect().limitClause(kRowsPerRead),
                           page.params());
            if (rs.isEmpty())
                break;
            for (; !rs.eof(); rs.next()) {
                MarcBook book;
                for (qsizetype i = 0; i < MarcBook::kTextCount; ++i)
                    book.setText(MarcBook::Column(i), rs.text(MarcBook::textColumns().at(i)));
                if (!rs.isNull(u"BookPrice"))
                    book.setBookPrice(rs.real(u"BookPrice"));
                // last must be taken from every row so that the next page starts after it.
                last = rs.integer(u"Id");
                const QString id = catalogue ? rs.text(u"Code") : QString::number(*last);
                // ++result.written both counts the records and numbers them from 1 for the
                // warnings; it is reset to 0 whenever the file is not kept.
                const QByteArray iso = isoRecord(book, id, ++result.written, result.warnings);
                if (m_options.format == Format::MarcXml)
                    writeXmlRecord(xml, iso);
                else
                    file.write(iso);
            }
        }
    } catch (const DbError &e) {
        // The temporary file is dropped and written is zeroed, since no records reach `path`.
        file.cancelWriting();
        result.error = e.message();
        result.written = 0;
        return result;
    }
    // writeEndDocument also closes the open collection element.
    if (m_options.format == Format::MarcXml)
        xml.writeEndDocument();
    if (!file.commit()) {
        result.error = u"写入文件%1失败：%2"_s.arg(QDir::toNativeSeparators(path), file.errorString());
        result.written = 0;
    }
    return result;
}

QString MarcExport::summary(const Result &result)
{
    QString text = u"导出 %1 条"_s.arg(result.written);
    const QStringList &w = result.warnings;
    if (!w.isEmpty()) {
        text += u"\n注意 %1 处："_s.arg(w.size());
        // Only the first 20 warnings are listed, while the count line gives all of them; "……"
        // marks that more exist.
        for (const QString &line : w.first(std::min(w.size(), kListedWarnings)))
            text += u'\n' + line;
        if (w.size() > kListedWarnings)
            text += u"\n……"_s;
    }
    return text;
}

} // namespace tarvo
