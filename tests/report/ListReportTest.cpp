/*
 * Checks ListReport and ListTemplate. ListReport lays grid rows out under a header and prints them
 * to a PDF or a printer; ListTemplate is the JSON form of its page and columns. Each test builds
 * rows through ListRows over GridColumn definitions and writes a PDF into a temporary folder. It
 * then reads the PDF back with the poppler tools pdftotext and pdfinfo, so the assertions are
 * about what actually lands on the page. Page counts are also compared with ListReport::pageCount
 * on a probe QPdfWriter given the report's own page layout, so measuring and drawing must split
 * pages alike.
 */
#include "report/ListReport.h"
#include "support/ListRows.h"

#include <QLocale>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tarvo;
using tarvo::report::ListReport;
using tarvo::report::ListTemplate;

namespace {

using test::ListRows;

// Price and LoanCount are the only columns whose last field (footerSum) is true. That makes them
// the third and fourth entries of totals(); the other entries are empty strings.
const QList<GridColumn> loanColumns = {
    {u"BarCode"_s, u"条码号"_s, 80, ValueKind::Text, false},
    {u"Name"_s, u"题名"_s, 220, ValueKind::Text, false},
    {u"Price"_s, u"单价"_s, 70, ValueKind::Float, true},
    {u"LoanCount"_s, u"借阅次数"_s, 60, ValueKind::Integer, true},
    {u"BorrowDate"_s, u"借书日期"_s, 90, ValueKind::Date, false},
};

// Titles of mixed length, one of them long, taken in turn by loans() so each repeats every five
// rows.
const QStringList names = {u"红楼梦"_s, u"中国图书馆分类法（第五版）"_s, u"数据库系统概论"_s, u"平凡的世界"_s,
                           u"三体"_s};

// Builds n rows in loanColumns order. Row i gets B plus i + 1 padded to five digits, a price of
// 12.5 + (i mod 9) * 7.35, a loan count of i mod 4 and a date i mod 31 days after 2024-01-01. For
// i = 2 that is B00003, 27.20, 2 and 2024-01-03. The padded codes let the tests find every row
// with the pattern B\d{5}.
QList<QVariantList> loans(int n)
{
    QList<QVariantList> rows;
    for (int i = 0; i < n; ++i)
        rows << QVariantList{u"B%1"_s.arg(i + 1, 5, 10, QChar(u'0')), names.at(i % names.size()), 12.5 + (i % 9) * 7.35,
                             i % 4, QDate(2024, 1, 1).addDays(i % 31)};
    return rows;
}

// Corporation name, title, query condition and print date; the date 2024-02-01 is what each page's
// 制表日期 line must show.
const ListReport::Header header{u"南山区图书馆"_s, u"图书借阅清单"_s, u"借书日期: 2024-01-01 至 2024-01-31"_s,
                                QDate(2024, 2, 1)};

// Strips all white space, because pdftotext -layout adds spaces and line breaks that depend on
// column positions; comparisons then work on the bare characters. The argument is taken by value
// so remove() changes only the copy.
QString squeezed(QString text)
{
    return text.remove(QRegularExpression(u"\\s"_s));
}

// The text of every page, as poppler reads it back from the file.
QStringList pdfPages(const QString &pdf)
{
    // The file name - sends the text to standard output, and the wait is capped at one minute. A
    // timeout or a nonzero exit is recorded as a non-fatal failure with the tool's error output,
    // and whatever text came back is still returned.
    QProcess tool;
    tool.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    EXPECT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    // pdftotext ends each page with a form feed, so splitting on it leaves a piece after the last
    // page; that piece is dropped when it holds only white space, leaving one string per page.
    QStringList pages = QString::fromUtf8(tool.readAllStandardOutput()).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

int pdfPageCount(const QString &pdf)
{
    QProcess tool;
    // Reads the count from the Pages: line of pdfinfo's output; MultilineOption lets ^ match at
    // any line start. It returns -1 when no such line is found, which then fails any page
    // assertion.
    tool.start(u"pdfinfo"_s, {pdf});
    EXPECT_TRUE(tool.waitForFinished(60000));
    const auto match = QRegularExpression(u"^Pages:\\s+(\\d+)"_s, QRegularExpression::MultilineOption)
                           .match(QString::fromUtf8(tool.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// Pages the report takes on A4 in its template's layout, as the PDF writer sees it.
int expectedPages(const ListReport &report)
{
    // A writer with an empty file name serves as a paint device with the report's paper,
    // orientation and margins; 600 dpi gives pageCount a fixed resolution to measure text at.
    QPdfWriter probe(QString{});
    probe.setPageLayout(report.layout().pageLayout());
    probe.setResolution(600);
    return report.pageCount(&probe);
}

class ListReportTest : public ::testing::Test
{
protected:
    // Each test's PDFs go here, and QTemporaryDir deletes the folder when the fixture is
    // destroyed.
    QTemporaryDir folder;
    QString path(const QString &name) const { return folder.filePath(name); }
};

TEST_F(ListReportTest, everyPageHasTheHeaderTitlesAndItsNumber)
{
    // Ninety rows, which the assertion below requires to take at least two pages.
    const ListRows rows(loans(90));
    const ListReport report({}, {loanColumns, &rows}, header);
    const QString pdf = path(u"loans.pdf"_s);
    QString error;
    ASSERT_TRUE(report.writePdf(pdf, &error)) << error.toStdString();

    const int pages = pdfPageCount(pdf);
    ASSERT_GE(pages, 2);
    // The file on disk and the report's own pagination must agree.
    EXPECT_EQ(pages, expectedPages(report));
    const QStringList text = pdfPages(pdf);
    ASSERT_EQ(text.size(), pages);

    QStringList codesSeen;
    for (int p = 0; p < pages; ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        // Each page is searched without white space, so spaced-out headings still match. The page
        // footer must read page p of the total, such as 第2页/共3页 for the second of three.
        const QString page = squeezed(text.at(p));
        for (const QString &expected : {header.corpName, header.title, header.condition,
                                        u"第%1页/共%2页"_s.arg(p + 1).arg(pages), u"制表日期:2024-02-01"_s})
            EXPECT_TRUE(page.contains(squeezed(expected))) << expected.toStdString();
        for (const GridColumn &column : loanColumns)
            EXPECT_TRUE(page.contains(column.title)) << column.title.toStdString();
        // Barcodes are gathered in page order. Comparing them with the row order below catches a
        // row that is lost, repeated or moved at a page break.
        for (const auto &match : QRegularExpression(u"B\\d{5}"_s).globalMatch(page))
            codesSeen << match.captured();
    }
    // Every row printed once, in order, across the page breaks.
    QStringList codes;
    // Column 0 is BarCode, so this lists the codes in row order.
    for (qsizetype r = 0; r < rows.count(); ++r)
        codes << rows.value(r, 0).toString();
    EXPECT_EQ(codesSeen, codes);
    // The record count must appear only on the last page, after the final row.
    EXPECT_TRUE(text.last().contains(u"共 %1 条记录"_s.arg(rows.count())));
    EXPECT_FALSE(text.first().contains(u"条记录"_s));
}

TEST_F(ListReportTest, totalsFollowTheLastRow)
{
    const ListRows rows(loans(90));
    // Sums the two summed columns by hand. For prices, i mod 9 runs through 0..8 ten times, adding
    // to 360, so 90 * 12.5 + 360 * 7.35 = 3771. For loan counts, 22 full cycles of 0..3 plus 0 and
    // 1 give 133.
    double price = 0;
    qint64 count = 0;
    for (qsizetype r = 0; r < rows.count(); ++r) {
        price += rows.value(r, 2).toDouble();
        count += rows.value(r, 3).toLongLong();
    }
    // In the Chinese locale 3771 becomes 3,771.00; the check guards that the sum is large enough
    // to carry a thousands separator.
    const QString priceText = QLocale(QLocale::Chinese, QLocale::China).toString(price, 'f', 2);
    ASSERT_TRUE(priceText.contains(u',')) << "the sum should show thousands";

    const ListReport report({}, {loanColumns, &rows}, header);
    // totals() has one entry per column in column order, empty for columns that are not summed.
    EXPECT_EQ(report.totals(), (QStringList{QString(), QString(), priceText, QString::number(count), QString()}));

    const QString pdf = path(u"totals.pdf"_s);
    ASSERT_TRUE(report.writePdf(pdf));
    const QStringList pages = pdfPages(pdf);
    ASSERT_GE(pages.size(), 2);
    // Takes the first line of the last page that holds the totals label 合计, or an empty string, on
    // which the checks below then fail.
    const QString lastLine = [&] {
        for (const QString &line : pages.last().split(u'\n'))
            if (line.contains(u"合计"_s))
                return line;
        return QString();
    }();
    EXPECT_TRUE(lastLine.contains(priceText)) << lastLine.toStdString();
    EXPECT_TRUE(lastLine.contains(QString::number(count))) << lastLine.toStdString();
    // No page before the last may hold a totals line, so the totals come once, after the final
    // row.
    for (qsizetype p = 0; p + 1 < pages.size(); ++p)
        EXPECT_FALSE(pages.at(p).contains(u"合计"_s));
}

TEST_F(ListReportTest, aTotalWiderThanItsColumnIsShownWhole)
{
    QList<GridColumn> narrow = loanColumns;
    // Narrows the Price column to 40 while the prices grow a millionfold, so the total is far
    // wider than its column.
    narrow[2].width = 40;
    QList<QVariantList> amounts = loans(3);
    double price = 0;
    for (QVariantList &row : amounts)
        price += (row[2] = row[2].toDouble() * 1e6).toDouble();
    const ListRows rows(amounts);
    const ListReport report({}, {narrow, &rows}, header);
    const QString pdf = path(u"narrow.pdf"_s);
    ASSERT_TRUE(report.writePdf(pdf));
    const QStringList pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages.first().contains(QLocale(QLocale::Chinese, QLocale::China).toString(price, 'f', 2)))
        << pages.first().toStdString();
}

// Columns take the room their content needs: a date, an ISBN, a code or a call number
// is printed whole however narrow its column is on the screen; a long title gives way.
TEST_F(ListReportTest, codesDatesAndIsbnsAreNeverCut)
{
    // The codes, dates and ISBNs get screen widths smaller than their text, while Name is given
    // 400.
    const QList<GridColumn> catalogue = {
        {u"Code"_s, u"书籍编号"_s, 40, ValueKind::Text, false},
        {u"Name"_s, u"中文名称"_s, 400, ValueKind::Text, false},
        {u"Scode"_s, u"索书号"_s, 30, ValueKind::Text, false},
        {u"BookIsbn"_s, u"ISBN号"_s, 40, ValueKind::Text, false},
        {u"RegDate"_s, u"登记日期"_s, 30, ValueKind::Date, false},
        {u"BookPrice"_s, u"书籍价格"_s, 30, ValueKind::Float, true},
    };
    const QString title = u"中华人民共和国图书馆事业发展史研究丛书之现代图书馆管理理论与实践（修订版）"_s;
    const ListRows rows({{u"T000001"_s, title, u"I247.57/123"_s, u"978-7-5321-1234-5"_s, QDate(2026, 11, 30), 45.5},
                         {u"T000002"_s, u"三体"_s, u"I247.5/9"_s, u"978-7-5366-9293-0"_s, QDate(2026, 1, 5), 23.0}});
    const ListReport report({}, {catalogue, &rows}, header);
    const QString pdf = path(u"catalogue.pdf"_s);
    ASSERT_TRUE(report.writePdf(pdf));
    const QStringList pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    for (const QString &whole :
         {u"T000001"_s, u"I247.57/123"_s, u"978-7-5321-1234-5"_s, u"2026-11-30"_s, u"书籍编号"_s, u"登记日期"_s})
        EXPECT_TRUE(pages.first().contains(whole)) << whole.toStdString() << "\n" << pages.first().toStdString();
    // The title is compared after squeezing, so a wrapped title would still be found; its absence
    // shows it was cut rather than wrapped.
    EXPECT_FALSE(squeezed(pages.first()).contains(title)) << "the long title is cut short";

    // Too wide for a portrait page: the window offers landscape; two short columns fit.
    QPdfWriter portrait(QString{});
    portrait.setPageLayout(report.layout().pageLayout());
    // Orientation is forced to portrait after copying the report's layout, so fitsAcross is asked
    // about a portrait page whatever the layout chose.
    portrait.setPageOrientation(QPageLayout::Portrait);
    EXPECT_FALSE(report.fitsAcross(&portrait));
    const ListRows few({{u"T1"_s, u"三体"_s}});
    // Only the first two columns, Code and Name, with one short row.
    const ListReport narrow({}, {catalogue.mid(0, 2), &few}, header);
    EXPECT_TRUE(narrow.fitsAcross(&portrait));
}

TEST_F(ListReportTest, emptyResultPrintsOnePageOfHeadings)
{
    // A ListRows holding no rows.
    const ListRows none({});
    const ListReport report({}, {loanColumns, &none}, header);
    const QString pdf = path(u"empty.pdf"_s);
    ASSERT_TRUE(report.writePdf(pdf));
    const QStringList pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    const QString page = squeezed(pages.first());
    // With no data the page still carries the header, a record count of zero, page one of one and
    // the column titles.
    for (const QString &expected :
         {header.corpName, header.title, header.condition, u"共0条记录"_s, u"第1页/共1页"_s, loanColumns.first().title})
        EXPECT_TRUE(page.contains(squeezed(expected))) << expected.toStdString();
    // The summed columns total zero: 0.00 for the Float column and 0 for the Integer one.
    EXPECT_EQ(report.totals(), (QStringList{QString(), QString(), u"0.00"_s, u"0"_s, QString()}));
}

TEST_F(ListReportTest, totalsLineNeedsRoomOnThePage)
{
    // The most rows that, with their totals line, still fill one page.
    int fit = 1;
    // Raises the row count until fit + 1 rows need a second page; there is no upper bound, so this
    // relies on the rows eventually overflowing. When the loop ran at least once, fit rows with
    // their totals were the last count to stay on one page.
    while (true) {
        const ListRows rows(loans(fit + 1));
        if (expectedPages(ListReport({}, {loanColumns, &rows}, header)) > 1)
            break;
        ++fit;
    }
    // These fit + 1 rows all stay on the first page; only the totals line is pushed over, as the
    // checks below confirm.
    const ListRows full(loans(fit + 1));
    const ListReport report({}, {loanColumns, &full}, header);
    const QString pdf = path(u"full.pdf"_s);
    ASSERT_TRUE(report.writePdf(pdf));
    const QStringList pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), 2);
    // The first page is all rows; the totals go over to the next, under its own titles.
    EXPECT_EQ(squeezed(pages.at(0)).count(QRegularExpression(u"B\\d{5}"_s)), fit + 1);
    // With fewer than 10000 rows every code starts with B0, so no row reached the second page.
    EXPECT_FALSE(pages.at(1).contains(u"B0"_s));
    EXPECT_TRUE(pages.at(1).contains(u"合计"_s));
    EXPECT_TRUE(pages.at(1).contains(u"借阅次数"_s));

    // Without a summed column the same rows fit on one page.
    QList<GridColumn> unsummed = loanColumns;
    for (GridColumn &column : unsummed)
        column.footerSum = false;
    // With footerSum off there is no totals line, so the same fit + 1 rows stay on one page.
    EXPECT_EQ(expectedPages(ListReport({}, {unsummed, &full}, header)), 1);
}

TEST_F(ListReportTest, printerDrawsOnlyTheChosenPages)
{
    const ListRows rows(loans(90));
    const ListReport report({}, {loanColumns, &rows}, header);
    // A QPrinter writing PDF, so that what it prints can be read back.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = path(u"printed.pdf"_s);
    printer.setOutputFileName(pdf);
    // The layout is applied before counting, so pageCount measures the same page the print will
    // use.
    report.applyPageLayout(&printer);
    const int pages = report.pageCount(&printer);
    ASSERT_GE(pages, 2);
    // Only page 2 is printed, yet its footer must still count against the full total.
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 2);
    ASSERT_TRUE(report.print(&printer));

    const QStringList text = pdfPages(pdf);
    ASSERT_EQ(text.size(), 1);
    EXPECT_TRUE(squeezed(text.first()).contains(u"第2页/共%1页"_s.arg(pages)));
    // B00001 is the first row and lies on page 1, so its absence shows page 1 was not drawn.
    EXPECT_FALSE(text.first().contains(u"B00001"_s));
}

TEST_F(ListReportTest, templateChoosesAndNamesTheColumns)
{
    // Listed in the template's order, renamed; a column the grid does not show is left out.
    const auto layout = ListTemplate::fromJson(R"({
        "title": "图书资料清单",
        "orientation": "landscape",
        "columns": [
            {"field": "name", "title": "书名", "width": 200},
            {"field": "Hidden", "title": "隐藏列"},
            {"field": "BarCode"},
            {"field": "LoanCount", "sum": false}
        ]
    })");
    ASSERT_TRUE(layout.has_value());
    const ListRows rows(loans(3));
    // Title and condition are empty and there is no date, so the template's title must take their
    // place.
    const ListReport report(*layout, {loanColumns, &rows}, {u"南山区图书馆"_s, QString(), QString(), QDate()});
    // The template leaves Price out and lists LoanCount with sum false, so no column is summed and
    // every totals entry is empty.
    EXPECT_TRUE(report.totals().join(QString()).isEmpty()); // nothing summed any more
    const QString pdf = path(u"chosen.pdf"_s);
    ASSERT_TRUE(report.writePdf(pdf));
    const QStringList pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    const QString page = pages.first();
    EXPECT_TRUE(page.contains(u"图书资料清单"_s)); // the template's title when the caller gives none
    EXPECT_FALSE(page.contains(u"隐藏列"_s));
    EXPECT_FALSE(page.contains(u"单价"_s));
    EXPECT_FALSE(page.contains(u"合计"_s));
    // Finds the heading line by the renamed title 书名, then checks that the titles come in the
    // template's order rather than the grid's. 条码号 is BarCode's grid title, kept because its
    // template entry gives none. The lower-case "name" still selects the grid's Name column, since
    // 书名 is expected on the page.
    const QString titles = [&] {
        for (const QString &line : page.split(u'\n'))
            if (line.contains(u"书名"_s))
                return line;
        return QString();
    }();
    EXPECT_LT(titles.indexOf(u"书名"_s), titles.indexOf(u"条码号"_s)) << titles.toStdString();
    EXPECT_LT(titles.indexOf(u"条码号"_s), titles.indexOf(u"借阅次数"_s)) << titles.toStdString();
}

TEST(ListTemplateTest, readsWhatItWrites)
{
    // Sets every kind of value a template carries, including a custom 241 by 280 mm paper, so the
    // JSON round trip covers each one.
    ListTemplate layout;
    layout.title = u"读者清单"_s;
    layout.orientation = QPageLayout::Landscape;
    layout.paper = QPageSize(QSizeF(241, 280), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    layout.margins = QMarginsF(10, 8, 10, 8);
    layout.bodyFont = {u"宋体"_s, 10.5, false};
    // One column with a width and an unset sum, one with no title, width 0 and sum true; the round
    // trip must keep unset and true apart.
    layout.columns = {{u"Code"_s, u"读者证号"_s, 90, std::nullopt}, {u"Fine"_s, QString(), 0, true}};

    QString error;
    const auto read = ListTemplate::fromJson(layout.toJson(), &error);
    ASSERT_TRUE(read.has_value()) << error.toStdString();
    EXPECT_EQ(read->title, layout.title);
    EXPECT_EQ(read->orientation, layout.orientation);
    // isEquivalentTo compares the page size itself, whatever name or id the read copy carries.
    EXPECT_TRUE(read->paper.isEquivalentTo(layout.paper));
    EXPECT_EQ(read->margins, layout.margins);
    EXPECT_EQ(read->bodyFont.family, layout.bodyFont.family);
    EXPECT_EQ(read->bodyFont.size, layout.bodyFont.size);
    // titleFont was never set, so this checks that its default survives the round trip.
    EXPECT_EQ(read->titleFont.bold, layout.titleFont.bold);
    ASSERT_EQ(read->columns.size(), 2);
    EXPECT_EQ(read->columns[0].title, u"读者证号"_s);
    EXPECT_EQ(read->columns[0].width, 90);
    EXPECT_FALSE(read->columns[0].sum.has_value());
    EXPECT_EQ(read->columns[1].sum, std::optional<bool>(true));

    // A face the machine lacks, asked for by its old name, is set in the Chinese serif face.
    EXPECT_EQ(read->bodyFont.font().families().value(0), u"Noto Serif CJK SC"_s);
}

TEST(ListTemplateTest, refusesWhatIsNotAListTemplate)
{
    // Each entry breaks a different rule. In order: not JSON, not an object, another kind, an
    // unknown paper name, a paper missing its height, an unknown orientation, a negative margin, a
    // non-numeric font size, a column without a field, and columns that are not an array.
    const char *const broken[] = {
        "not json",
        "[1, 2]",
        R"({"kind": "label"})",
        R"({"paper": "B99"})",
        R"({"paper": {"width": 241}})",
        R"({"orientation": "sideways"})",
        R"({"margins": {"left": -5}})",
        R"({"fonts": {"body": {"size": "big"}}})",
        R"({"columns": [{"title": "没有字段"}]})",
        R"({"columns": {"field": "Code"}})",
    };
    for (const char *json : broken) {
        QString error;
        EXPECT_FALSE(ListTemplate::fromJson(json, &error).has_value()) << json;
        // Every refusal must also explain itself through the error string.
        EXPECT_FALSE(error.isEmpty()) << json;
    }
    // An empty object is accepted and takes the defaults: no columns and A4 paper.
    const auto minimal = ListTemplate::fromJson("{}");
    ASSERT_TRUE(minimal.has_value());
    EXPECT_TRUE(minimal->columns.isEmpty());
    EXPECT_EQ(minimal->paper.id(), QPageSize::A4);

    QString error;
    // A missing file is refused, and the error names the file.
    EXPECT_FALSE(ListTemplate::load(u"/no/such/report/BookData.rmf"_s, &error).has_value());
    EXPECT_TRUE(error.contains(u"BookData.rmf"_s));
}

} // namespace
