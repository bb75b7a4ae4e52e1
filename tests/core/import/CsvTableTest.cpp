/*
 * Tests reading delimited text through SourceFile::open: how bytes become rows of strings, how the
 * encoding is judged over the whole file or forced by the caller, what a table reports about its
 * size before any row is read, and which messages refuse bad or missing files. Each case writes
 * its bytes into a temporary ImportFiles folder and reads them back with readFile. readFile also
 * checks that reading ended without an error and that the row count given up front matches the
 * rows actually read.
 */
#include "core/import/CsvTable.h"
#include "ImportFiles.h"
#include "core/import/SourceFile.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using tarvo::SourceFile;
using tarvo::SourceKind;

namespace {

// 测试中文 in GBK, as the DBF fixture holds it.
const QByteArray kGbkText = QByteArrayLiteral("\xB2\xE2\xCA\xD4\xD6\xD0\xCE\xC4");

// One table-driven case: a label for SCOPED_TRACE, the file's bytes, and the rows expected from
// them.
struct CsvCase
{
    const char *what;
    QByteArray bytes;
    QList<QStringList> rows;
};

// If open fails it returns no rows and leaves the reason in error. Otherwise it compares
// rowCount() with the rows read, so a count known in advance must agree with the data.
QList<QStringList> readFile(const QString &path, QString *error)
{
    const auto table = SourceFile::open(path, QString(), error);
    if (!table)
        return {};
    QList<QStringList> rows = ImportFiles::readAll(*table);
    EXPECT_EQ(table->error(), QString());
    EXPECT_EQ(table->rowCount(), rows.size());
    return rows;
}

} // namespace

TEST(CsvTable, ReadsFieldsAsASpreadsheetShowsThem)
{
    // A blank line becomes an empty row rather than being dropped, and a line holding only a comma
    // gives two empty fields. Text containing tabs is split on tabs, so the comma in b,c stays
    // inside its field.
    const QList<CsvCase> cases = {
        {"plain UTF-8", u"书名,作者\n红楼梦,曹雪芹\n"_s.toUtf8(), {{u"书名"_s, u"作者"_s}, {u"红楼梦"_s, u"曹雪芹"_s}}},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + u"书名,x"_s.toUtf8(), {{u"书名"_s, u"x"_s}}},
        {"GBK", "a," + kGbkText + "\r\n", {{u"a"_s, u"测试中文"_s}}},
        {"quotes, doubled quotes, separators and line breaks inside quotes",
         "\"a,b\",\"say \"\"hi\"\"\",\"two\r\nlines\"\nnext",
         {{u"a,b"_s, u"say \"hi\""_s, u"two\r\nlines"_s}, {u"next"_s}}},
        {"empty fields and a blank line", "a,,c\n\n,\n", {{u"a"_s, u""_s, u"c"_s}, {}, {u""_s, u""_s}}},
        {"lone CR line ends", "a\rb\r", {{u"a"_s}, {u"b"_s}}},
        {"tab-separated text", "a\tb,c\td\n1\t2\n", {{u"a"_s, u"b,c"_s, u"d"_s}, {u"1"_s, u"2"_s}}},
    };
    ImportFiles files;
    for (const CsvCase &c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        // Every case overwrites the same case.csv, so no case reads bytes left over from an
        // earlier one.
        EXPECT_EQ(readFile(files.write(u"case.csv"_s, c.bytes), &error), c.rows);
        EXPECT_EQ(error, QString());
    }
}

// The encoding is the whole file's: a GBK row far down makes the file GBK, and a
// UTF-8 character cut by the reader's buffer is still UTF-8.
TEST(CsvTable, EncodingIsDecidedOverTheWholeFile)
{
    ImportFiles files;
    // Each filler line is 201 bytes, so 1000 of them put about 201000 bytes of plain ASCII ahead
    // of the one GBK row.
    const QByteArray filler = QByteArray(200, 'x') + '\n';
    QByteArray gbkLate;
    for (int i = 0; i < 1000; ++i)
        gbkLate += filler;
    gbkLate += kGbkText + '\n';
    QString error;
    QList<QStringList> rows = readFile(files.write(u"late.csv"_s, gbkLate), &error);
    ASSERT_EQ(rows.size(), 1001);
    EXPECT_EQ(rows.last(), QStringList{u"测试中文"_s});

    // A 3-byte UTF-8 character written at offset 65535 or 65534 straddles the 64 KiB mark, with
    // one or two of its bytes before it.
    for (const qsizetype offset : {qsizetype(64 * 1024 - 1), qsizetype(64 * 1024 - 2)}) {
        QByteArray utf8(offset, 'y');
        utf8 += u"中"_s.toUtf8() + '\n';
        rows = readFile(files.write(u"cut.csv"_s, utf8), &error);
        ASSERT_EQ(rows.size(), 1);
        // Ending in y中 rather than a replacement character shows the split character was put back
        // together.
        EXPECT_TRUE(rows[0][0].endsWith(u"y中"_s)) << offset;
    }
}

TEST(CsvTable, WidthAndLengthAreKnownBeforeReading)
{
    ImportFiles files;
    QString error;
    // The second line has four fields, so the width is 4. The quoted x and y span two lines but
    // form one record, so the count is 3 records, not 4 lines.
    const auto table = SourceFile::open(files.write(u"w.txt"_s, "a,b\n1,2,3,4\n\"x\ny\"\n"), QString(), &error);
    ASSERT_TRUE(table) << error.toStdString();
    EXPECT_EQ(table->columnCount(), 4);
    EXPECT_EQ(table->rowCount(), 3);
    // The count is exact because the whole file was scanned at open, not estimated.
    EXPECT_TRUE(table->isRowCountExact());
}

TEST(CsvTable, BadTextIsRefusedNamingTheFile)
{
    const struct
    {
        const char *name;
        QByteArray bytes;
        QString message;
    } cases[] = {
        {"open.csv", "a,\"never closed\nb,c\n", u"文件“open.csv”第1行的引号没有结束，文件可能不完整。"_s},
        {"blank.csv", "\n\r\n\n", u"文件“blank.csv”中没有数据。"_s},
        {"nothing.csv", "", u"文件“nothing.csv”是空的。"_s},
        {"text.xlsx", "a,b\n", u"文件“text.xlsx”不是有效的Excel工作簿，或已损坏。"_s},
    };
    ImportFiles files;
    for (const auto &c : cases) {
        QString error;
        // Each message names the file by its base name only, and the .xlsx extension alone sends
        // plain text to the Excel reader, which refuses it.
        EXPECT_FALSE(SourceFile::open(files.write(QString::fromLatin1(c.name), c.bytes), QString(), &error));
        EXPECT_EQ(error, c.message);
    }
    QString error;
    // A path that was never written is refused with its own message.
    EXPECT_FALSE(SourceFile::open(files.path(u"missing.csv"_s), QString(), &error));
    EXPECT_EQ(error, u"文件“missing.csv”不存在。"_s);
}

// GBK text can be valid UTF-8 too (锟斤拷 in GBK is two replacement characters in
// UTF-8): the operator can say which it is. A DBF's declared code page gives way to the forced one too.
TEST(SourceEncoding, ForcedEncodingWinsOverTheGuess)
{
    ImportFiles files;
    const QString csv = files.write(u"ambiguous.csv"_s, QByteArrayLiteral("\xEF\xBF\xBD\xEF\xBF\xBD\n"));
    const QString dbf = ImportFiles::fixture(u"cp936.dbf"_s);
    // With no forced encoding the CSV reads as UTF-8 and the DBF by its declared code page.
    // Forcing UTF-8 on the DBF gives the same text as QString::fromUtf8(kGbkText).
    const struct
    {
        QString path;
        std::optional<tarvo::SourceEncoding> encoding;
        QString first;
    } cases[] = {
        {csv, std::nullopt, u"\uFFFD\uFFFD"_s},
        {csv, tarvo::SourceEncoding::Gbk, u"锟斤拷"_s},
        {csv, tarvo::SourceEncoding::Utf8, u"\uFFFD\uFFFD"_s},
        {dbf, std::nullopt, u"测试中文"_s},
        {dbf, tarvo::SourceEncoding::Utf8, QString::fromUtf8(kGbkText)},
    };
    for (const auto &c : cases) {
        QString error;
        const auto table = SourceFile::open(c.path, QString(), &error, c.encoding);
        ASSERT_TRUE(table) << error.toStdString();
        QStringList row;
        // Only the first row is read, since the first cell is enough to show which decoding was
        // used.
        ASSERT_TRUE(table->readRow(row));
        EXPECT_EQ(row.value(0), c.first) << c.path.toStdString();
    }
}
