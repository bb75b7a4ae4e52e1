/*
 * Tests MarcExport against a test database. A helper fills the catalogue (BookInfo) or the
 * pre-catalogue (BookInfoPre) from three fixed descriptions and writes them through MarcExport to
 * one file in a temporary folder. The file is then read back in one of two ways: with MarcReader
 * and MarcRecord, to list field 001 of each record, or with MarcImport into the pre-catalogue.
 * Round trips compare pre-catalogue rows taken before and after, so export and import must agree
 * on every text column and on the price. Other tests cover row conditions and paging, refusals
 * that leave an earlier file as it was, warnings for GBK gaps and overlong fields, and a check
 * with yaz-marcdump when it is installed.
 */
#include "core/catalogue/MarcExport.h"
#include "core/catalogue/MarcBook.h"
#include "core/catalogue/MarcImport.h"
#include "core/catalogue/MarcReader.h"
#include "core/catalogue/MarcRecord.h"
#include "core/db/Database.h"
#include "support/Printers.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tarvo;

namespace {

// A description with every column the MARC import fills, and its price.
struct Description
{
    // Written to the Code column only for catalogue rows; pre-catalogue rows get none, and their
    // field 001 is then the row Id, as the listed-rows case expects.
    QString code;
    // Column name and text pairs, inserted as given; any column left out stays null.
    QList<std::pair<QString, QString>> texts;
    // An invalid QVariant stands for a null price.
    QVariant price;
};

// Built once and shared by every test. The first description fills every imported column and has a
// price with four decimals, the second has only a few columns, and the third has no price.
const QList<Description> &descriptions()
{
    static const QList<Description> d{
        {u"B0001"_s,
         {{u"Name"_s, u"红楼梦"_s},
          {u"YName"_s, u"The Story of the Stone"_s},
          {u"Writer"_s, u"曹雪芹著"_s},
          {u"Translator"_s, u"高鹗续"_s},
          {u"Publisher"_s, u"人民文学出版社"_s},
          {u"PubDate"_s, u"1996.12"_s},
          {u"BookIsbn"_s, u"978-7-02-000220-7"_s},
          {u"Grade"_s, u"精装"_s},
          {u"language"_s, u"chi"_s},
          {u"BookPage"_s, u"1606页"_s},
          {u"Size"_s, u"20cm"_s},
          {u"Attach"_s, u"光盘1张"_s},
          {u"Remarks1"_s, u"中国古典长篇小说，  共120回。"_s},
          {u"SortCode"_s, u"I242.4"_s},
          {u"PubNum"_s, u"第3版"_s},
          {u"Remarks"_s, u"丛书：中国古典文学读本丛书 ; 12"_s}},
         12.3457},
        {u"B0002"_s, {{u"Name"_s, u"茶馆"_s}, {u"Writer"_s, u"老舍"_s}, {u"Remarks"_s, u"丛书：老舍剧作"_s}}, 25.0},
        {u"C0001"_s, {{u"Name"_s, u"Cosmos"_s}, {u"SortCode"_s, u"P159"_s}}, QVariant()},
    };
    return d;
}

class MarcExportTest : public test::DatabaseTest
{
protected:
    // Builds one insert statement from the description. The price column always comes first and
    // Code is added only for the catalogue; every value is bound through a placeholder.
    void insert(BookTable table, const Description &d)
    {
        QStringList columns{u"BookPrice"_s};
        // An invalid QVariant has no type, so a null of type double is bound instead to store SQL
        // NULL in BookPrice.
        QVariantList values{d.price.isValid() ? d.price : QVariant(QMetaType::fromType<double>())};
        if (table == BookTable::Catalogue) {
            columns << u"Code"_s;
            values << d.code;
        }
        for (const auto &[column, text] : d.texts) {
            columns << column;
            values << text;
        }
        // For example, a pre-catalogue row with two texts gives four columns and four "?"
        // placeholders.
        db().exec(u"insert into "_s + tableName(table) + u" ("_s + columns.join(u", "_s) + u") values ("_s +
                      QStringList(columns.size(), u"?"_s).join(u", "_s) + u')',
                  values);
    }

    void insertAll(BookTable table)
    {
        for (const Description &d : descriptions())
            insert(table, d);
    }

    // An empty condition selects every row of the table, as in the whole-catalogue case.
    MarcExport::Result write(const MarcExport::Options &options, const SqlCondition &rows = {})
    {
        return MarcExport(db(), options).writeFile(path(), rows);
    }

    // Each write replaces the same file, so written() and identifiers() always see the latest
    // export.
    QString path() const { return folder.filePath(u"out.mrc"_s); }

    QByteArray written() const
    {
        QFile file(path());
        // Gives an empty array when the file cannot be opened, for example after a refused write
        // to a missing folder.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Field 001 of each record written.
    QStringList identifiers() const
    {
        QStringList ids;
        const QByteArray bytes = written();
        MarcReader reader(bytes);
        QByteArrayView piece;
        // Every piece must parse, or the reason shows in the test output. Records whose first
        // field is not 001 add no identifier, so a count check catches them.
        while (reader.next(piece)) {
            QString reason;
            const std::optional<MarcRecord> record = MarcRecord::parse(piece, reason);
            EXPECT_TRUE(record) << reason.toStdString();
            if (record && !record->fields().isEmpty() && record->fields().first().tag == "001")
                ids << QString::fromUtf8(record->fields().first().data);
        }
        return ids;
    }

    // The text columns and the price of the pre-catalogue, in Id order.
    QList<QStringList> preCatalogue()
    {
        QList<QStringList> rows;
        // Columns follow MarcBook::textColumns(), so rows compare column by column whatever the
        // table order.
        for (ResultSet rs = db().query(u"select * from BookInfoPre order by Id"_s); !rs.eof(); rs.next()) {
            QStringList row;
            for (const QString &column : MarcBook::textColumns())
                row << rs.text(column);
            // The price is written with four decimals so stored values compare as text: 12.3457
            // stays "12.3457" and 25.0 becomes "25.0000". A null price gives an empty string.
            row << (rs.isNull(u"BookPrice") ? QString() : QString::number(rs.real(u"BookPrice"), 'f', 4));
            rows << row;
        }
        return rows;
    }

    // Created per test and removed with the fixture, together with out.mrc.
    QTemporaryDir folder;
};

TEST_F(MarcExportTest, importingTheExportGivesBackTheSameDescriptions)
{
    struct Case
    {
        const char *what;
        BookTable table;
        MarcEncoding encoding;
    };
    const Case cases[] = {
        {"catalogue, UTF-8", BookTable::Catalogue, MarcEncoding::Utf8},
        {"catalogue, GBK", BookTable::Catalogue, MarcEncoding::Gbk},
        {"pre-catalogue, UTF-8", BookTable::PreCatalogue, MarcEncoding::Utf8},
        {"pre-catalogue, GBK", BookTable::PreCatalogue, MarcEncoding::Gbk},
    };
    // The descriptions as the pre-catalogue holds them, to compare against.
    insertAll(BookTable::PreCatalogue);
    // Taken from the pre-catalogue once, so catalogue exports are also judged by how their import
    // looks in BookInfoPre.
    const QList<QStringList> expected = preCatalogue();
    for (const Case &c : cases) {
        // Both tables are emptied so that only the three rows of c.table exist when it is
        // exported.
        db().exec(u"delete from BookInfoPre"_s);
        db().exec(u"delete from BookInfo"_s);
        insertAll(c.table);
        const MarcExport::Result out = write({c.table, MarcExport::Format::Iso2709, c.encoding});
        ASSERT_TRUE(out.error.isEmpty()) << c.what << out.error.toStdString();
        EXPECT_EQ(out.written, 3) << c.what;
        EXPECT_TRUE(out.warnings.isEmpty()) << c.what;
        EXPECT_EQ(identifiers().size(), 3) << c.what;

        // Emptied again so that, after the import, BookInfoPre holds only the imported rows, in
        // file order by Id.
        db().exec(u"delete from BookInfoPre"_s);
        const MarcImport::Result in = MarcImport(db()).importFile(path());
        ASSERT_EQ(in.imported, 3) << c.what << MarcImport::summary(in).toStdString();
        EXPECT_EQ(preCatalogue(), expected) << c.what;
    }
}

TEST_F(MarcExportTest, writesTheListedRowsOrThoseInTheRangesGiven)
{
    insertAll(BookTable::Catalogue);
    insertAll(BookTable::PreCatalogue);
    // B0002 and C0001 are the second and third descriptions inserted, so their Ids are firstPre +
    // 1 and firstPre + 2, given consecutive Ids.
    const qint64 firstPre = db().scalar(u"select min(Id) from BookInfoPre"_s).toLongLong();
    struct Case
    {
        const char *what;
        BookTable table;
        SqlCondition rows;
        QStringList identifiers;
    };
    // range() takes a first barcode, a last barcode and a class prefix, and an empty value leaves
    // that part open. The upper bound C9 takes in C0001, and the lowercase prefix i24 still finds
    // I242.4.
    const Case cases[] = {
        {"whole catalogue", BookTable::Catalogue, {}, {u"B0001"_s, u"B0002"_s, u"C0001"_s}},
        {"barcode range", BookTable::Catalogue, MarcExport::range(u"B0002"_s, u"C9"_s, {}), {u"B0002"_s, u"C0001"_s}},
        {"from a barcode on", BookTable::Catalogue, MarcExport::range(u"B0002"_s, {}, {}), {u"B0002"_s, u"C0001"_s}},
        {"class prefix", BookTable::Catalogue, MarcExport::range({}, {}, u"i24"_s), {u"B0001"_s}},
        // A quote in a class number is looked for, not run.
        {"hostile class", BookTable::Catalogue, MarcExport::range({}, {}, u"I' or '1'='1"_s), {}},
        // The rows a window lists after a search with alternatives: kept together
        // before the page's own condition is added.
        {"listed rows",
         BookTable::PreCatalogue,
         SqlCondition().anyOf(
             {SqlCondition().contains(u"Name"_s, u"茶"_s), SqlCondition().equals(u"Name"_s, u"Cosmos"_s)}),
         {QString::number(firstPre + 1), QString::number(firstPre + 2)}},
    };
    for (const Case &c : cases) {
        // Each case exports in ISO 2709 and UTF-8, and the condition picks the rows.
        const MarcExport::Result result = write({c.table, MarcExport::Format::Iso2709, MarcEncoding::Utf8}, c.rows);
        ASSERT_TRUE(result.error.isEmpty()) << c.what << result.error.toStdString();
        EXPECT_EQ(result.written, c.identifiers.size()) << c.what;
        EXPECT_EQ(identifiers(), c.identifiers) << c.what;
    }

    // Rows are read a page at a time: a list longer than a page is written whole, once.
    db().exec(u"delete from BookInfoPre"_s);
    QVariantList names;
    // 520 rows are more than one page, so paging must neither drop nor repeat a row.
    for (int i = 0; i < 520; ++i)
        names << u"书%1"_s.arg(i);
    db().exec(u"insert into BookInfoPre (Name) values "_s + QStringList(names.size(), u"(?)"_s).join(u", "_s), names);
    // The default options must select the pre-catalogue here, since only its rows have 书 in Name.
    const MarcExport::Result all = write({}, SqlCondition().contains(u"Name"_s, u"书"_s));
    EXPECT_EQ(all.written, 520);
    const QStringList ids = identifiers();
    EXPECT_EQ(ids.size(), 520);
    // The distinct count proves that no row was written twice across pages.
    EXPECT_EQ(QSet<QString>(ids.cbegin(), ids.cend()).size(), 520);
}

TEST_F(MarcExportTest, refusesWhatItCannotWriteAndKeepsTheEarlierFile)
{
    insertAll(BookTable::PreCatalogue);
    // An earlier file with known content, to show that failed exports leave it alone.
    QFile earlier(path());
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();
    // MARCXML in GBK is refused with this message before the file is touched.
    const MarcExport::Result gbkXml = write({BookTable::PreCatalogue, MarcExport::Format::MarcXml, MarcEncoding::Gbk});
    EXPECT_EQ(gbkXml.error, u"MARCXML文件只用UTF-8编码"_s);
    EXPECT_EQ(written(), "earlier");
    // A failing read: the table is gone.
    db().execDirect(u"alter table BookInfoPre rename to BookInfoPreOld"_s);
    // With the table renamed the read fails: an error, nothing written, and the earlier file stays
    // as it was.
    const MarcExport::Result failed = write({});
    EXPECT_FALSE(failed.error.isEmpty());
    EXPECT_EQ(failed.written, 0);
    EXPECT_EQ(written(), "earlier");

    // A folder that does not exist gives an error beginning with the open-failure text.
    const MarcExport::Result nowhere = MarcExport(db(), {}).writeFile(folder.filePath(u"no/such/folder/out.mrc"_s), {});
    EXPECT_TRUE(nowhere.error.startsWith(u"无法写入文件"_s)) << nowhere.error.toStdString();
}

TEST_F(MarcExportTest, whatGbkLacksAndOverlongFieldsAreReportedAndTheRecordStaysSound)
{
    // The Name holds three Hangul characters that GBK lacks. Remarks1 runs to more than 9999 bytes
    // in GBK and also carries a line break and the two MARC separator bytes.
    insert(BookTable::PreCatalogue,
           {{}, {{u"Name"_s, u"들어라 丛书"_s}, {u"Remarks1"_s, QString(6000, u'书') + u"\n第二段\x1E\x1F"_s}}, {}});
    const MarcExport::Result result = write({BookTable::PreCatalogue, MarcExport::Format::Iso2709, MarcEncoding::Gbk});
    ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    // Warnings are numbered by record. The first one counts the characters replaced with "?", and
    // the second names field 330, where Remarks1 is written.
    EXPECT_EQ(result.warnings, (QStringList{u"第1条记录：3个字符GBK中没有，写作“?”：들어라 丛书"_s,
                                            u"第1条记录：字段330超过9999字节，已截断"_s}));
    EXPECT_TRUE(MarcExport::summary(result).startsWith(u"导出 1 条\n注意 2 处："_s));

    db().exec(u"delete from BookInfoPre"_s);
    // Read with GBK chosen, so the result does not rest on detection.
    ASSERT_EQ(MarcImport(db(), MarcEncoding::Gbk).importFile(path()).imported, 1);
    const QStringList row = preCatalogue().first();
    // Each missing character came back as one "?".
    EXPECT_EQ(row.at(MarcBook::Name), u"??? 丛书"_s);
    // The field's 9,998 bytes: indicators, delimiter and code, then 4,997 characters of two bytes.
    EXPECT_TRUE(row.at(MarcBook::Remarks1) == QString(4997, u'书')) << row.at(MarcBook::Remarks1).size();
}

// YAZ, an independent MARC toolkit, reads what we write: ISO 2709 in both encodings,
// and MARCXML converted back to ISO 2709, which our import then reads.
TEST_F(MarcExportTest, yazReadsTheExportedFiles)
{
    // The test is skipped rather than failed when the tool is missing from PATH.
    const QString marcdump = QStandardPaths::findExecutable(u"yaz-marcdump"_s);
    if (marcdump.isEmpty())
        GTEST_SKIP() << "yaz-marcdump is not installed (Debian package yaz): the exported files were not checked "
                        "with YAZ";
    insertAll(BookTable::Catalogue);
    // Runs yaz-marcdump for up to 30 seconds and expects exit code 0, showing stdout and stderr on
    // failure. It returns stdout and also copies it to out when given.
    const auto run = [&marcdump](const QStringList &arguments, QByteArray *out = nullptr) {
        QProcess yaz;
        yaz.start(marcdump, arguments);
        EXPECT_TRUE(yaz.waitForFinished(30000));
        const QByteArray output = yaz.readAllStandardOutput();
        EXPECT_EQ(yaz.exitCode(), 0) << output.toStdString() << yaz.readAllStandardError().toStdString();
        if (out)
            *out = output;
        return output;
    };
    // The same three catalogue rows are exported in each encoding in turn, replacing out.mrc.
    for (const MarcEncoding encoding : {MarcEncoding::Utf8, MarcEncoding::Gbk}) {
        ASSERT_TRUE(write({BookTable::Catalogue, MarcExport::Format::Iso2709, encoding}).error.isEmpty());
        const QByteArray dump =
            run(encoding == MarcEncoding::Gbk ? QStringList{u"-f"_s, u"GBK"_s, u"-t"_s, u"UTF-8"_s, path()}
                                              : QStringList{path()});
        // yaz-marcdump says "Skipping bad byte" or "Lost sync" in comments when it must guess.
        EXPECT_FALSE(dump.contains("<!--")) << dump.toStdString();
        // Each record must show one field 200 line, three in all.
        EXPECT_EQ(dump.count("\n200 1  $a "), 3) << dump.toStdString();
        // The subfield order $a $e $f $g of the first record carries Name, YName, Writer and
        // Translator.
        EXPECT_TRUE(dump.contains(u"200 1  $a 红楼梦 $e The Story of the Stone $f 曹雪芹著 $g 高鹗续"_s.toUtf8()))
            << dump.toStdString();
    }

    ASSERT_TRUE(write({BookTable::Catalogue, MarcExport::Format::MarcXml, MarcEncoding::Utf8}).error.isEmpty());
    QByteArray iso;
    // yaz turns the MARCXML file into ISO 2709, and that output is imported from memory.
    run({u"-i"_s, u"marcxml"_s, u"-o"_s, u"marc"_s, path()}, &iso);
    const MarcImport::Result in = MarcImport(db()).importBytes(iso);
    EXPECT_EQ(in.imported, 3) << MarcImport::summary(in).toStdString();
    // The Writer of 红楼梦 shows that field 200 $f survived the XML round trip.
    EXPECT_EQ(db().scalar(u"select Writer from BookInfoPre where Name = ?"_s, {u"红楼梦"_s}).toString(), u"曹雪芹著"_s);
}

} // namespace
