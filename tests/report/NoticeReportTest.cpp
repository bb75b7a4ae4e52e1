/*
 * Checks NoticeReport, which prints one overdue notice per reader from a NoticeTemplate, and
 * writeOverdueNoticesPdf, which builds such notices from the database into a PDF. Notices are
 * built in memory by notice() and rendered with a delivered template found under resources/report
 * in the source tree. The result is read back as page text with pdfPages, usually squeezed of
 * white space. Other tests cover filledLine, which fills {Field} placeholders in header and footer
 * lines, lineValues, which supplies those fields, and the template's JSON form, loading and
 * fallback.
 */
#include "report/NoticeReport.h"
#include "CardFixtures.h"
#include "core/app/Parameters.h"
#include "core/catalogue/Collection.h"
#include "report/OverdueNoticesPdf.h"
#include "support/Printers.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tarvo;
using namespace tarvo::test;
using OverdueNotices::Item;
using OverdueNotices::Notice;
using tarvo::report::NoticeReport;
using tarvo::report::NoticeTemplate;

namespace {

// Every notice is printed as of this day; 2024 is a leap year, so dates counted back from it pass
// through 29 February.
const QDate kDay(2024, 3, 5);

NoticeTemplate deliveredNotice(const QString &name)
{
    // A failed load is a non-fatal test failure; a default template is returned so the caller
    // carries on and fails on content instead.
    QString error;
    const auto layout =
        NoticeTemplate::load(QDir(QStringLiteral(TARVO_SOURCE_DIR)).filePath(u"resources/report/"_s + name), &error);
    EXPECT_TRUE(layout.has_value()) << error.toStdString();
    return layout.value_or(NoticeTemplate());
}

AcctInfoRow library()
{
    AcctInfoRow row;
    row.CorpName = u"南山区图书馆"_s;
    row.Addr = u"深圳市南山区文心路1号"_s;
    row.Tel = u"0755-88886666"_s;
    return row;
}

// A reader's notice with copies B<first>.. each a week later than the one before,
// fined 0.10 a day.
Notice notice(const QString &code, const QString &name, int copies, int first = 1, const QString &phone = {})
{
    // Code, name, department and phone come first, then three values left empty and two zero
    // totals filled in below.
    Notice n{code, name, u"高一(1)班"_s, phone, {}, {}, {}, 0, 0};
    for (int i = 0; i < copies; ++i) {
        // Copy i is overdue 3 + 7i days: 3, 10, 17 and so on. It fell due that many days before
        // kDay and was borrowed 30 days before that. The first copy is therefore borrowed
        // 2024-02-01 and due 2024-03-02, the second borrowed 2024-01-25 and due 2024-02-24.
        const int days = 3 + 7 * i;
        n.items << Item{u"B%1"_s.arg(first + i, 5, 10, QChar(u'0')),
                        u"红楼梦"_s,
                        {},
                        {},
                        kDay.addDays(-30 - days),
                        kDay.addDays(-days),
                        days,
                        days * 0.1};
        n.totalDays += days;
    }
    // The total fine is taken from the summed days, not from the item fines: two copies give 13
    // days and 1.30.
    n.totalFine = n.totalDays * 0.1;
    return n;
}

class NoticeReportTest : public ::testing::Test
{
protected:
    // The text of each page as poppler lays it out.
    QStringList laidOut(const OverdueNotices::Notices &notices, const Collection &collection = Collection::books())
    {
        // Each call reuses the same file name in the fixture's folder.
        const QString pdf = m_folder.filePath(u"notices.pdf"_s);
        // Books use OverdueNotice.rmf; any other collection uses OverdueNotice1.rmf, whose columns
        // include the issue fields.
        const NoticeReport report(
            deliveredNotice(collection.isBooks() ? u"OverdueNotice.rmf"_s : u"OverdueNotice1.rmf"_s), notices,
            library(), collection);
        QString error;
        EXPECT_TRUE(report.writePdf(pdf, &error)) << error.toStdString();
        return pdfPages(pdf);
    }
    // The same without white space.
    QStringList pages(const OverdueNotices::Notices &notices)
    {
        QStringList result;
        for (const QString &page : laidOut(notices))
            result << squeezed(page);
        return result;
    }

    QTemporaryDir m_folder;
};

TEST_F(NoticeReportTest, EachReaderOnAPageOfItsOwn)
{
    // The notices' date, whether fines are charged, then the readers. The second reader's copy is
    // numbered from 3, so no barcode is shared between the two pages.
    const QStringList printed =
        pages({kDay, true, {notice(u"R1"_s, u"张三"_s, 2, 1, u"13800000001"_s), notice(u"R2"_s, u"李四"_s, 1, 3)}});
    ASSERT_EQ(printed.size(), 2);
    for (const QString &page : printed) {
        EXPECT_TRUE(page.contains(u"南山区图书馆"_s) && page.contains(u"催还通知单"_s)) << page.toStdString();
        EXPECT_TRUE(page.contains(u"地址：深圳市南山区文心路1号"_s) && page.contains(u"电话：0755-88886666"_s));
    }
    const QString &first = printed.at(0), &second = printed.at(1);
    EXPECT_TRUE(first.contains(u"读者编号：R1"_s) && first.contains(u"张三"_s)) << first.toStdString();
    EXPECT_FALSE(first.contains(u"李四"_s));
    EXPECT_TRUE(first.contains(u"B00001"_s) && first.contains(u"B00002"_s) && !first.contains(u"B00003"_s));
    EXPECT_TRUE(first.contains(u"联系电话：13800000001"_s));
    // Days 3 and 10 at 0.10: 0.30 and 1.00, 1.30 together.
    EXPECT_TRUE(first.contains(u"2024-02-24"_s)); // due ten days before
    EXPECT_TRUE(first.contains(u"逾期罚款合计1.30元"_s)) << first.toStdString();
    EXPECT_TRUE(first.contains(u"以上共2册"_s));
    EXPECT_TRUE(second.contains(u"李四"_s) && second.contains(u"B00003"_s) && !second.contains(u"张三"_s));
    // No telephone given: the line about it is left out.
    EXPECT_FALSE(second.contains(u"联系电话"_s)) << second.toStdString();
}

TEST_F(NoticeReportTest, TheSignatureStandsFlushRight)
{
    // The text is kept unsqueezed here because leading spaces are what show the alignment.
    const QString page = laidOut({kDay, true, {notice(u"R1"_s, u"张三"_s, 1)}}).value(0);
    const QStringList lines = page.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2);
    // The library's name and the date close the notice at the right; the rest begins at the left.
    EXPECT_TRUE(QRegularExpression(u"^\\s{30,}2024-03-05\\s*$"_s).match(lines.last()).hasMatch()) << page.toStdString();
    EXPECT_TRUE(QRegularExpression(u"^\\s{30,}南山区图书馆\\s*$"_s).match(lines.at(lines.size() - 2)).hasMatch());
    const auto count =
        std::find_if(lines.begin(), lines.end(), [](const QString &l) { return l.contains(u"以上共"_s); });
    ASSERT_NE(count, lines.end());
    EXPECT_TRUE(QRegularExpression(u"^\\s{0,3}以上共"_s).match(*count).hasMatch()) << count->toStdString();
}

TEST_F(NoticeReportTest, MagazinesShowTheirIssueAndEveryDateAndTitleWhole)
{
    Notice n = notice(u"R1"_s, u"张三"_s, 2);
    // Only the first item gets a year and issue; the second keeps them empty.
    n.items[0].Orderyear = u"2024"_s;
    n.items[0].PeriodNo = u"12"_s;
    const QString page = squeezed(laidOut({kDay, true, {n}}, Collection::magazines()).value(0));
    for (const QString &whole : {u"年份"_s, u"期号"_s, u"2024-02-01"_s, u"2024-03-02"_s, u"2024-01-25"_s,
                                 u"2024-02-24"_s, u"逾期天数"_s, u"罚款(元)"_s})
        EXPECT_TRUE(page.contains(whole)) << whole.toStdString() << "\n" << page.toStdString();
    // Squeezed, the first row reads barcode, title, year and issue with nothing between them, so
    // those columns follow one another in that order.
    EXPECT_TRUE(page.contains(u"B00001红楼梦202412"_s)) << page.toStdString();
}

TEST_F(NoticeReportTest, ALongNoticeRunsOnWithoutLosingACopy)
{
    // Seventy copies run the first reader's notice over several pages; the second reader's single
    // copy is B00071.
    const QStringList printed =
        pages({kDay, true, {notice(u"R1"_s, u"张三"_s, 70), notice(u"R2"_s, u"李四"_s, 1, 71)}});
    ASSERT_GE(printed.size(), 3);
    const QString all = printed.join(QString());
    // Each barcode must appear exactly once across all pages, neither dropped nor repeated at a
    // page break.
    for (int i = 1; i <= 71; ++i)
        EXPECT_EQ(all.count(u"B%1"_s.arg(i, 5, 10, QChar(u'0'))), 1) << i;
    EXPECT_TRUE(printed.at(1).contains(u"催还通知单（续）"_s));
    // The closing lines once, at the end of the reader's notice.
    EXPECT_EQ(all.count(u"以上共70册"_s), 1);
    // The second-to-last page, because the last one belongs to the second reader.
    EXPECT_TRUE(printed.at(printed.size() - 2).contains(u"以上共70册"_s));
    EXPECT_TRUE(printed.last().contains(u"李四"_s) && !printed.last().contains(u"张三"_s));
}

TEST_F(NoticeReportTest, ALibraryWithoutFinesSaysNothingOfThem)
{
    // Fines are not charged here, though the items still carry fine amounts.
    const QStringList printed = pages({kDay, false, {notice(u"R1"_s, u"张三"_s, 2)}});
    ASSERT_EQ(printed.size(), 1);
    EXPECT_FALSE(printed.first().contains(u"罚款合计"_s)) << printed.first().toStdString();
    EXPECT_FALSE(printed.first().contains(u"0.30"_s));
    EXPECT_TRUE(printed.first().contains(u"合计13"_s)); // the days still add up
}

TEST(NoticeLineTest, FieldsFilledAndEmptyLinesLeftOut)
{
    // The keys are lower case, and the cases below show placeholders match them whatever their
    // case. tel and addr are present but empty.
    const QHash<QString, QString> values{{u"rname"_s, u"张三"_s}, {u"tel"_s, QString()}, {u"addr"_s, QString()}};
    const struct
    {
        QString line;
        std::optional<QString> filled;
    } cases[] = {
        {u"姓名：{RName}"_s, u"姓名：张三"_s},
        {u"姓名：{rname}，{RName}"_s, u"姓名：张三，张三"_s},
        {u"电话：{Tel}"_s, std::nullopt},
        {u"地址：{Addr}  电话：{Tel}"_s, std::nullopt},
        {u"{RName}  电话：{Tel}"_s, u"张三  电话："_s},
        {u"请尽快归还"_s, u"请尽快归还"_s},
        {QString(), QString()},
        {u"{Unknown} 与 {RName"_s, u"{Unknown} 与 {RName"_s},
    };
    // A line whose placeholders are all empty comes back as nullopt so the caller can drop it. A
    // line with at least one filled placeholder keeps the empty ones as blanks. Lines without
    // placeholders, the empty line included, come back unchanged, and so do unknown names and an
    // unclosed brace.
    for (const auto &c : cases)
        EXPECT_EQ(NoticeReport::filledLine(c.line, values), c.filled) << c.line.toStdString();
}

TEST(NoticeLineTest, TheReadersNumbersOnceEachAndFinesOnlyWhereCharged)
{
    // The phone and the night number are the same apart from the spaces around the night number;
    // only one of them may appear in Phones.
    Notice n = notice(u"R1"_s, u"张三"_s, 2, 1, u"0755-1"_s);
    n.HandTel = u"139"_s;
    n.TelNight = u" 0755-1 "_s;
    // Looks up one field among the name and value pairs lineValues returns. (none) marks a field
    // that was not produced at all, as opposed to one that is empty.
    const auto valueOf = [&](bool charged, const QString &field) {
        for (const auto &[name, value] : NoticeReport::lineValues(library(), kDay, u"期刊"_s, charged, n))
            if (name == field)
                return value;
        return u"(none)"_s;
    };
    // The hand phone comes first, then the other number once, joined with 、.
    EXPECT_EQ(valueOf(true, u"Phones"_s), u"139、0755-1"_s);
    EXPECT_EQ(valueOf(true, u"TotalFine"_s), u"1.30"_s);
    // Without charging, TotalFine is present but empty, so filledLine drops a line made only of
    // fine placeholders.
    EXPECT_EQ(valueOf(false, u"TotalFine"_s), QString());
    EXPECT_EQ(valueOf(true, u"Count"_s), u"2"_s);
    EXPECT_EQ(valueOf(true, u"Date"_s), u"2024-03-05"_s);
    EXPECT_EQ(valueOf(true, u"ItemWord"_s), u"期刊"_s);
}

TEST(NoticeTemplateTest, KeepsItsLinesAndIsToldFromOtherTemplates)
{
    // OverdueNotice1.rmf is the non-book template, and its columns must name the issue and the
    // fine.
    NoticeTemplate t = deliveredNotice(u"OverdueNotice1.rmf"_s);
    EXPECT_EQ(t.layout.title, u"催还通知单"_s);
    QStringList fields;
    for (const report::ListTemplate::Column &c : t.layout.columns)
        fields << c.field;
    EXPECT_TRUE(fields.contains(u"PeriodNo"_s) && fields.contains(u"Fine"_s));
    EXPECT_FALSE(deliveredNotice(u"OverdueNotice.rmf"_s).layout.columns.isEmpty());

    // An empty line among the header lines must survive the round trip as a line of its own.
    t.header = QStringList{u"读者：{RName}"_s, QString()};
    t.footer = QStringList{u"电话：{Tel}"_s};
    const auto back = NoticeTemplate::fromJson(t.toJson());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->header, t.header);
    EXPECT_EQ(back->footer, t.footer);
    EXPECT_EQ(back->layout.columns.size(), t.layout.columns.size());

    // Each bad template must be refused with exactly the given message.
    const struct
    {
        QByteArray json;
        QString reason;
    } refused[] = {
        {R"({"kind": "list"})", u"不是通知单模板"_s},
        {R"({"kind": "notice", "header": "读者"})", u"“header”应为文字行的清单"_s},
        {R"({"kind": "notice", "footer": ["a", 3]})", u"“footer”的每一行都应为文字"_s},
    };
    for (const auto &r : refused) {
        QString error;
        EXPECT_FALSE(NoticeTemplate::fromJson(r.json, &error).has_value());
        EXPECT_EQ(error, r.reason);
    }
}

TEST(NoticeTemplateTest, AMissingFileGivesTheDeliveredTemplate)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"OverdueNotice1.rmf"_s);
    QString error;
    // The path names no file yet, so the delivered template of that name comes back, with the same
    // JSON as the copy in the source tree.
    const auto delivered = NoticeTemplate::loadOrDelivered(path, &error);
    ASSERT_TRUE(delivered.has_value()) << error.toStdString();
    EXPECT_EQ(delivered->toJson(), deliveredNotice(u"OverdueNotice1.rmf"_s).toJson());
    // The library's own, once there, is what is read.
    NoticeTemplate own = *delivered;
    own.layout.title = u"图书催还单"_s;
    // Once a template is saved at that path, that file is read instead of the delivered one.
    ASSERT_TRUE(own.save(path));
    EXPECT_EQ(NoticeTemplate::loadOrDelivered(path)->layout.title, u"图书催还单"_s);
}

class NoticePdfTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Fines are switched on at 0.5 a day.
        AcctInfoRow row = Parameters::loadOrCreate(db());
        row.CorpName = u"南山区图书馆"_s;
        row.IfFine = true;
        row.PerFine = 0.5;
        Parameters::save(db(), row);
        // Two readers share one department and a third is in another; each gets one loan below.
        db().exec(u"insert into ReaderInfo (Code, Name, Department) values ('R1', '张三', '高一(1)班'),"
                  " ('R2', '李四', '高一(1)班'), ('R3', '王五', '高一(2)班')"_s);
        db().exec(u"insert into BookInfo (Code, Name) values ('B1', '红楼梦'), ('B2', '水浒传'), ('B3', '西游记')"_s);
        const char *loans[][2] = {{"B1", "R1"}, {"B2", "R2"}, {"B3", "R3"}};
        // Each loan was made 40 days before kDay and fell due 4 days before it, so on kDay it is 4
        // days overdue: 2.00 at 0.5 a day.
        for (const auto &loan : loans)
            db().exec(
                u"insert into BorrowInfo (Code, Rcode, State, BorrowDate, ReturnDate) values (?, ?, '未还', ?, ?)"_s,
                {QString::fromLatin1(loan[0]), QString::fromLatin1(loan[1]), kDay.addDays(-40), kDay.addDays(-4)});
    }

    QTemporaryDir m_out;
};

TEST_F(NoticePdfTest, ADepartmentsNoticesToAFile)
{
    const QString pdf = m_out.filePath(u"dept.pdf"_s);
    QString error;
    int readers = -1;
    // Only that department's readers are printed; readers receives the number of notices written,
    // here 2 of the 3.
    ASSERT_TRUE(report::writeOverdueNoticesPdf(db(), Collection::books(), kDay, u"高一(1)班"_s, QString(), pdf, &error,
                                               &readers))
        << error.toStdString();
    EXPECT_EQ(readers, 2);
    const QStringList printed = pdfPages(pdf);
    ASSERT_EQ(printed.size(), 2);
    // 李四 (li) before 张三 (zhang).
    EXPECT_TRUE(squeezed(printed.at(0)).contains(u"李四"_s));
    EXPECT_TRUE(squeezed(printed.at(1)).contains(u"张三"_s));
    EXPECT_TRUE(squeezed(printed.at(1)).contains(u"逾期罚款合计2.00元"_s)) << printed.at(1).toStdString();
    EXPECT_FALSE(squeezed(printed.join(QString())).contains(u"王五"_s));
}

TEST_F(NoticePdfTest, NobodyOverdueWritesNothingAndABrokenTemplateIsSaid)
{
    const QString pdf = m_out.filePath(u"none.pdf"_s);
    QString error;
    int readers = -1;
    // Four days earlier is the due date itself, so no loan is overdue; readers is 0 and no file is
    // created.
    EXPECT_TRUE(report::writeOverdueNoticesPdf(db(), Collection::books(), kDay.addDays(-4), QString(), QString(), pdf,
                                               &error, &readers));
    EXPECT_EQ(readers, 0);
    EXPECT_FALSE(QFile::exists(pdf));
    // There are no magazine loans, so the magazine collection yields no readers either.
    EXPECT_TRUE(report::writeOverdueNoticesPdf(db(), Collection::magazines(), kDay, QString(), QString(), pdf, &error,
                                               &readers));
    EXPECT_EQ(readers, 0);

    const QString broken = m_out.filePath(u"broken.rmf"_s);
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The template's columns value is a number instead of a list; loading must fail with that
    // reason and leave no PDF behind.
    file.write("{\"kind\": \"notice\", \"columns\": 5}");
    file.close();
    EXPECT_FALSE(
        report::writeOverdueNoticesPdf(db(), Collection::books(), kDay, QString(), broken, pdf, &error, &readers));
    EXPECT_TRUE(error.contains(u"“columns”应为列的清单"_s)) << error.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
}

} // namespace
