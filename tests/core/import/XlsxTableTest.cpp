/*
 * Builds small xlsx workbooks in a temporary folder and checks how SourceFile reads them, and
 * separately checks XlsxNumber's formatting of values by format code. writeZip packs the parts
 * that workbook() produces. readSheet then opens the file and drains every row, so faults found
 * while streaming show up as well as faults found on opening. Real fixtures cover merged cells,
 * Gnumeric number formats and this program's own XlsxExport output. The last test damages the
 * bytes of a real workbook in several ways and checks the message each damage produces.
 */
#include "ImportFiles.h"
#include "core/framework/XlsxExport.h"
#include "core/import/SourceFile.h"
#include "core/import/XlsxNumber.h"
#include "support/ListRows.h"
#include "support/Printers.h"

#include <QDate>
#include <QFile>
#include <gtest/gtest.h>
#include <zip.h>

using namespace Qt::StringLiterals;
using namespace tarvo;

namespace {

using Parts = QList<std::pair<QByteArray, QByteArray>>;

// Each part is stored deflated, and the final 1 requests zip64 entries; the return codes of the
// per-entry calls are not checked, so only a failed open stops the test.
void writeZip(const QString &path, const Parts &parts)
{
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    ASSERT_TRUE(zip);
    for (const auto &[name, bytes] : parts) {
        zipOpenNewFileInZip64(zip, name.constData(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_DEFAULT_COMPRESSION, 1);
        zipWriteInFileInZip(zip, bytes.constData(), unsigned(bytes.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
}

// Namespace declarations shared by the root element of every generated part, so the reader sees
// the same namespaces a real workbook carries.
const QByteArray kMain = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

// A workbook of the given sheets (name, sheetData XML), with shared strings and cell
// formats: style 1 is built-in 14 (a date), 2 a custom yyyy"年"m"月"d"日", 3 built-in 22,
// 4 a custom time hh:mm, 5 a custom number 0.00.
Parts workbook(const QList<std::pair<QByteArray, QByteArray>> &sheets, const QByteArray &strings,
               const QByteArray &workbookPr = {})
{
    QByteArray list;
    QByteArray rels;
    Parts parts;
    // Sheet i gets sheetId and relationship id i+1 and the part worksheets/sheet(i+1).xml, so the
    // sheet order in workbook.xml is the order given by the caller.
    for (int i = 0; i < sheets.size(); ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        list += "<sheet name=\"" + sheets[i].first + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        rels += "<Relationship Id=\"rId" + n +
                "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
                "Target=\"worksheets/sheet" +
                n + ".xml\"/>";
        parts.append({"xl/worksheets/sheet" + n + ".xml",
                      "<worksheet " + kMain + "><sheetData>" + sheets[i].second + "</sheetData></worksheet>"});
    }
    // The styles target is absolute while the worksheet targets are relative, so the reader must
    // resolve both forms of relationship target.
    rels += "<Relationship Id=\"rS\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
            "sharedStrings\" Target=\"sharedStrings.xml\"/>"
            "<Relationship Id=\"rT\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
            "styles\" Target=\"/xl/styles.xml\"/>";
    parts.append(
        {"xl/workbook.xml", "<workbook " + kMain + ">" + workbookPr + "<sheets>" + list + "</sheets></workbook>"});
    parts.append({"xl/_rels/workbook.xml.rels",
                  "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" + rels +
                      "</Relationships>"});
    parts.append({"xl/sharedStrings.xml", "<sst " + kMain + ">" + strings + "</sst>"});
    // Cell attribute s indexes cellXfs, not cellStyleXfs; the date entry in cellStyleXfs must not
    // leak into unstyled cells, which read as plain numbers below. The non-empty xf for style 1
    // checks that child elements inside an xf are skipped.
    parts.append(
        {"xl/styles.xml",
         "<styleSheet " + kMain +
             "><numFmts><numFmt numFmtId=\"164\" formatCode=\"yyyy&quot;年&quot;m&quot;月&quot;d&quot;日&quot;\"/>"
             "<numFmt numFmtId=\"165\" formatCode=\"hh:mm\"/><numFmt numFmtId=\"166\" formatCode=\"0.00\"/>"
             "</numFmts><cellStyleXfs><xf numFmtId=\"14\"/></cellStyleXfs><cellXfs>"
             "<xf numFmtId=\"0\"/><xf numFmtId=\"14\"><alignment/></xf><xf numFmtId=\"164\"/>"
             "<xf numFmtId=\"22\"/><xf numFmtId=\"165\"/><xf numFmtId=\"166\"/></cellXfs></styleSheet>"});
    return parts;
}

// error is optional; every sheet that opens is also expected to stream to its end without an
// error, so callers only check the rows.
QList<QStringList> readSheet(const QString &path, const QString &sheet, QString *error = nullptr)
{
    QString message;
    const auto table = SourceFile::open(path, sheet, &message);
    if (error)
        *error = message;
    if (!table)
        return {};
    QList<QStringList> rows = ImportFiles::readAll(*table);
    EXPECT_EQ(table->error(), QString());
    return rows;
}

using test::ListRows;

} // namespace

TEST(XlsxTable, ReadsARealWorkbookWithMergedCells)
{
    const QString path = ImportFiles::fixture(u"MergeCell.xlsx"_s);
    QString error;
    EXPECT_EQ(SourceFile::sheetNames(path, &error), QStringList{u"Sheet1"_s});
    const auto table = SourceFile::open(path, QString(), &error);
    ASSERT_TRUE(table) << error.toStdString();
    // Both counts are known right after opening, before any row is read; cells without text inside
    // a row read as empty strings, not as missing entries.
    EXPECT_EQ(table->columnCount(), 4);
    EXPECT_EQ(table->rowCount(), 12);
    const QList<QStringList> rows = ImportFiles::readAll(*table);
    EXPECT_EQ(table->error(), QString());
    ASSERT_EQ(rows.size(), 12);
    EXPECT_EQ(rows[0], (QStringList{u"A1"_s, u""_s, u"C1"_s, u"D1"_s}));
    EXPECT_EQ(rows[2], (QStringList{u""_s, u"B3"_s, u"C3"_s, u"D3"_s}));
    EXPECT_EQ(rows[7], (QStringList{u""_s, u""_s, u""_s, u"D8"_s}));
    EXPECT_EQ(rows[11], (QStringList{u"A12"_s, u"B12"_s, u"C12"_s, u"D12"_s}));
}

TEST(XlsxTable, CellsReadAsTheSpreadsheetShowsThem)
{
    // The second shared string joins its two rich-text runs, keeps the preserved trailing space
    // and drops the phonetic run, giving 红楼梦 followed by a space.
    const QByteArray strings = "<si><t>书名</t><phoneticPr fontId=\"1\"/></si>"
                               "<si><r><t>红楼</t></r><r><rPr><b/></rPr><t xml:space=\"preserve\">梦 </t></r>"
                               "<rPh sb=\"0\" eb=\"1\"><t>hong</t></rPh></si>";
    // Row 2 is absent, so it reads as an empty row, and B1 is absent, so row 1 is padded with an
    // empty cell. The last row has no r attributes at all, so its cells are placed by their order.
    const QByteArray rows =
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"C1\" t=\"inlineStr\"><is><t>内联</t></is></c></row>"
        "<row r=\"3\"><c r=\"A3\" t=\"s\"><v>1</v></c><c r=\"B3\"><v>9787111111111</v></c>"
        "<c r=\"C3\"><v>1.0</v></c><c r=\"D3\"><v>0.30000000000000004</v></c>"
        "<c r=\"E3\" t=\"b\"><v>1</v></c><c r=\"F3\" t=\"str\"><f>A3</f><v>公式</v></c></row>"
        "<row><c s=\"1\"><v>45322</v></c><c s=\"2\"><v>45322</v></c><c s=\"3\"><v>45322.5</v></c>"
        "<c s=\"4\"><v>0.75</v></c><c s=\"5\"><v>12.5</v></c><c s=\"1\"><v>59</v></c></row>";
    ImportFiles files;
    const QString path = files.path(u"cells.xlsx"_s);
    writeZip(path, workbook({{"书目", rows}}, strings));
    QString error;
    // Styled serial 45322 is 2024-01-31 under both the built-in and the custom Chinese date
    // format; 45322.5 adds noon; 0.75 of a day under hh:mm is 18 hours; serial 59, counting
    // 1900-01-01 as day 1, is 1900-02-28.
    EXPECT_EQ(readSheet(path, QString(), &error),
              (QList<QStringList>{{u"书名"_s, u""_s, u"内联"_s},
                                  {},
                                  {u"红楼梦 "_s, u"9787111111111"_s, u"1"_s, u"0.3"_s, u"TRUE"_s, u"公式"_s},
                                  {u"2024-01-31"_s, u"2024-01-31"_s, u"2024-01-31 12:00:00"_s, u"18:00:00"_s,
                                   u"12.50"_s, u"1900-02-28"_s}}))
        << error.toStdString();

    // The 1904 date system moves every date by 1,462 days.
    writeZip(path, workbook({{"S", "<row r=\"1\"><c r=\"A1\" s=\"1\"><v>0</v></c></row>"}}, {},
                            "<workbookPr date1904=\"1\"/>"));
    EXPECT_EQ(readSheet(path, QString()), QList<QStringList>{{u"1904-01-01"_s}});
}

TEST(XlsxTable, SheetsAreChosenByName)
{
    ImportFiles files;
    const QString path = files.path(u"two.xlsx"_s);
    // The third sheet has no rows at all, which is what makes it refused as empty below.
    writeZip(path, workbook({{"读者", "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"},
                             {"图书", "<row r=\"2\"><c r=\"B2\"><v>2</v></c></row>"},
                             {"空表", ""}},
                            {}));
    QString error;
    EXPECT_EQ(SourceFile::sheetNames(path, &error), (QStringList{u"读者"_s, u"图书"_s, u"空表"_s}));
    EXPECT_EQ(readSheet(path, QString()), QList<QStringList>{{u"1"_s}});
    // With no sheet named, the first sheet is read. In 图书 the single cell at B2 yields an empty
    // first row and an empty cell before the value.
    EXPECT_EQ(readSheet(path, u"图书"_s), (QList<QStringList>{{}, {u""_s, u"2"_s}}));
    EXPECT_EQ(readSheet(path, u"空表"_s, &error), QList<QStringList>());
    EXPECT_EQ(error, u"Excel工作簿“two.xlsx”的工作表“空表”是空的，没有可导入的数据。"_s);
    EXPECT_EQ(readSheet(path, u"期刊"_s, &error), QList<QStringList>());
    EXPECT_EQ(error, u"Excel工作簿“two.xlsx”中没有名为“期刊”的工作表。"_s);
}

// Numbers show as their cell's format shows them, so a price reads as the operator sees it.
TEST(XlsxNumber, NumbersShownByTheirFormat)
{
    const struct
    {
        QString code;
        double value;
        QString expected;
    } cases[] = {
        {u"General"_s, 0.1 + 0.2, u"0.3"_s},
        {u"General"_s, 9787111111111.0, u"9787111111111"_s},
        {u"@"_s, 12.5, u"12.5"_s},
        {u"0.00"_s, 12.5, u"12.50"_s},
        {u"0.00"_s, 12.345, u"12.35"_s},
        {u"0.00"_s, 0.1 + 0.2, u"0.30"_s},
        {u"0.00"_s, 99.999, u"100.00"_s},
        {u"0.00"_s, -0.001, u"0.00"_s},
        {u"0"_s, 2.5, u"3"_s},
        {u"#,##0.00"_s, 1234567.891, u"1,234,567.89"_s},
        {u"#,##0.00_ "_s, -1234.5, u"-1,234.50"_s},
        {u"#,##0.00;[Red]#,##0.00"_s, -1234.5, u"-1,234.50"_s},
        {u"\"¥\"#,##0.00"_s, 8.0, u"8.00"_s},
        {u"0%"_s, 0.85, u"85%"_s},
        {u"0.0%"_s, 0.0125, u"1.3%"_s},
        {u"000000"_s, 12.0, u"000012"_s},
        {u"0.0#"_s, 3.1, u"3.1"_s},
        {u"0.0#"_s, 3.146, u"3.15"_s},
        {u"#.00"_s, 0.5, u"0.50"_s},
        {u"0.00E+00"_s, 12345.0, u"12345"_s},
        {u"0.00"_s, 1e20, u"100000000000000000000.00"_s},
    };
    // Checked cases: -0.001 under 0.00 loses its sign; 2.5 under 0 rounds up to 3; _ padding, the
    // [Red] second section and the quoted ¥ add nothing to the text; 0.0# drops an unneeded
    // optional digit; #.00 still writes a leading zero; the scientific format and 1e20 come out as
    // plain digits.
    for (const auto &c : cases)
        EXPECT_EQ(XlsxNumber::text(c.value, XlsxNumber::ofCode(c.code), false), c.expected) << c.code.toStdString();
    // Built-in formats by number: 2 is 0.00, 4 #,##0.00, 10 0.00%, 49 text.
    const std::pair<int, QString> builtIn[] = {
        {2, u"1234.50"_s}, {4, u"1,234.50"_s}, {10, u"123450.00%"_s}, {49, u"1234.5"_s}, {14, u"1903-05-18"_s}};
    // Built-in 14 is a date format, so 1234.5 shows as a date rather than a number.
    for (const auto &[id, expected] : builtIn)
        EXPECT_EQ(XlsxNumber::text(1234.5, XlsxNumber::builtIn(id), false), expected) << id;
}

// books.xlsx was written by Gnumeric from the same sheet as books.xls.
TEST(XlsxTable, ReadsTheNumberFormatsOfARealWorkbook)
{
    // Unlike the same data read from books.xls, here each column follows its format: 12.50, 85%,
    // 1,234.50 and 000012.
    QString error;
    EXPECT_EQ(
        readSheet(ImportFiles::fixture(u"books.xlsx"_s), QString(), &error),
        (QList<QStringList>{
            {u"编号"_s, u"书名"_s, u"定价"_s, u"登记日期"_s, u"作者"_s, u"折扣"_s, u"金额"_s, u"序号"_s},
            {u"0012"_s, u"红楼梦"_s, u"12.50"_s, u"2024-05-06"_s, u"曹雪芹"_s, u"85%"_s, u"1,234.50"_s, u"000012"_s},
            {},
            {u"TS002"_s, u"西游记"_s, u"0.30"_s, u""_s, u"1200"_s, u""_s, u"-1,234.57"_s, u"000007"_s}}))
        << error.toStdString();
}

// What this program exports, it reads back as the operator saw it in the grid.
TEST(XlsxTable, ReadsBackTheProgramsOwnExport)
{
    ImportFiles files;
    const QString path = files.path(u"导出.xlsx"_s);
    // The second row has a null date and a name full of XML special characters, checking that an
    // empty date stays empty and that escaping round-trips.
    const ListRows rows({{u"0012"_s, 3, QDate(2024, 5, 6), u"红楼梦"_s}, {u"0013"_s, 40, QDate(), u"<&>\"'"_s}});
    const GridData grid{{{u"Code"_s, u"条码"_s},
                         {u"Price"_s, u"数量"_s, 80, ValueKind::Integer},
                         {u"RegDate"_s, u"登记日期"_s, 80, ValueKind::Date},
                         {u"Name"_s, u"书名"_s}},
                        &rows};
    QString error;
    ASSERT_TRUE(XlsxExport::write(path, grid, &error)) << error.toStdString();
    // The header row carries the grid's captions rather than its field names, and the leading
    // zeros of the code 0012 survive.
    EXPECT_EQ(readSheet(path, QString(), &error), (QList<QStringList>{{u"条码"_s, u"数量"_s, u"登记日期"_s, u"书名"_s},
                                                                      {u"0012"_s, u"3"_s, u"2024-05-06"_s, u"红楼梦"_s},
                                                                      {u"0013"_s, u"40"_s, u""_s, u"<&>\"'"_s}}))
        << error.toStdString();
}

TEST(XlsxTable, BadWorkbooksAreRefusedNamingTheFile)
{
    ImportFiles files;
    QFile real(ImportFiles::fixture(u"MergeCell.xlsx"_s));
    ASSERT_TRUE(real.open(QIODevice::ReadOnly));
    const QByteArray whole = real.readAll();
    QByteArray corrupted = whole;
    // Inside the compressed sheet data: the inflater or the checksum notices.
    const qsizetype sheet = corrupted.indexOf("xl/worksheets/sheet1.xml") + 40;
    for (qsizetype i = sheet; i < sheet + 200; ++i)
        corrupted[i] = char(corrupted[i] ^ 0x5A);
    // The sheet's data intact but its checksum in the central directory wrong.
    QByteArray wrongChecksum = whole;
    // The central directory entry has a fixed 46-byte header before the name; the assertion
    // confirms its signature, and offset 16 in that header is the stored CRC-32.
    const qsizetype central = wrongChecksum.lastIndexOf("xl/worksheets/sheet1.xml") - 46;
    ASSERT_EQ(wrongChecksum.mid(central, 4), QByteArray("PK\x01\x02"));
    wrongChecksum[central + 16] = char(wrongChecksum[central + 16] ^ 0x01);
    // The signature bytes are padded to 512; the encrypted variant appends another 512 zero bytes
    // and the stream name EncryptedPackage in UTF-16LE, one zero byte after each character.
    const QByteArray compoundFile = QByteArrayLiteral("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") + QByteArray(504, '\0');
    QByteArray encrypted = compoundFile + QByteArray(512, '\0');
    for (const char c : QByteArrayView("EncryptedPackage"))
        encrypted.append(c).append('\0');

    const QString notWorkbook = files.path(u"notes.xlsx"_s);
    // A valid zip without workbook parts gets its own message instead of the generic
    // corrupt-workbook one.
    writeZip(notWorkbook, {{"readme.txt", "hello"}});
    QString error;
    EXPECT_FALSE(SourceFile::open(notWorkbook, QString(), &error));
    EXPECT_EQ(error, u"文件“notes.xlsx”是一个zip压缩文件，不是Excel工作簿（.xlsx）。"_s);

    const struct
    {
        QByteArray bytes;
        QString message;
    } cases[] = {
        {whole.left(whole.size() / 2), u"文件“b.xlsx”不是有效的Excel工作簿，或已损坏。"_s},
        {corrupted, u"Excel工作簿“b.xlsx”已损坏，无法读取（工作表“Sheet1”）。"_s},
        {wrongChecksum, u"Excel工作簿“b.xlsx”已损坏，无法读取（工作表“Sheet1”）。"_s},
        {compoundFile, u"Excel工作簿“b.xlsx”已损坏，无法读取（FreeXL错误代码-11）。"_s},
        {encrypted, u"Excel工作簿“b.xlsx”设有打开密码（已加密），无法读取；请在Excel中取消密码并保存后再导入。"_s},
    };
    for (const auto &c : cases) {
        const QString path = files.write(u"b.xlsx"_s, c.bytes);
        const auto table = SourceFile::open(path, QString(), &error);
        if (table) {
            // A fault found while streaming ends the reading with the message.
            ImportFiles::readAll(*table);
            error = table->error();
        }
        EXPECT_EQ(error, c.message);
    }
}
