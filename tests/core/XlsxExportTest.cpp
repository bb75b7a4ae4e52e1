/*
 * Checks the workbook writer end to end. Each test writes a grid of columns and rows with
 * XlsxExport::write, then opens the resulting zip with minizip. It reads the sheet, style and
 * shared-string parts back with QXmlStreamReader into a small Workbook model and makes assertions
 * by cell reference such as A1. readWorkbook fills that model: styles.xml into a list of CellStyle
 * indexed like the cells' s attribute, then sheet1.xml into cells and row data, then
 * sharedStrings.xml for cells of type s. CountingRows supplies long row sets without storing them,
 * and each test writes into its own temporary folder.
 */
#include "core/framework/XlsxExport.h"
#include "support/ListRows.h"
#include "support/Printers.h"

#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <unzip.h>

using namespace Qt::StringLiterals;
using namespace tarvo;

namespace {

using test::ListRows;

// Rows made up on request, for exports too long to list.
class CountingRows : public GridRows
{
public:
    // n is only reported as the row count; no values are kept.
    explicit CountingRows(qsizetype n)
        : m_n(n)
    {}
    qsizetype count() const override { return m_n; }
    // Every column of row r holds r itself, so the zero-based row 9999 is written below the title
    // row as 9999 in A10001.
    QVariant value(qsizetype row, int) const override { return row; }

private:
    qsizetype m_n;
};

// Returns the uncompressed bytes of one archive member, or an empty array when the archive does
// not open or has no entry of that name; callers treat empty as absent.
QByteArray zipEntry(const QString &zipPath, const char *name)
{
    unzFile zip = unzOpen64(QFile::encodeName(zipPath).constData());
    if (!zip)
        return {};
    QByteArray data;
    if (unzLocateFile(zip, name, 0) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
        char buffer[8192];
        int n = 0;
        // Reads 8 KiB at a time until unzReadCurrentFile returns 0 at the end or a negative code
        // on error; after an error the bytes read so far are returned.
        while ((n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0)
            data.append(buffer, n);
        unzCloseCurrentFile(zip);
    }
    unzClose(zip);
    return data;
}

// One parsed c element: style is its s attribute, 0 when absent because toInt of an empty value
// gives 0, and value gathers the text of its v or t children.
struct Cell
{
    int style = 0;
    QString type; // "s", "inlineStr", "str" or empty for a number
    QString value;
};

// Resolved from one cellXfs entry: the format code, whether its font has a b element, and the
// horizontal alignment if any.
struct CellStyle
{
    QString numberFormat;
    bool bold = false;
    QString horizontal;
};

// What the test needs to know of a workbook, read back from its XML parts.
struct Workbook
{
    QHash<QString, Cell> cells; // by reference, "A1"
    // Row r attributes in document order, so a test can see a skipped, repeated or reordered row.
    QList<int> rowNumbers;
    // Only rows that carry an ht attribute appear here.
    QHash<int, double> rowHeights;
    double defaultRowHeight = 0;
    QHash<int, double> columnWidths; // 1-based column
    // In cellXfs order, so a cell with s="2" uses the third entry.
    QList<CellStyle> styles;
    // In si order; a cell of type s whose value is 3 reads the fourth string.
    QStringList sharedStrings;

    bool has(const QString &ref) const { return cells.contains(ref); }
    QString text(const QString &ref) const
    {
        const Cell c = cells.value(ref);
        // For a shared-string cell the value is an index; an index out of range gives an empty
        // string through QList::value.
        return c.type == u"s" ? sharedStrings.value(c.value.toInt()) : c.value;
    }
    // Any t attribute counts as text, so s, inlineStr and str all do, while numbers and empty
    // styled cells have none.
    bool isString(const QString &ref) const { return !cells.value(ref).type.isEmpty(); }
    // An unknown reference resolves to style 0, the first cellXfs entry.
    CellStyle style(const QString &ref) const { return styles.value(cells.value(ref).style); }
    // Falls back to the sheet's default row height for rows without ht.
    double height(int row) const { return rowHeights.value(row, defaultRowHeight); }
};

// Names only the built-in ids 0 and 49 the tests compare with; any other id gives a label that no
// expected format equals.
QString builtInFormat(int id)
{
    switch (id) {
    case 0:
        return u"General"_s;
    case 49:
        return u"@"_s;
    default:
        return u"builtin %1"_s.arg(id);
    }
}

// Walks styles.xml once and keeps a section name, because xf elements appear in both cellStyleXfs
// and cellXfs; only fonts and cellXfs entries are recorded, and entering cellStyleXfs makes its xf
// elements ignored.
void readStyles(const QByteArray &xml, Workbook &book)
{
    QHash<int, QString> customFormats;
    QList<bool> fontBold;
    QXmlStreamReader reader(xml);
    QString section;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement() && (reader.name() == u"fonts" || reader.name() == u"cellXfs"))
            section.clear();
        if (!reader.isStartElement())
            continue;
        const auto a = reader.attributes();
        const auto name = reader.name();
        if (name == u"fonts" || name == u"cellXfs" || name == u"cellStyleXfs")
            section = name.toString();
        else if (name == u"numFmt")
            customFormats.insert(a.value("numFmtId"_L1).toInt(), a.value("formatCode"_L1).toString());
        else if (name == u"font" && section == u"fonts")
            fontBold << false;
        else if (name == u"b" && section == u"fonts")
            fontBold.last() = true;
        else if (name == u"xf" && section == u"cellXfs") {
            // A custom numFmt entry for the id wins; otherwise the built-in name is used, e.g. id
            // 49 with no numFmt gives "@".
            const int format = a.value("numFmtId"_L1).toInt();
            book.styles << CellStyle{customFormats.value(format, builtInFormat(format)),
                                     fontBold.value(a.value("fontId"_L1).toInt()), QString()};
        } else if (name == u"alignment" && section == u"cellXfs")
            book.styles.last().horizontal = a.value("horizontal"_L1).toString();
    }
    // A fatal gtest assertion returns only from this helper; the calling test goes on.
    ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
}

// ref keeps the last c element seen, so the v or t children that follow it in the stream append to
// that cell.
void readSheet(const QByteArray &xml, Workbook &book)
{
    QXmlStreamReader reader(xml);
    QString ref;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        const auto a = reader.attributes();
        const auto name = reader.name();
        if (name == u"sheetFormatPr")
            book.defaultRowHeight = a.value("defaultRowHeight"_L1).toDouble();
        else if (name == u"col") {
            // min and max are inclusive, so a col with min 2, max 3 and width 12.7 sets columns 2
            // and 3 to 12.7.
            for (int c = a.value("min"_L1).toInt(); c <= a.value("max"_L1).toInt(); ++c)
                book.columnWidths.insert(c, a.value("width"_L1).toDouble());
        } else if (name == u"row") {
            book.rowNumbers << a.value("r"_L1).toInt();
            if (a.hasAttribute("ht"_L1))
                book.rowHeights.insert(a.value("r"_L1).toInt(), a.value("ht"_L1).toDouble());
        } else if (name == u"c") {
            ref = a.value("r"_L1).toString();
            // Every c element is recorded even without a value child, which lets has() see styled
            // empty cells.
            book.cells.insert(ref, Cell{a.value("s"_L1).toInt(), a.value("t"_L1).toString(), QString()});
        } else if (name == u"v" || name == u"t")
            book.cells[ref].value += reader.readElementText();
    }
    ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
}

Workbook readWorkbook(const QString &path)
{
    Workbook book;
    const QByteArray sheet = zipEntry(path, "xl/worksheets/sheet1.xml");
    const QByteArray styles = zipEntry(path, "xl/styles.xml");
    // EXPECT rather than ASSERT so that both missing parts are reported in one run.
    EXPECT_FALSE(sheet.isEmpty());
    EXPECT_FALSE(styles.isEmpty());
    readStyles(styles, book);
    readSheet(sheet, book);
    // An absent part reads as an empty array, which yields no si element and leaves sharedStrings
    // empty.
    QXmlStreamReader strings(zipEntry(path, "xl/sharedStrings.xml"));
    // Absent when the strings are written inline.
    while (!strings.atEnd()) {
        strings.readNext();
        if (strings.isStartElement() && strings.name() == u"si")
            book.sharedStrings << QString();
        else if (strings.isStartElement() && strings.name() == u"t")
            book.sharedStrings.last() += strings.readElementText();
    }
    return book;
}

// Excel counts days from 1899-12-30 for every date after February 1900.
QDate excelDate(const QString &serial)
{
    // The serial counts whole days, e.g. 45322 gives 2024-01-31; text that is not an integer
    // converts to 0 and gives the base day itself.
    return QDate(1899, 12, 30).addDays(serial.toLongLong());
}

// The third field is the width the title-row test divides by 6: Code's 100 expects a stored width
// whose whole part is 16, Price's 75 expects 12.
const QList<GridColumn> loanColumns = {
    {u"Code"_s, u"条码号"_s, 100, ValueKind::Text, false},
    {u"Price"_s, u"价格"_s, 75, ValueKind::Float, true},
    {u"BorrowDate"_s, u"借书日期"_s, 90, ValueKind::Date, false},
    {u"LoanCount"_s, u"借阅次数"_s, 64, ValueKind::Integer, true},
    {u"IsLent"_s, u"已借出"_s, 50, ValueKind::Bool, false},
};

class XlsxExportTest : public ::testing::Test
{
protected:
    // A new folder per test, removed together with the fixture, so file names can repeat across
    // tests.
    QTemporaryDir folder;
    QString path(const QString &name) const { return folder.filePath(name); }
};

TEST_F(XlsxExportTest, titleRowIsBoldCentredWithWidthsFromPixels)
{
    const ListRows rows({{u"0012"_s, 25.5, QDate(2024, 1, 31), 3, true}});
    const QString file = path(u"loans.xlsx"_s);
    QString error;
    ASSERT_TRUE(XlsxExport::write(file, {loanColumns, &rows}, &error)) << error.toStdString();

    const Workbook book = readWorkbook(file);
    for (int c = 0; c < loanColumns.size(); ++c) {
        // Builds A1 to E1 by offsetting the letter A, which covers up to 26 columns.
        const QString ref = QChar(u'A' + c) + u"1"_s;
        SCOPED_TRACE(ref.toStdString());
        EXPECT_TRUE(book.isString(ref));
        EXPECT_EQ(book.text(ref), loanColumns[c].title);
        EXPECT_TRUE(book.style(ref).bold);
        EXPECT_EQ(book.style(ref).horizontal, u"center"_s);
        // Excel stores a width with the cell padding added; its whole part is the width set.
        EXPECT_EQ(int(book.columnWidths.value(c + 1)), loanColumns[c].width / 6);
    }
    // Passes whether row 1 carries ht 15 or takes the sheet default of 15.
    EXPECT_EQ(book.height(1), 15.0);
}

TEST_F(XlsxExportTest, cellsAreTypedAndFormattedByColumnKind)
{
    // Values deliberately of the wrong kind for their column: strings in the Float and Date
    // columns, a qlonglong for Integer, text and the integer 1 for Bool, and a row of null values.
    const ListRows rows({
        {u"0012"_s, 1234.5, QDate(2024, 1, 31), 3, true},
        {u"0100"_s, u"12.25"_s, u"2024-02-29"_s, qlonglong(0), false},
        {QVariant(), QVariant(), QVariant(), QVariant(), u"否"_s},
        {u"D-7"_s, -0.5, QDate(1890, 5, 1), u"n/a"_s, 1},
    });
    const QString file = path(u"typed.xlsx"_s);
    ASSERT_TRUE(XlsxExport::write(file, {loanColumns, &rows}));
    const Workbook book = readWorkbook(file);

    struct Expected
    {
        QString ref;
        bool string;
        QString value; // text, or number as written, or a date for date cells
        QString format;
    };
    const QString text = u"@"_s, money = u"#,##0.00_ "_s, date = u"yyyy-mm-dd"_s, general = u"General"_s;
    const Expected cases[] = {
        {u"A2"_s, true, u"0012"_s, text},
        {u"A3"_s, true, u"0100"_s, text},
        {u"B2"_s, false, u"1234.5"_s, money},
        {u"B3"_s, false, u"12.25"_s, money},
        {u"C2"_s, false, u"2024-01-31"_s, date},
        {u"C3"_s, false, u"2024-02-29"_s, date},
        {u"D2"_s, false, u"3"_s, general},
        {u"D3"_s, false, u"0"_s, general},
        {u"E2"_s, true, u"是"_s, general},
        {u"E3"_s, true, u"否"_s, general},
        {u"E4"_s, true, u"否"_s, general},
        {u"E5"_s, true, u"是"_s, general},
        // Empty values leave formatted empty cells, ready for what the operator types.
        {u"A4"_s, false, QString(), text},
        {u"B4"_s, false, QString(), money},
        {u"C4"_s, false, QString(), date},
        {u"A5"_s, true, u"D-7"_s, text},
        {u"B5"_s, false, u"-0.5"_s, money},
        // What Excel cannot hold as a date or a number is kept as the text it is.
        {u"C5"_s, true, u"1890-05-01"_s, date},
        {u"D5"_s, true, u"n/a"_s, general},
    };
    for (const Expected &e : cases) {
        SCOPED_TRACE(e.ref.toStdString());
        ASSERT_TRUE(book.has(e.ref));
        EXPECT_EQ(book.isString(e.ref), e.string);
        EXPECT_EQ(book.style(e.ref).numberFormat, e.format);
        EXPECT_FALSE(book.style(e.ref).bold);
        // Date cells are compared as days through excelDate, numbers as doubles so that 1234.5
        // matches however it was written, and strings and empty cells as text.
        if (!e.string && e.format == date && !e.value.isEmpty())
            EXPECT_EQ(excelDate(book.text(e.ref)), QDate::fromString(e.value, u"yyyy-MM-dd"));
        else if (!e.string && !e.value.isEmpty())
            EXPECT_DOUBLE_EQ(book.text(e.ref).toDouble(), e.value.toDouble());
        else
            EXPECT_EQ(book.text(e.ref), e.value);
    }
    EXPECT_FALSE(book.has(u"D4"_s)); // an empty Integer needs no format of its own
    // Rows 1 to 5 each appear once and in order, including row 4 whose cells are mostly empty.
    EXPECT_EQ(book.rowNumbers, (QList<int>{1, 2, 3, 4, 5}));
}

TEST_F(XlsxExportTest, emptyResultGivesTheTitleRowOnly)
{
    const ListRows none({});
    // An empty row set and a null GridRows pointer must give the same file; both write the same
    // name, so the second overwrites the first.
    for (const GridRows *rows : {static_cast<const GridRows *>(&none), static_cast<const GridRows *>(nullptr)}) {
        const QString file = path(u"empty.xlsx"_s);
        ASSERT_TRUE(XlsxExport::write(file, {loanColumns, rows}));
        const Workbook book = readWorkbook(file);
        EXPECT_EQ(book.rowNumbers, QList<int>{1});
        EXPECT_EQ(book.text(u"B1"_s), u"价格"_s);
        // Only the five title cells exist, one per column.
        EXPECT_EQ(book.cells.size(), loanColumns.size());
    }
}

TEST_F(XlsxExportTest, aFileThatCannotBeWrittenIsReportedAndNotLeftBehind)
{
    const ListRows rows({{u"0012"_s, 1.0, QDate(2024, 1, 31), 3, true}});
    // The folder named in the path does not exist, so the file cannot be created.
    const QString file = path(u"no-such-folder/loans.xlsx"_s);
    QString error;
    EXPECT_FALSE(XlsxExport::write(file, {loanColumns, &rows}, &error));
    EXPECT_TRUE(error.contains(file)) << error.toStdString();
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(XlsxExportTest, progressIsToldAndCanStopTheExport)
{
    const CountingRows rows(10000);
    const QList<GridColumn> columns = {{u"Id"_s, u"序号"_s, 60, ValueKind::Integer, false}};

    QList<qsizetype> told;
    const QString whole = path(u"whole.xlsx"_s);
    // The callback gets rows done and the total; returning true lets the export go on.
    ASSERT_TRUE(XlsxExport::write(whole, {columns, &rows}, nullptr, [&](qsizetype done, qsizetype total) {
        EXPECT_EQ(total, rows.count());
        told << done;
        return true;
    }));
    ASSERT_FALSE(told.isEmpty());
    EXPECT_EQ(told.last(), rows.count());
    // Reports only grow and the last one equals the total, so a progress bar ends full.
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    const Workbook book = readWorkbook(whole);
    // One row per data row plus the title row.
    EXPECT_EQ(book.rowNumbers.size(), rows.count() + 1);
    EXPECT_EQ(book.text(u"A10001"_s), u"9999"_s);

    const QString stopped = path(u"stopped.xlsx"_s);
    QString error;
    // A callback that always returns false stops the export: write fails, sets an error and leaves
    // no file behind.
    EXPECT_FALSE(XlsxExport::write(stopped, {columns, &rows}, &error, [](qsizetype, qsizetype) { return false; }));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(stopped));
}

} // namespace
