/*
 * Tests MarcImport, which turns MARC records into new rows of BookInfoPre. Records are built with
 * the test MarcBuilder (sub() adds a subfield, gbk() encodes text) and passed to importBytes, or
 * real files are read with importFile. Each test checks the rows, read in Id order, and the
 * Result: the imported count, skipped records with their reasons, warnings, the error and the
 * cancelled flag. Cases cover the mapping from fields to columns, price parsing, subfield lookup,
 * record boundaries, encoding choice, corrupt records, truncation, batching with a progress
 * callback that can stop the import, a failing write, and real exchange files.
 */
#include "core/catalogue/MarcImport.h"
#include "core/db/Database.h"
#include "support/MarcBuilder.h"
#include "support/Printers.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tarvo;
using test::gbk;
using test::MarcBuilder;
using test::sub;

namespace {

// A small GBK record whose title tells records apart.
QByteArray titled(const QString &name)
{
    // A one-field record: field 200 with indicators "1 ", the name in $a and a fixed $f, both in
    // GBK.
    return MarcBuilder().field("200", "1 " + sub('a', gbk(name)) + sub('f', gbk(u"佚名"_s))).record();
}

QByteArray withoutTerminator(QByteArray record)
{
    // Drops the record's last byte, its terminator, to build files that separate records only by
    // line breaks.
    record.chop(1);
    return record;
}

QString fixture(const QString &name)
{
    // Fixtures are found under the source tree through the TARVO_SOURCE_DIR definition, not the
    // build folder.
    return QDir(QStringLiteral(TARVO_SOURCE_DIR)).filePath(u"tests/fixtures/marc/"_s + name);
}

class MarcImportTest : public test::DatabaseTest
{
protected:
    // The encoding defaults to Auto, so the import must decide from the record itself; an empty
    // progress function means no callbacks.
    MarcImport::Result import(const QByteArray &bytes, MarcEncoding encoding = MarcEncoding::Auto,
                              const MarcImport::ProgressFunction &progress = {})
    {
        return MarcImport(db(), encoding).importBytes(bytes, progress);
    }

    // Id order is insertion order, which is the order of the records in the file.
    ResultSet rows() { return db().query(u"select * from BookInfoPre order by Id"_s); }

    // The text of one column for every row, in file order.
    QStringList column(const QString &field)
    {
        QStringList values;
        for (ResultSet rs = rows(); !rs.eof(); rs.next())
            values << rs.text(field);
        return values;
    }
};

TEST_F(MarcImportTest, aRecordFillsTheMappedColumnsOfOneRow)
{
    // Every mapped tag appears once, together with field 701, which the import must ignore.
    const QByteArray record =
        MarcBuilder()
            .field("001", "CAL 012000123456")
            .field("010", "  " + sub('a', "978-7-02-000220-7") + sub('b', gbk(u"精装"_s)) + sub('d', "CNY59.70"))
            .field("100", "  " + sub('a', "20240105d1996    em y0chiy0110    ea"))
            .field("101", "0 " + sub('a', "chi"))
            .field("200", "1 " + sub('a', gbk(u"红楼梦"_s)) + sub('e', "The Story of the Stone") +
                              sub('f', gbk(u"曹雪芹著"_s)) + sub('g', gbk(u"高鹗续"_s)))
            .field("210", "  " + sub('a', gbk(u"北京"_s)) + sub('c', gbk(u"人民文学出版社"_s)) + sub('d', "1996"))
            .field("215", "  " + sub('a', gbk(u"1606页"_s)) + sub('d', "20cm") + sub('e', gbk(u"光盘1张"_s)))
            .field("330", "  " + sub('a', gbk(u"中国古典长篇小说。"_s)))
            .field("690", "  " + sub('a', "I242.4") + sub('v', "4"))
            .field("701", " 0" + sub('a', gbk(u"不读此字段"_s)))
            .record();
    const MarcImport::Result result = import(record);
    EXPECT_EQ(result.imported, 1);
    EXPECT_TRUE(result.skipped.isEmpty());
    EXPECT_TRUE(result.error.isEmpty());

    ResultSet rs = rows();
    ASSERT_EQ(rs.count(), 1);
    // Shows the mapping: 010 $a/$b, 101 $a, 200 $a/$e/$f/$g, 210 $c/$d, 215 $a/$d/$e, 330 $a, and
    // 690 $a/$v to the columns listed.
    const QList<std::pair<QString, QString>> expected = {
        {u"BookIsbn"_s, u"978-7-02-000220-7"_s},
        {u"Grade"_s, u"精装"_s},
        {u"language"_s, u"chi"_s},
        {u"Name"_s, u"红楼梦"_s},
        {u"YName"_s, u"The Story of the Stone"_s},
        {u"Writer"_s, u"曹雪芹著"_s},
        {u"Translator"_s, u"高鹗续"_s},
        {u"Publisher"_s, u"人民文学出版社"_s},
        {u"PubDate"_s, u"1996"_s},
        {u"BookPage"_s, u"1606页"_s},
        {u"Size"_s, u"20cm"_s},
        {u"Attach"_s, u"光盘1张"_s},
        {u"Remarks1"_s, u"中国古典长篇小说。"_s},
        {u"SortCode"_s, u"I242.4"_s},
        {u"PubNum"_s, u"4"_s},
    };
    for (const auto &[field, value] : expected)
        EXPECT_EQ(rs.text(field), value) << field.toStdString();
    // The price comes from 010 $d: "CNY59.70" gives 59.7.
    EXPECT_DOUBLE_EQ(rs.real(u"BookPrice"), 59.7);
    // RegDate is set to the day of the import.
    EXPECT_EQ(rs.date(u"RegDate"), QDate::currentDate());
    // Imported rows get no input codes, copy number or call number.
    for (const QString &field : {u"Py"_s, u"Wb"_s, u"Wbh"_s, u"SortNum"_s, u"Scode"_s, u"AvePrice"_s})
        EXPECT_TRUE(rs.isNull(field)) << field.toStdString();
}

TEST_F(MarcImportTest, thePriceIsTheFirstNumberOfDollarD)
{
    struct Case
    {
        QString text;
        std::optional<double> price;
    };
    // The first number in $d is taken. "12.5.3" stops at the second dot, thousands commas are
    // skipped, fullwidth digits count, "12.34567" rounds to four decimals as 12.3457, and text
    // without digits gives null.
    const Case cases[] = {
        {u"CNY25.00"_s, 25.0},
        {u"12.5.3"_s, 12.5},
        {u"价格不详"_s, std::nullopt},
        {u"CNY25.00(全2册)"_s, 25.0},
        {u"CNY1,280.00"_s, 1280.0},
        {u"￥12.34567元"_s, 12.3457},
        {u".50元"_s, 0.5},
        {u"２８元"_s, 28.0},
        // A damaged record: hundreds of digits give no price, not an infinite one.
        {u"CNY"_s + QString(306, u'9'), std::nullopt},
    };
    // All cases share one file, so row n in Id order belongs to case n.
    QByteArray file;
    for (const Case &c : cases)
        file += MarcBuilder()
                    .field("010", "  " + sub('a', "7-02-000220-X") + sub('d', gbk(c.text)))
                    .field("200", "1 " + sub('a', "Title"))
                    .record();
    ASSERT_EQ(import(file).imported, qint64(std::size(cases)));

    ResultSet rs = rows();
    for (const Case &c : cases) {
        ASSERT_FALSE(rs.eof());
        if (c.price)
            EXPECT_DOUBLE_EQ(rs.real(u"BookPrice"), *c.price) << c.text.toStdString();
        else
            EXPECT_TRUE(rs.isNull(u"BookPrice")) << c.text.toStdString();
        rs.next();
    }
}

TEST_F(MarcImportTest, subfieldsAreFoundByTheirCodeWithinTheirField)
{
    struct Case
    {
        const char *what;
        QList<std::pair<QByteArray, QByteArray>> fields;
        QString column;
        QVariant expected; // null: the column stays empty
    };
    // 0x1F, the MARC subfield delimiter, written by hand so the field bytes are plain to see.
    const QByteArray fs(1, 0x1F);
    // Rules shown: within a field the first subfield with a code wins, whatever its position. A
    // later field with the same tag replaces only the columns it fills. An empty subfield or an
    // unread tag leaves null, and blanks around a value are trimmed.
    const Case cases[] = {
        {"690 $a before $v", {{"690", "  " + fs + "aI247.5" + fs + "v4"}}, u"SortCode"_s, u"I247.5"_s},
        {"690 $v last", {{"690", "  " + fs + "aI247.5" + fs + "v4"}}, u"PubNum"_s, u"4"_s},
        {"$a last in 200", {{"200", "1 " + sub('f', "Writer") + sub('a', "Last")}}, u"Name"_s, u"Last"_s},
        {"empty $e", {{"200", "1 " + sub('a', "Title") + sub('e', "") + sub('f', "Other")}}, u"YName"_s, QVariant()},
        {"first $a of two", {{"200", "1 " + sub('a', "First") + sub('a', "Second")}}, u"Name"_s, u"First"_s},
        {"later tag replaces",
         {{"200", "1 " + sub('a', "Old") + sub('f', "Kept")}, {"200", "1 " + sub('a', "New")}},
         u"Name"_s,
         u"New"_s},
        {"later tag keeps what it lacks",
         {{"200", "1 " + sub('a', "Old") + sub('f', "Kept")}, {"200", "1 " + sub('a', "New")}},
         u"Writer"_s,
         u"Kept"_s},
        {"price of an earlier 010",
         {{"010", "  " + sub('a', "7-111") + sub('d', "CNY30.00")}, {"010", "  " + sub('a', "7-222")}},
         u"BookPrice"_s,
         30.0},
        {"other tags not read", {{"701", " 0" + sub('a', "Author")}}, u"Writer"_s, QVariant()},
        {"blanks around a value", {{"200", "1 " + sub('a', "  Spaced  ")}}, u"Name"_s, u"Spaced"_s},
    };
    for (const Case &c : cases) {
        db().exec(u"delete from BookInfoPre"_s);
        MarcBuilder record;
        // Records without a title are not imported: one is given where the case has none.
        if (std::none_of(c.fields.cbegin(), c.fields.cend(), [](const auto &f) { return f.first == "200"; }))
            record.field("200", "1 " + sub('a', "Title"));
        for (const auto &[tag, content] : c.fields)
            record.field(tag, content);
        // Each case imports one record into a freshly emptied table.
        ASSERT_EQ(import(record.record()).imported, 1) << c.what;
        ResultSet rs = rows();
        if (c.expected.isNull())
            EXPECT_TRUE(rs.isNull(c.column)) << c.what;
        else
            EXPECT_EQ(rs.value(c.column).toString(), c.expected.toString()) << c.what;
    }
}

TEST_F(MarcImportTest, recordsEndAtTheTerminatorAsWellAsAtLineBreaks)
{
    const QByteArray a = titled(u"甲"_s), b = titled(u"乙"_s), c = titled(u"丙"_s);
    struct Case
    {
        const char *what;
        QByteArray file;
    };
    // Boundaries shown: the 0x1D terminator alone; terminators mixed with CRLF, blank lines,
    // trailing spaces and a final 0x1A; and plain line breaks between records that lack a
    // terminator.
    const Case cases[] = {
        {"run together, no line breaks", a + b + c},
        {"terminator and CRLF, blank lines, padding", "\r\n" + a + "\r\n\r\n" + b + "  \r\n" + c + "\r\n\x1A"},
        {"one per line without terminators",
         withoutTerminator(a) + '\n' + withoutTerminator(b) + '\n' + withoutTerminator(c)},
    };
    for (const Case &cs : cases) {
        db().exec(u"delete from BookInfoPre"_s);
        const MarcImport::Result result = import(cs.file);
        EXPECT_EQ(result.imported, 3) << cs.what;
        EXPECT_TRUE(result.skipped.isEmpty()) << cs.what;
        EXPECT_EQ(column(u"Name"_s), (QStringList{u"甲"_s, u"乙"_s, u"丙"_s})) << cs.what;
    }
}

TEST_F(MarcImportTest, textIsGbkOrUtf8AsTheRecordSaysOrItsBytesShow)
{
    const QString title = u"中华人民共和国图书馆史"_s;
    // Builds a record with the given leader coding byte, field 100 $a and the title bytes; a blank
    // leader byte makes no claim.
    const auto record = [](const QByteArray &name, const char *general, char leaderCoding = ' ') {
        return MarcBuilder()
            .leaderCoding(leaderCoding)
            .field("100", "  " + sub('a', general))
            .field("200", "1 " + sub('a', name))
            .record();
    };
    // The case names say that the first text marks UTF-8 ("50") in field 100 and the second does
    // not.
    const char *unimarcUtf8 = "20240105d1996    em y0chiy50      ea";
    const char *unimarcOther = "20240105d1996    em y0chiy0110    ea";
    struct Case
    {
        const char *what;
        QByteArray bytes;
        MarcEncoding encoding;
        QString name;
    };
    // With Auto, the record's bytes outweigh what field 100 says, and a stray byte becomes U+FFFD.
    // Bytes that read well in both encodings follow the encoding chosen.
    const Case cases[] = {
        {"GBK", record(gbk(title), unimarcOther), MarcEncoding::Auto, title},
        {"UTF-8, field 100 says 50", record(title.toUtf8(), unimarcUtf8), MarcEncoding::Auto, title},
        {"UTF-8, MARC 21 leader says a", record(title.toUtf8(), unimarcOther, 'a'), MarcEncoding::Auto, title},
        {"UTF-8, said nowhere", record(title.toUtf8(), unimarcOther), MarcEncoding::Auto, title},
        {"GBK bytes though 100 says UTF-8", record(gbk(title), unimarcUtf8), MarcEncoding::Auto, title},
        {"a stray byte in GBK", record(gbk(u"书名"_s) + '\xFF' + gbk(u"续"_s), unimarcOther), MarcEncoding::Auto,
         u"书名\uFFFD续"_s},
        // Bytes that read both ways (short UTF-8 that looks like GB 2312 text, GBK
        // characters outside GB 2312 that are valid UTF-8): the operator's choice settles it.
        {"UTF-8 chosen", record(u"书书"_s.toUtf8(), unimarcOther), MarcEncoding::Utf8, u"书书"_s},
        {"GBK chosen", record(gbk(u"讓車"_s), unimarcOther), MarcEncoding::Gbk, u"讓車"_s},
    };
    for (const Case &c : cases) {
        db().exec(u"delete from BookInfoPre"_s);
        ASSERT_EQ(import(c.bytes, c.encoding).imported, 1) << c.what;
        EXPECT_EQ(column(u"Name"_s), QStringList{c.name}) << c.what;
    }
}

TEST_F(MarcImportTest, aCorruptRecordIsReportedAndTheRecordsAroundItImported)
{
    const QByteArray good = titled(u"中间"_s);
    QByteArray badDigit = good;
    // The leader is 24 bytes and each 12-byte directory entry is 3 tag digits, 4 length digits and
    // 5 start digits, so offset 29 falls within the length.
    badDigit[24 + 5] = 'x'; // inside the length of the first directory entry
    QByteArray wrongLength = good;
    // Offset 30 is the last length digit, so lowering it by one makes the said length one byte
    // short.
    wrongLength[24 + 6] = char(wrongLength[24 + 6] - 1); // the field is one byte shorter than said
    QByteArray oddDirectory = good;
    // titled() has one field, so one extra byte makes the directory 13 bytes long.
    oddDirectory.insert(24 + 12, '0');
    struct Case
    {
        const char *what;
        QByteArray bad;
        QString reason;
    };
    // Each cut copy ends with 0x1D again so the reader sees a record end there. The reasons are
    // compared as exact text.
    const Case cases[] = {
        {"cut in its data", good.left(good.size() - 8) + '\x1D', u"记录不完整：字段200超出记录末尾"_s},
        {"cut in its directory", good.left(30) + '\x1D', u"记录不完整：目录没有结束符"_s},
        {"cut in its leader", good.left(10) + '\x1D', u"记录不完整：不足24字节的记录头"_s},
        {"letter in the directory", badDigit, u"目录中字段200的长度或起始位置不是数字"_s},
        {"directory not in entries", oddDirectory, u"目录长度13不是12的倍数"_s},
        {"length off by one", wrongLength, u"字段200的长度或起始位置与数据不符"_s},
        {"no title", MarcBuilder().field("010", "  " + sub('a', "7-111")).field("200", "1 " + sub('f', "A")).record(),
         u"没有题名"_s},
        {"MARC 21 without a title in either script",
         MarcBuilder()
             .field("245", "10" + sub('6', "880-01") + sub('c', "by A."))
             .field("880", "10" + sub('6', "245-01") + sub('c', u"甲著"_s.toUtf8()))
             .record(),
         u"没有题名"_s},
    };
    for (const Case &c : cases) {
        db().exec(u"delete from BookInfoPre"_s);
        // Blank lines between records are not records and do not count.
        const QByteArray file = titled(u"之前"_s) + "\r\n\r\n" + c.bad + "\r\n" + titled(u"之后"_s);
        const MarcImport::Result result = import(file);
        EXPECT_TRUE(result.error.isEmpty()) << c.what;
        EXPECT_EQ(column(u"Name"_s), (QStringList{u"之前"_s, u"之后"_s})) << c.what;
        ASSERT_EQ(result.skipped.size(), 1) << c.what;
        EXPECT_EQ(result.skipped[0].record, 2) << c.what;
        EXPECT_EQ(result.skipped[0].reason, c.reason) << c.what;
        // The summary opens with the imported count, then the skipped records, each with its
        // number.
        EXPECT_TRUE(MarcImport::summary(result).startsWith(u"导入 2 条\n跳过 1 条：\n第2条记录："_s)) << c.what;
    }
}

TEST_F(MarcImportTest, aValueLongerThanItsColumnIsCutAndReported)
{
    // 120 characters, above the 100 allowed for the Chinese name.
    const QString longName = QString(120, u'书');
    // 29 ordinary characters and two outside the BMP: 31 characters in 33 UTF-16 units.
    const QString writer = QString(29, u'作') + u"\U00020000\U00020001"_s;
    // Field 100 marks UTF-8, so the two characters outside the BMP decode whole.
    const QByteArray record = MarcBuilder()
                                  .field("100", "  " + sub('a', "20240105d1996    em y0chiy50      ea"))
                                  .field("200", "1 " + sub('a', longName.toUtf8()) + sub('f', writer.toUtf8()))
                                  .record();
    // A good record comes first so the long one is numbered 2 in the warnings.
    const MarcImport::Result result = import(titled(u"第一"_s) + record);
    EXPECT_EQ(result.imported, 2);
    EXPECT_EQ(result.warnings,
              (QStringList{u"第2条记录：中文名称超过100个字，已截断"_s, u"第2条记录：作者超过30个字，已截断"_s}));
    ResultSet rs = rows();
    rs.next();
    EXPECT_EQ(rs.text(u"Name"), longName.left(100));
    // The limit counts characters, not UTF-16 units: 31 are cut to 30, keeping the first character
    // outside the BMP whole instead of half of a surrogate pair.
    EXPECT_EQ(rs.text(u"Writer"), QString(29, u'作') + u"\U00020000"_s);
    EXPECT_TRUE(MarcImport::summary(result).contains(u"截断 2 处："_s));
}

TEST_F(MarcImportTest, aFileThatCannotBeOpenedIsAnError)
{
    QTemporaryDir folder;
    // A missing file is an error with nothing imported.
    const MarcImport::Result missing = MarcImport(db()).importFile(folder.filePath(u"none.iso"_s));
    EXPECT_TRUE(missing.error.startsWith(u"无法打开文件"_s)) << missing.error.toStdString();
    EXPECT_EQ(missing.imported, 0);

    QFile empty(folder.filePath(u"empty.iso"_s));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    // An empty file is not an error; it simply adds no rows.
    const MarcImport::Result nothing = MarcImport(db()).importFile(empty.fileName());
    EXPECT_TRUE(nothing.error.isEmpty());
    EXPECT_EQ(nothing.imported, 0);
    EXPECT_EQ(rows().count(), 0);
}

TEST_F(MarcImportTest, progressComesAfterEachBatchAndCanStopTheImport)
{
    // Two full batches and 200 more, so three callbacks are expected. With the batch size of 500
    // that the summary below reports, they come at 500, 1000 and 1200 records.
    const qint64 total = 2 * MarcImport::kBatchSize + 200;
    QByteArray file;
    for (qint64 i = 1; i <= total; ++i)
        file += titled(u"书%1"_s.arg(i));

    QList<MarcImport::Progress> seen;
    const MarcImport::Result all = import(file, MarcEncoding::Auto, [&seen](const MarcImport::Progress &p) {
        seen << p;
        return true;
    });
    EXPECT_EQ(all.imported, total);
    EXPECT_FALSE(all.cancelled);
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen[0].records, MarcImport::kBatchSize);
    EXPECT_LT(seen[0].bytesRead, seen[1].bytesRead);
    EXPECT_EQ(seen[2].records, total);
    EXPECT_EQ(seen[2].bytesRead, file.size());
    // The last call reports every byte read, out of the whole file size.
    EXPECT_EQ(seen[2].bytesTotal, file.size());

    db().exec(u"delete from BookInfoPre"_s);
    // Returning false after the first batch stops the import, keeps that batch's rows and sets
    // cancelled.
    const MarcImport::Result stopped =
        import(file, MarcEncoding::Auto, [](const MarcImport::Progress &) { return false; });
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_EQ(stopped.imported, MarcImport::kBatchSize);
    EXPECT_EQ(rows().count(), MarcImport::kBatchSize);
    EXPECT_TRUE(MarcImport::summary(stopped).startsWith(u"导入 500 条（已取消"_s));
}

TEST_F(MarcImportTest, aFailedWriteStopsTheImportAndKeepsTheEarlierBatches)
{
    QByteArray file;
    for (int i = 0; i < MarcImport::kBatchSize + 10; ++i)
        file += titled(u"书"_s);
    // The callback runs after the first batch and renames the table, so writing the second batch
    // fails. The first batch stays in the renamed table and counts as imported.
    const MarcImport::Result result = import(file, MarcEncoding::Auto, [this](const MarcImport::Progress &) {
        db().execDirect(u"alter table BookInfoPre rename to BookInfoPreOld"_s);
        return true;
    });
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_EQ(result.imported, MarcImport::kBatchSize);
    EXPECT_EQ(db().scalar(u"select count(*) from BookInfoPreOld"_s).toInt(), MarcImport::kBatchSize);
}

TEST_F(MarcImportTest, readsRealExchangeFiles)
{
    // MARC 21, UTF-8, records run together: one row each, no UNIMARC fields to fill.
    const MarcImport::Result marc21 = MarcImport(db()).importFile(fixture(u"yaz_marccol1.u8.marc"_s));
    EXPECT_TRUE(marc21.error.isEmpty()) << marc21.error.toStdString();
    EXPECT_EQ(marc21.imported, 19);
    EXPECT_TRUE(marc21.skipped.isEmpty());
    EXPECT_EQ(rows().count(), 19);

    db().exec(u"delete from BookInfoPre"_s);
    // A UNIMARC fixture with one record, checked column by column.
    const MarcImport::Result unimarc = MarcImport(db()).importFile(fixture(u"pymarc_testunimarc.dat"_s));
    EXPECT_EQ(unimarc.imported, 1);
    ResultSet rs = rows();
    ASSERT_EQ(rs.count(), 1);
    // The title's non-sorting marks around "L'" are control characters and are dropped.
    EXPECT_EQ(rs.text(u"Name"), u"L'altra faccia della spirale"_s);
    EXPECT_EQ(rs.text(u"Writer"), u"Isaac Asimov"_s);
    EXPECT_EQ(rs.text(u"Translator"), u"traduzione di Cesare Scaglia"_s);
    EXPECT_EQ(rs.text(u"BookIsbn"), u"88-04-40682-8"_s);
    EXPECT_EQ(rs.text(u"language"), u"ita"_s);
    EXPECT_EQ(rs.text(u"Publisher"), u"A. Mondadori"_s);
    EXPECT_EQ(rs.text(u"PubDate"), u"1996"_s);
    EXPECT_EQ(rs.text(u"BookPage"), u"V, 201 p."_s);
    EXPECT_EQ(rs.text(u"Size"), u"20 cm."_s);
}

} // namespace
