/*
 * Tests the desk that loads a reader by card code, lists that reader's unpaid fines on returned
 * loans, selects one, optionally lowers it by a deduction in days, and collects it into a running
 * total. The parameterized fixture seeds two readers and two items, then writes loan rows straight
 * into the collection's loan table. Each test then checks the desk's list, selection, total and
 * prompts, and the IsPay and ExceedFund values written back. The main suite runs once for books
 * and once for magazines. A second suite checks deduction limits, and a last test checks amount
 * formatting.
 */
#include "core/catalogue/Collection.h"
#include "core/circulation/FineDesk.h"
#include "core/app/AppState.h"
#include "core/db/Database.h"
#include "support/ScriptedPrompt.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tarvo;

namespace {

// The same rules over the book and the magazine loan table.
class FineDeskTest : public test::DatabaseTest, public ::testing::WithParamInterface<const Collection *>
{
protected:
    const Collection &collection() const { return *GetParam(); }

    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        // Both daily rates are 0.10, so the fund each test writes matches days times the rate,
        // e.g. 4 days gives 0.40.
        params.PerFine = 0.10;
        params.PerFine1 = 0.10;
        db().exec(u"insert into ReaderInfo (Code, Name, Sax, SortCode) values ('R1', '张三', '男', '学生'),"
                  " ('R2', '李四', '女', '教师')"_s);
        db().exec(u"insert into "_s + itemTable() + u" (Code, Name) values ('B1', '红楼梦'), ('B2', '水浒传')"_s);
    }

    QString loanTable() const { return collection().loans; }
    QString itemTable() const { return collection().items; }

    // Inserts one loan with fixed borrow and return dates and returns its new Id. The state
    // defaults to returned, so passing another state makes a row that is not a returned loan.
    qint64 returned(const QString &copy, const QString &reader, double days, double fund, bool paid = false,
                    const QString &state = u"已还"_s)
    {
        return db().insertReturningId(u"insert into "_s + loanTable() +
                                          u" (Code, Rcode, State, BorrowDate, ReturnDate, ExceedDay, ExceedFund,"
                                          " IsPay) values (?, ?, ?, ?, ?, ?, ?, ?)"_s,
                                      {copy, reader, state, QDate(2024, 2, 1), QDate(2024, 3, 5), days, fund, paid});
    }
    // Reads back what collect wrote for one loan, so a test can compare it with the amount
    // actually taken.
    std::pair<bool, double> stored(qint64 id)
    {
        ResultSet rs = db().query(u"select IsPay, ExceedFund from "_s + loanTable() + u" where Id = ?"_s, {id});
        return {rs.boolean(u"IsPay"), rs.money(u"ExceedFund")};
    }
    // Walks the desk's current fine result set and gathers item codes in listing order.
    QStringList listed(const FineDesk &desk)
    {
        QStringList out;
        ResultSet rs = desk.fines();
        for (rs.first(); !rs.eof(); rs.next())
            out << rs.text(u"Code");
        return out;
    }

    SysParams params;
    test::ScriptedPrompt prompt;
};

TEST_P(FineDeskTest, DeductionIsWaivedAndTheRestCollectedAndTotalled)
{
    const qint64 first = returned(u"B1"_s, u"R1"_s, 4, 0.40);
    const qint64 second = returned(u"B2"_s, u"R1"_s, 2, 0.20);
    FineDesk desk(db(), prompt, params, collection());
    // The padded card code must still find R1.
    ASSERT_TRUE(desk.loadReader(u" R1 "_s));
    ASSERT_EQ(listed(desk), (QStringList{u"B1"_s, u"B2"_s}));

    ASSERT_TRUE(desk.select(0));
    EXPECT_EQ(desk.selection()->Id, first);
    EXPECT_DOUBLE_EQ(desk.selection()->ExceedFund, 0.40);
    ASSERT_TRUE(desk.applyDeduction(1));
    EXPECT_DOUBLE_EQ(desk.selection()->MinFund, 0.10);
    EXPECT_DOUBLE_EQ(desk.selection()->RealFund, 0.30);
    EXPECT_EQ(desk.collect(), FineDesk::CollectResult::Collected);
    EXPECT_EQ(prompt.texts(), QStringList{u"罚款成功!"_s});
    EXPECT_EQ(stored(first), std::pair(true, 0.30));
    EXPECT_DOUBLE_EQ(*desk.total(), 0.30);
    // Collecting clears the selection and drops the paid fine from the list, so B2 moves to index
    // 0 for the next select.
    EXPECT_FALSE(desk.selection());
    EXPECT_EQ(listed(desk), QStringList{u"B2"_s});

    ASSERT_TRUE(desk.select(0));
    EXPECT_EQ(desk.collect(), FineDesk::CollectResult::Collected);
    EXPECT_EQ(stored(second), std::pair(true, 0.20));
    EXPECT_DOUBLE_EQ(*desk.total(), 0.50);

    // Another reader starts another total.
    ASSERT_TRUE(desk.loadReader(u"R2"_s));
    EXPECT_FALSE(desk.total());
}

// The stored 0.40 is not used. With the rate raised to 0.25, the selected amount is recomputed as
// 4 × 0.25 = 1.00.
TEST_P(FineDeskTest, AmountDueFollowsTodaysDailyFine)
{
    returned(u"B1"_s, u"R1"_s, 4, 0.40);
    params.PerFine = params.PerFine1 = 0.25;
    FineDesk desk(db(), prompt, params, collection());
    ASSERT_TRUE(desk.loadReader(u"R1"_s));
    ASSERT_TRUE(desk.select(0));
    EXPECT_DOUBLE_EQ(desk.selection()->ExceedFund, 1.00);
}

TEST_P(FineDeskTest, ListsOnlyTheReadersUnpaidFines)
{
    returned(u"B1"_s, u"R1"_s, 4, 0.40);
    returned(u"B2"_s, u"R1"_s, 3, 0.30, true);             // paid
    returned(u"B2"_s, u"R1"_s, 3, 0);                      // returned while fines were off
    returned(u"B2"_s, u"R2"_s, 3, 0.30);                   // another reader's
    // Among R1's own rows, only the first is returned, unpaid and carries a nonzero fund, so it
    // alone must be listed.
    returned(u"B2"_s, u"R1"_s, 0, 0.30, false, u"预约"_s); // not a returned loan
    FineDesk desk(db(), prompt, params, collection());
    ASSERT_TRUE(desk.loadReader(u"R1"_s));
    EXPECT_EQ(listed(desk), QStringList{u"B1"_s});
}

// Expects exactly three prompts, in order: collect with no reader, the unknown R9, then collect
// with a reader but no fine. The failed select(0) on an empty list adds none.
TEST_P(FineDeskTest, UnknownReaderAndMissingFineAreRefused)
{
    FineDesk desk(db(), prompt, params, collection());
    EXPECT_EQ(desk.collect(), FineDesk::CollectResult::Refused);
    EXPECT_FALSE(desk.loadReader(u"R9"_s));
    ASSERT_TRUE(desk.loadReader(u"R1"_s));
    EXPECT_FALSE(desk.select(0));
    EXPECT_EQ(desk.collect(), FineDesk::CollectResult::Refused);
    EXPECT_EQ(prompt.texts(),
              (QStringList{u"会员卡号必须填写！"_s, u"没有此读者,请重新输入!"_s, u"书籍编码必须填写！"_s}));
}

// A mistyped number after a fine was chosen leaves nothing of the reader before.
TEST_P(FineDeskTest, AFailedReaderLoadDropsTheReaderAndTheChosenFine)
{
    returned(u"B1"_s, u"R1"_s, 4, 0.40);
    FineDesk desk(db(), prompt, params, collection());
    ASSERT_TRUE(desk.loadReader(u"R1"_s));
    ASSERT_TRUE(desk.select(0));
    EXPECT_FALSE(desk.loadReader(u"R9"_s));
    EXPECT_FALSE(desk.reader());
    EXPECT_FALSE(desk.selection());
    EXPECT_EQ(desk.fines().count(), 0);
    EXPECT_EQ(desk.collect(), FineDesk::CollectResult::Refused);
    EXPECT_EQ(prompt.texts().last(), u"会员卡号必须填写！"_s);
    EXPECT_EQ(db().scalar(u"select count(*) from BorrowInfo where IsPay = ?"_s, {true}).toInt(), 0);
}

TEST_P(FineDeskTest, FineCollectedAtAnotherDeskIsReportedNotTakenAgain)
{
    const qint64 id = returned(u"B1"_s, u"R1"_s, 4, 0.40);
    FineDesk here(db(), prompt, params, collection());
    ASSERT_TRUE(here.loadReader(u"R1"_s));
    ASSERT_TRUE(here.select(0));

    // A second connection acts as another desk. It collects the same fine after a 2-day deduction,
    // leaving 0.40 − 2 × 0.10 = 0.20. It is closed before the first desk collects.
    std::unique_ptr<Database> other = fresh->openAnother();
    test::ScriptedPrompt otherPrompt;
    FineDesk there(*other, otherPrompt, params, collection());
    ASSERT_TRUE(there.loadReader(u"R1"_s));
    ASSERT_TRUE(there.select(0));
    ASSERT_TRUE(there.applyDeduction(2));
    ASSERT_EQ(there.collect(), FineDesk::CollectResult::Collected);
    other.reset();

    // The first desk finds the row already paid. It adds nothing to its total, keeps the other
    // desk's 0.20, and its list comes back empty.
    EXPECT_EQ(here.collect(), FineDesk::CollectResult::AlreadyCollected);
    EXPECT_EQ(prompt.texts(), QStringList{u"这笔罚款已在别处收取，本次未收款！"_s});
    EXPECT_FALSE(here.total());
    EXPECT_EQ(stored(id), std::pair(true, 0.20));
    EXPECT_TRUE(here.fines().isEmpty());
}

// The name generator gives each instantiation a Books or Magazines suffix.
INSTANTIATE_TEST_SUITE_P(Loans, FineDeskTest, ::testing::Values(&Collection::books(), &Collection::magazines()),
                         [](const auto &info) { return info.param->isBooks() ? "Books" : "Magazines"; });

// Deductions that would leave less than nothing, or add to the fine, are refused.
struct Deduction
{
    // Days to deduct, whether applyDeduction should accept them, and the RealFund expected
    // afterwards.
    double days;
    bool accepted;
    double realFund;
};

class FineDeductionTest : public test::DatabaseTest, public ::testing::WithParamInterface<Deduction>
{
};

// The loan is 4 days at 0.10, so 0.40 is due. A refused deduction shows one prompt and leaves
// RealFund at the full 0.40.
TEST_P(FineDeductionTest, DeductionStaysWithinTheAmountDue)
{
    db().exec(u"insert into ReaderInfo (Code, Name) values ('R1', '张三')"_s);
    db().exec(u"insert into BorrowInfo (Code, Rcode, State, ExceedDay, ExceedFund, IsPay)"
              " values ('B1', 'R1', '已还', 4, 0.40, ?)"_s,
              {false});
    SysParams params;
    params.PerFine = 0.10;
    test::ScriptedPrompt prompt;
    FineDesk desk(db(), prompt, params, Collection::books());
    ASSERT_TRUE(desk.loadReader(u"R1"_s));
    ASSERT_TRUE(desk.select(0));
    EXPECT_EQ(desk.applyDeduction(GetParam().days), GetParam().accepted);
    EXPECT_DOUBLE_EQ(desk.selection()->RealFund, GetParam().realFund);
    EXPECT_EQ(prompt.shown.size(), GetParam().accepted ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Days, FineDeductionTest,
                         ::testing::Values(Deduction{0, true, 0.40}, Deduction{4, true, 0}, Deduction{5, false, 0.40},
                                           Deduction{-1, false, 0.40}));

// Amounts get two decimals, but keep more digits when the value has them, as 0.0375 shows.
TEST(FineAmountTest, TwoDecimalsUnlessTheAmountHasMore)
{
    EXPECT_EQ(FineDesk::amountText(0.3), u"0.30"_s);
    EXPECT_EQ(FineDesk::amountText(0.0375), u"0.0375"_s);
}

} // namespace
