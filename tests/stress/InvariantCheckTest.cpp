// The checker the stress tests rely on: a library written by the desk keeps every
// rule, and each kind of broken row or confirmation is named.
#include "InvariantCheck.h"
#include "StressLibrary.h"
#include "StressPrompt.h"

#include "core/app/AppState.h"
#include "core/circulation/BorrowDesk.h"
#include "support/Printers.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tarvo;
using namespace tarvo::stress;

namespace {

using Mode = BorrowDesk::Mode;

// Every row the fixture writes and every ledger entry carries this operator name, and the
// broken-row SQL and the expected lost-confirmation lines repeat the same literal.
const QString kDesk = u"借还台1"_s;

// D1 borrowed S01 and S02 at one visit, renewed S01 and returned S02.
class InvariantCheckTest : public test::DatabaseTest
{
protected:
    // The three visits must run in this order. The renewal needs S01 already lent, and the return
    // needs S02 already lent. The final assertion fails setup if any told text contains the
    // marker, and it shows all told text joined.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // When the base setup skipped the test, nothing is filled or written.
        if (IsSkipped())
            return;
        StressLibrary::fill(db());
        app.BusinessDate = QDate(2024, 3, 1);
        app.OperatorName = kDesk;
        visit(Mode::Borrow, {u"S01"_s, u"S02"_s});
        visit(Mode::Renew, {u"S01"_s});
        visit(Mode::Return, {u"S02"_s});
        ASSERT_TRUE(prompt.told.filter(u"不能"_s).isEmpty()) << prompt.told.join(u' ').toStdString();
    }

    // Each visit opens a fresh BorrowDesk on the shared prompt and state. The visit goes into the
    // ledger only after Confirm succeeds, with the count reported equal to the number of copies.
    void visit(Mode mode, const QStringList &copies)
    {
        BorrowDesk desk(db(), prompt, app);
        desk.setMode(mode);
        ASSERT_TRUE(desk.LoadReader(u"D1"_s));
        for (const QString &copy : copies)
            ASSERT_TRUE(desk.AddDetail(copy));
        ASSERT_TRUE(desk.Confirm());
        ledger.add({mode, u"D1"_s, kDesk, copies, int(copies.size())});
    }

    // A new InvariantCheck on each call, so it sees every statement run since the fixture was
    // built.
    QStringList broken() { return InvariantCheck(db()).brokenRules(); }

    AppState app;
    StressPrompt prompt;
    Ledger ledger;
};

TEST_F(InvariantCheckTest, ALibraryWrittenByTheDeskKeepsEveryRule)
{
    // One check covers both sides: brokenRules compares the rows with one another, and unlike
    // compares them with the ledger of what the desk reported.
    const InvariantCheck check(db());
    EXPECT_EQ(check.brokenRules(), QStringList());
    EXPECT_EQ(check.unlike(ledger), QStringList());
}

// name becomes the case's name, the statements run in order on the fixture's database, and
// expected must appear as one whole line among the broken rules.
struct BrokenRow
{
    const char *name;
    QStringList statements;
    QString expected;
};

class InvariantCheckRuleTest : public InvariantCheckTest, public ::testing::WithParamInterface<BrokenRow>
{
};

TEST_P(InvariantCheckRuleTest, NamesTheBrokenRule)
{
    for (const QString &sql : GetParam().statements)
        db().execDirect(sql);
    // Only containment is required, so one corruption may break other rules as well; on failure
    // every broken line is printed.
    EXPECT_TRUE(broken().contains(GetParam().expected)) << broken().join(u'\n').toStdString();
}

// Expected numbers follow from the fixture. S01 was lent once and renewed once, so Times must be 2
// and setting 1 breaks it. D1 still holds S01 alone, so BookQty 0 is off by one, and adding
// S04–S06 gives 4 open loans against kLimit 3.
INSTANTIATE_TEST_SUITE_P(
    Table, InvariantCheckRuleTest,
    ::testing::Values(
        // The open-loan index forbids it; the check must see it all the same.
        BrokenRow{"SecondOpenLoan",
                  {u"drop index ux_BorrowInfo_Code_open"_s,
                   u"insert into BorrowInfo (Code, Rcode, State, Operator) values ('S01', 'D2', '未还', '借还台1')"_s},
                  u"copy S01: 2 open loans"_s},
        BrokenRow{"OutWithoutLoan",
                  {u"update BookInfo set IsOut = '外借' where Code = 'S03'"_s},
                  u"copy S03: IsOut '外借' with 0 open loans"_s},
        BrokenRow{"LoanNotOut",
                  {u"update BookInfo set IsOut = '' where Code = 'S01'"_s},
                  u"copy S01: IsOut '' with 1 open loans"_s},
        BrokenRow{"WrongBorrowman",
                  {u"update BookInfo set Borrowman = '钱二' where Code = 'S01'"_s},
                  u"copy S01: Borrowman '钱二' while lent to D1"_s},
        BrokenRow{"TimesMissesARenewal",
                  {u"update BookInfo set Times = 1 where Code = 'S01'"_s},
                  u"copy S01: Times 1, loans 1 + renewals 1"_s},
        BrokenRow{"BookQtyOff",
                  {u"update ReaderInfo set BookQty = 0 where Code = 'D1'"_s},
                  u"reader D1: BookQty 0, open loans 1"_s},
        BrokenRow{
            "OverTheLimit",
            {u"insert into BorrowInfo (Code, Rcode, State, Operator) values"
             " ('S04', 'D1', '未还', '借还台1'), ('S05', 'D1', '未还', '借还台1'), ('S06', 'D1', '未还', '借还台1')"_s},
            u"reader D1: 4 open loans, type limit 3"_s},
        BrokenRow{"OverdueOff",
                  {u"update ReaderInfo set Overdue = 1 where Code = 'D1'"_s},
                  u"reader D1: Overdue 1, late returns 0"_s},
        BrokenRow{
            "ReservedTwice",
            {u"insert into BorrowInfo (Code, Rcode, State) values ('S07', 'D2', '预约'), ('S07', 'D2', '预约')"_s},
            u"reservation D2 S07: 2 rows"_s}),
    [](const auto &info) { return std::string(info.param.name); });

// The renewal rule names the loan by its Id, which differs between engines.
TEST_F(InvariantCheckTest, ALoanRenewedTooOftenIsNamed)
{
    // Three renewals exceed the 2 that the stress reader type allows in StressLibrary::fill.
    db().exec(u"update BorrowInfo set RenewTimes = 3 where Code = 'S01'"_s);
    // The lines are filtered on text that leaves out the Id, and exactly one must name S01 and D1.
    const QStringList lines = broken().filter(u"renewed 3 times, type allows 2"_s);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().contains(u" of S01 to D1: "_s)) << lines.first().toStdString();
}

TEST_F(InvariantCheckTest, ConfirmationsLostOrNeverReportedAreNamed)
{
    // The added borrow of S03 never reached the rows. The check reports no loan row for it, and 2
    // borrowing visits reported (the fixture's plus this one) against 1 in the rows.
    Ledger lost = ledger;
    lost.add({Mode::Borrow, u"D1"_s, kDesk, {u"S03"_s}, 1});
    EXPECT_EQ(InvariantCheck(db()).unlike(lost),
              (QStringList{u"loans 借还台1 D1 S03: 0 rows, 1 reported"_s,
                           u"reader D1: borrowing visits 1 in the rows, 2 reported"_s}));

    // This ledger reports the renewal with a count of 0 and has no return at all. Both show up as
    // rows with nothing reported for them.
    Ledger unreported;
    unreported.add({Mode::Borrow, u"D1"_s, kDesk, {u"S01"_s, u"S02"_s}, 2});
    unreported.add({Mode::Renew, u"D1"_s, kDesk, {u"S01"_s}, 0});
    EXPECT_EQ(InvariantCheck(db()).unlike(unreported),
              (QStringList{u"reader D1: renewals 1 in the rows, 0 reported"_s,
                           u"reader D1: returns 1 in the rows, 0 reported"_s}));
}

} // namespace
