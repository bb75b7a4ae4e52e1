/*
 * Runs each test once for books and once for magazines, checking what OverdueNotices::read returns
 * for the fixed day kDay. SetUp puts the same four item codes into both collections and turns
 * fines on; reader() and loan() then add rows. Each loan's borrow date is 30 days before its due
 * date, which is stored in ReturnDate. summary() flattens the notices into one text line per
 * reader so that order, days and filtering compare as plain strings.
 */
#include "core/queries/OverdueNotices.h"
#include "core/app/Parameters.h"
#include "core/catalogue/Collection.h"
#include "core/db/Database.h"
#include "support/Printers.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tarvo;

namespace {

// The day passed to read as today; every due date in the tests is an offset from it.
const QDate kDay(2024, 3, 5);

class OverdueNoticesTest : public test::DatabaseTest, public ::testing::WithParamInterface<const Collection *>
{
protected:
    const Collection &collection() const { return *GetParam(); }
    const Collection &otherCollection() const
    {
        return collection().isBooks() ? Collection::magazines() : Collection::books();
    }

    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        // Both collections hold the same codes, so a loan placed in the other collection refers to
        // an existing item and is left out only because of its collection.
        for (const Collection *c : {&Collection::books(), &Collection::magazines()})
            db().exec(
                u"insert into "_s + c->items +
                u" (Code, Name) values ('B1', '红楼梦'), ('B2', '水浒传'), ('B3', '西游记'), ('B4', '三国演义')"_s);
        charge(true);
    }

    // Books are fined 0.10 a day, magazines 0.25.
    void charge(bool finesOn)
    {
        // Loads the single parameters row, creating it if absent, and changes only the fine switch
        // and both daily rates before saving it back.
        AcctInfoRow row = Parameters::loadOrCreate(db());
        row.IfFine = finesOn;
        row.PerFine = 0.1;
        row.PerFine1 = 0.25;
        Parameters::save(db(), row);
    }
    // Must match the rates set in charge for the expected fines to hold.
    double perDay() const { return collection().isBooks() ? 0.1 : 0.25; }

    void reader(const QString &code, const QString &name, const QString &department = {})
    {
        db().exec(
            u"insert into ReaderInfo (Code, Name, Department, TelDay, HandTel) values (?, ?, ?, '0755-1', '139')"_s,
            {code, name, department});
    }
    void loan(const QString &copy, const QString &readerCode, const QDate &due, const QString &state = u"未还"_s,
              const Collection *in = nullptr)
    {
        // A null collection means the one under test; the borrow date is derived from the due
        // date, so BorrowDate checks below expect due minus 30.
        db().exec(u"insert into "_s + (in ? in : &collection())->loans +
                      u" (Code, Rcode, State, BorrowDate, ReturnDate) values (?, ?, ?, ?, ?)"_s,
                  {copy, readerCode, state, due.addDays(-30), due});
    }

    OverdueNotices::Notices read(const OverdueNotices::Filter &filter = {})
    {
        return OverdueNotices::read(db(), collection(), kDay, filter);
    }
    // "reader: copy/days copy/days" for every notice, in order.
    QStringList summary(const OverdueNotices::Filter &filter = {})
    {
        QStringList out;
        for (const OverdueNotices::Notice &n : read(filter).readers) {
            QString line = n.Rcode + u':';
            for (const OverdueNotices::Item &item : n.items)
                line += u' ' + item.Code + u'/' + QString::number(item.Days);
            out << line;
        }
        return out;
    }
};

TEST_P(OverdueNoticesTest, DueOnTheDayIsNotOverdueTheDayBeforeIsOneDay)
{
    reader(u"R1"_s, u"张三"_s);
    loan(u"B1"_s, u"R1"_s, kDay);
    loan(u"B2"_s, u"R1"_s, kDay.addDays(-1));
    loan(u"B3"_s, u"R1"_s, kDay.addDays(-14));
    // Due on kDay gives 0 days and is omitted; items come longest overdue first, so B3 at 14 days
    // precedes B2 at 1.
    EXPECT_EQ(summary(), QStringList{u"R1: B3/14 B2/1"_s});
    // A day later the loan due on kDay is one day late too.
    EXPECT_EQ(OverdueNotices::read(db(), collection(), kDay.addDays(1)).readers.first().items.size(), 3);
}

TEST_P(OverdueNoticesTest, ReturnedAndReservedLoansAndTheOtherCollectionAreNeverListed)
{
    reader(u"R1"_s, u"张三"_s);
    reader(u"R2"_s, u"李四"_s);
    loan(u"B1"_s, u"R1"_s, kDay.addDays(-40), u"已还"_s);
    loan(u"B2"_s, u"R1"_s, kDay.addDays(-40), u"预约"_s);
    loan(u"B3"_s, u"R2"_s, kDay.addDays(-40), u"未还"_s, &otherCollection());
    EXPECT_TRUE(summary().isEmpty());
    // Only this loan, in the tested collection and not returned or reserved, makes R2 appear.
    loan(u"B4"_s, u"R2"_s, kDay.addDays(-3));
    EXPECT_EQ(summary(), QStringList{u"R2: B4/3"_s});
}

TEST_P(OverdueNoticesTest, DaysAndFinesAtTheCollectionsDailyRate)
{
    reader(u"R1"_s, u"张三"_s, u"高一(1)班"_s);
    loan(u"B1"_s, u"R1"_s, kDay.addDays(-3));
    loan(u"B2"_s, u"R1"_s, kDay.addDays(-10));
    const OverdueNotices::Notices notices = read();
    EXPECT_TRUE(notices.finesCharged);
    EXPECT_EQ(notices.date, kDay);
    ASSERT_EQ(notices.readers.size(), 1);
    const OverdueNotices::Notice &n = notices.readers.first();
    EXPECT_EQ(n.RName, u"张三"_s);
    EXPECT_EQ(n.Department, u"高一(1)班"_s);
    EXPECT_EQ(n.TelDay, u"0755-1"_s);
    EXPECT_EQ(n.HandTel, u"139"_s);
    ASSERT_EQ(n.items.size(), 2);
    const OverdueNotices::Item &first = n.items.first();
    EXPECT_EQ(first.Code, u"B2"_s);
    EXPECT_EQ(first.Name, u"水浒传"_s);
    EXPECT_EQ(first.ReturnDate, kDay.addDays(-10));
    EXPECT_EQ(first.BorrowDate, kDay.addDays(-40));
    EXPECT_EQ(first.Days, 10);
    // Ten days at the daily rate: 1.0 for books, 2.5 for magazines; the total over 13 days is 1.3
    // or 3.25.
    EXPECT_DOUBLE_EQ(first.Fine, 10 * perDay());
    EXPECT_DOUBLE_EQ(n.items.last().Fine, 3 * perDay());
    EXPECT_EQ(n.totalDays, 13);
    EXPECT_DOUBLE_EQ(n.totalFine, 13 * perDay());

    // With fines off, days are still counted but every fine and total is zero.
    charge(false);
    const OverdueNotices::Notices free = read();
    EXPECT_FALSE(free.finesCharged);
    EXPECT_EQ(free.readers.first().items.first().Days, 10);
    EXPECT_EQ(free.readers.first().items.first().Fine, 0);
    EXPECT_EQ(free.readers.first().totalFine, 0);
}

TEST_P(OverdueNoticesTest, MagazinesCarryTheirIssue)
{
    // MagzInfo has rows in both runs; the books run shows the issue fields of a book loan stay
    // empty.
    db().exec(u"update MagzInfo set Orderyear = '2024', PeriodNo = '3' where Code = 'B1'"_s);
    reader(u"R1"_s, u"张三"_s);
    loan(u"B1"_s, u"R1"_s, kDay.addDays(-2));
    const OverdueNotices::Item item = read().readers.first().items.first();
    EXPECT_EQ(item.Orderyear, collection().isBooks() ? QString() : u"2024"_s);
    EXPECT_EQ(item.PeriodNo, collection().isBooks() ? QString() : u"3"_s);
}

TEST_P(OverdueNoticesTest, ReadersByDepartmentThenNameInPinyinOrder)
{
    reader(u"R1"_s, u"张三"_s, u"高一(1)班"_s);
    reader(u"R2"_s, u"李四"_s, u"高一(1)班"_s);
    reader(u"R3"_s, u"王五"_s, u"初二(3)班"_s);
    reader(u"R4"_s, u"阿明"_s, u"高一(1)班"_s);
    reader(u"R5"_s, u"赵六"_s);
    // A loan whose reader is no longer on file is still listed, with no department.
    const QString readers[] = {u"R1"_s, u"R2"_s, u"R3"_s, u"R4"_s, u"R5"_s, u"R9"_s};
    // Copy codes C0 to C5 have no item rows, and R9 has no reader row, yet every loan still yields
    // a notice.
    for (int n = 0; n < 6; ++n)
        loan(u"C%1"_s.arg(n), readers[n], kDay.addDays(-1 - n));
    QStringList order;
    for (const OverdueNotices::Notice &notice : read().readers)
        order << notice.Department + u'/' + notice.RName + u'/' + notice.Rcode;
    // An empty department sorts first; within 高一(1)班 the names go by pinyin, a (阿明), then li (李四),
    // then zhang (张三), and chu (初二) precedes gao (高一).
    EXPECT_EQ(order, (QStringList{u"//R9"_s, u"/赵六/R5"_s, u"初二(3)班/王五/R3"_s, u"高一(1)班/阿明/R4"_s,
                                  u"高一(1)班/李四/R2"_s, u"高一(1)班/张三/R1"_s}));
}

TEST_P(OverdueNoticesTest, DepartmentMatchesExactlyAndOneReaderAlone)
{
    reader(u"R1"_s, u"张三"_s, u"高一(1)班"_s);
    reader(u"R2"_s, u"李四"_s, u"高一(10)班"_s);
    reader(u"R3"_s, u"王五"_s, u"高一"_s);
    reader(u"R4"_s, u"赵六"_s, u"高一%"_s);
    loan(u"B1"_s, u"R1"_s, kDay.addDays(-1));
    loan(u"B2"_s, u"R2"_s, kDay.addDays(-1));
    loan(u"B3"_s, u"R3"_s, kDay.addDays(-1));
    loan(u"B4"_s, u"R4"_s, kDay.addDays(-1));
    const struct
    {
        OverdueNotices::Filter filter;
        QStringList readers;
    } cases[] = {
        {{u"高一(1)班"_s, {}}, {u"R1: B1/1"_s}}, {{u"高一"_s, {}}, {u"R3: B3/1"_s}},
        {{u"高一%"_s, {}}, {u"R4: B4/1"_s}},     {{u"高二"_s, {}}, {}},
        {{{}, u"R2"_s}, {u"R2: B2/1"_s}},        {{{}, u"r2"_s}, {u"R2: B2/1"_s}},
        {{u"高一(1)班"_s, u"R2"_s}, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(summary(c.filter), c.readers)
            << c.filter.department.toStdString() << " " << c.filter.reader.toStdString();
}

TEST_P(OverdueNoticesTest, ALoanIsListedOnceWhenTwoReaderRowsShareItsNumber)
{
    reader(u"R1"_s, u"张三"_s, u"高一(1)班"_s);
    // The same reader code twice must not double the notice or its items.
    reader(u"R1"_s, u"张三"_s, u"高一(1)班"_s);
    loan(u"B1"_s, u"R1"_s, kDay.addDays(-2));
    EXPECT_EQ(summary(), QStringList{u"R1: B1/2"_s});
}

// Names each instance Books or Magazines from the collection parameter.
INSTANTIATE_TEST_SUITE_P(Loans, OverdueNoticesTest, ::testing::Values(&Collection::books(), &Collection::magazines()),
                         [](const auto &info) { return info.param->isBooks() ? "Books" : "Magazines"; });

} // namespace
