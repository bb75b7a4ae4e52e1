/*
 * Exercises the circulation desk end to end against a real database. Each test builds the same
 * small library, drives a BorrowDesk through LoadReader, AddDetail and Confirm, and reads the
 * tables back to check the loans, the copies and the reader counters. Every test runs once per
 * collection. The fixture picks the collection before building the library, so that its helpers,
 * and the sql() rewrite of book-table statements, reach that collection's tables and counter
 * columns. Table suites pair each collection with a case through a tuple parameter. The later
 * tests open second connections or threads to show that a confirmation checks its rows and limits
 * again when another desk changed them first, some only on PostgreSQL.
 */
#include "core/circulation/BorrowDesk.h"
#include "core/app/AppState.h"
#include "core/catalogue/Collection.h"
#include "core/db/Transaction.h"
#include "support/Printers.h"
#include "support/ScriptedPrompt.h"
#include "support/TestDatabase.h"

#include <QRegularExpression>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <thread>

using namespace Qt::StringLiterals;
using namespace tarvo;

namespace {

using Mode = BorrowDesk::Mode;
using Button = Prompt::Button;

// Every due date below counts from this business day: 30 days after 2024-03-05 is 2024-04-04.
const QDate kToday(2024, 3, 5);

// A small library on business day 2024-03-05. Type 普通 lends 5 books for 30 days,
// one renewal, no restricted books; 满额 lends 1.
//   R0001 张三 holds B0001;  R0002 李四 holds B0002 (due today), B0003 (renewed once),
//   B0004, B0005 (reserved by R0001), B0008;  R0003 王五 is suspended and holds B0006;
//   R0004 赵六 (满额) holds B0009;  R0005 钱七 holds nothing.
//   In the library: B0101, B0102 (限制), B0103 (报废), B0104 (reserved by R0002), B0105.
class BorrowDeskFixture : public test::DatabaseTest
{
protected:
    // The collection the desk serves; the same library is made in its tables.
    const Collection *collection = &Collection::books();

    // The library built here is written out in the comment above the class. The helpers must run
    // in this order, because lend reads the reader's name and reserve refers to copies already
    // added.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        // The desk takes today's date, the operator's name and the fine settings from AppState.
        // They are set here, before any desk is made.
        app.BusinessDate = kToday;
        app.OperatorName = u"管理员"_s;
        app.sysParams.IfFine = true;
        app.sysParams.PerFine = 0.10;
        app.sysParams.PerFine1 = 0.10;
        // The four bound values fill the placeholders in row order: 普通 gets true for IsLimit and
        // IsLimit1, 满额 gets false for both.
        db().exec(u"insert into ReaderType (Code, CeQty, LimitDay, IsLimit, CeQty1, LimitDay1, IsLimit1, RenewTime)"
                  " values ('普通', 5, 30, ?, 5, 30, ?, 1), ('满额', 1, 30, ?, 1, 30, ?, 1)"_s,
                  {true, true, false, false});
        // Every reader starts with 3 visits and no loans or overdues in both sets of counters.
        // lend then raises the held count, so R0001 starts holding 1 and R0002 holds 5.
        addReader(u"R0001"_s, u"张三"_s, u"普通"_s);
        addReader(u"R0002"_s, u"李四"_s, u"普通"_s);
        addReader(u"R0003"_s, u"王五"_s, u"普通"_s, true);
        addReader(u"R0004"_s, u"赵六"_s, u"满额"_s);
        addReader(u"R0005"_s, u"钱七"_s, u"普通"_s);
        // Each copy is priced 20.5, in class I247, with 2 uses so far. The end-to-end test expects
        // 3 after one more loan.
        for (const QString &code : {u"B0001"_s, u"B0002"_s, u"B0003"_s, u"B0004"_s, u"B0005"_s, u"B0006"_s, u"B0008"_s,
                                    u"B0009"_s, u"B0101"_s, u"B0104"_s, u"B0105"_s})
            addBook(code);
        // A restricted copy, which the restricted-reader rule refuses.
        addBook(u"B0102"_s, QString(), u"限制"_s);
        addBook(u"B0103"_s, u"报废"_s);
        // Each loan starts 30 days before its due date. B0002 falls due today, which makes it the
        // renewal-overdue case.
        lend(u"B0001"_s, u"R0001"_s, QDate(2024, 3, 20));
        lend(u"B0002"_s, u"R0002"_s, kToday);
        lend(u"B0003"_s, u"R0002"_s, QDate(2024, 3, 20), 1);
        lend(u"B0004"_s, u"R0002"_s, QDate(2024, 3, 20));
        lend(u"B0005"_s, u"R0002"_s, QDate(2024, 3, 20));
        lend(u"B0006"_s, u"R0003"_s, QDate(2024, 3, 20));
        lend(u"B0008"_s, u"R0002"_s, QDate(2024, 3, 20));
        lend(u"B0009"_s, u"R0004"_s, QDate(2024, 3, 20));
        // A reservation is a loans row in state 预约, with the reservation day in BorrowDate. Queue
        // order is read from that day.
        reserve(u"B0005"_s, u"R0001"_s, QDate(2024, 3, 1));
        reserve(u"B0104"_s, u"R0002"_s, QDate(2024, 3, 1));
    }

    void addReader(const QString &code, const QString &name, const QString &type, bool stopped = false)
    {
        db().exec(u"insert into ReaderInfo (Code, Name, SortCode, Isstop, Times, BookQty, Overdue, Times1, BookQty1,"
                  " Overdue1) values (?, ?, ?, ?, 3, 0, 0, 3, 0, 0)"_s,
                  {code, name, type, stopped});
    }
    void addBook(const QString &code, const QString &isOut = {}, const QString &isLimit = {})
    {
        db().exec(sql(u"insert into BookInfo (Code, Name, SortCode, Publisher, BookPrice, IsOut, IsLimit, Times)"
                      " values (?, ?, 'I247', '中华书局', 20.5, ?, ?, 2)"_s),
                  {code, QString(u"书"_s + code), isOut, isLimit});
    }
    // Writes an open loan, marks the copy lent to the reader's name and raises the held counter,
    // so the fixture matches what a confirmed borrowing leaves.
    void lend(const QString &code, const QString &reader, const QDate &due, int renewTimes = 0)
    {
        db().exec(sql(u"insert into BorrowInfo (Code, Rcode, State, BorrowDate, ReturnDate, RenewTimes)"
                      " values (?, ?, '未还', ?, ?, ?)"_s),
                  {code, reader, due.addDays(-30), due, renewTimes});
        db().exec(sql(u"update BookInfo set IsOut = '外借', Borrowman = (select Name from ReaderInfo where Code = ?)"
                      " where Code = ?"_s),
                  {reader, code});
        // Uses the collection's own held-count column, so the same call fills BookQty or its
        // magazine counterpart.
        db().exec(u"update ReaderInfo set %1 = %1 + 1 where Code = ?"_s.arg(collection->heldCount), {reader});
    }
    void reserve(const QString &code, const QString &reader, const QDate &day)
    {
        db().exec(sql(u"insert into BorrowInfo (Code, Rcode, State, BorrowDate) values (?, ?, '预约', ?)"_s),
                  {code, reader, day});
    }

    // Sets the mode before loading the reader, because the reader is loaded for that mode. Passing
    // another Database makes a second desk on its own connection.
    std::unique_ptr<BorrowDesk> desk(Mode mode, const QString &reader, Database *on = nullptr)
    {
        auto d = std::make_unique<BorrowDesk>(on ? *on : db(), prompt, app, *collection);
        d->setMode(mode);
        if (!reader.isEmpty())
            d->LoadReader(reader);
        return d;
    }

    // Prepends select count(*) from, so callers pass a table and where clause.
    qint64 count(const QString &sql, const QVariantList &params = {})
    {
        return db().scalar(u"select count(*) from "_s + sql, params).toLongLong();
    }
    // A reader's counter, named as the book desk's (BookQty, Times, Overdue).
    qint64 readerCounter(const QString &reader, const QString &bookColumn)
    {
        // Maps the book column names onto the collection's columns, so the assertions can read the
        // same for both desks.
        const QString column = bookColumn == u"BookQty" ? collection->heldCount
                               : bookColumn == u"Times" ? collection->visits
                                                        : collection->overdue;
        return db().scalar(u"select "_s + column + u" from ReaderInfo where Code = ?"_s, {reader}).toLongLong();
    }
    // A statement written for the book tables, on the collection's tables.
    QString sql(QString statement) const
    {
        // The word boundaries keep names that only begin with BorrowInfo or BookInfo, such as
        // BorrowInfo1, untouched. A statement can therefore be rewritten safely after a table name
        // has already been swapped.
        static const QRegularExpression loans(u"\\bBorrowInfo\\b"_s);
        static const QRegularExpression items(u"\\bBookInfo\\b"_s);
        return statement.replace(loans, collection->loans).replace(items, collection->items);
    }
    // Connections of this test's database waiting for a row lock (PostgreSQL). Read
    // through a connection outside any transaction, which would see one snapshot.
    static int waitingForLocks(Database &watcher)
    {
        // Counts sessions on this database waiting on a lock. The tests poll it to know that
        // another session has blocked.
        return watcher
            .scalar(u"select count(*) from pg_stat_activity where wait_event_type = 'Lock'"
                    " and datname = current_database()"_s)
            .toInt();
    }
    // Renewals are a book desk's: a collection without them skips the test.
    bool renews() const { return collection->renews; }
    // Lists each grid row as Code:State, in the desk's row order.
    QStringList states(const BorrowDesk &d)
    {
        QStringList s;
        for (const LoanRow &row : d.rows())
            s << row.Code + u':' + row.State;
        return s;
    }

    AppState app;
    test::ScriptedPrompt prompt;
};

// The desk's rules at both desks: every test runs on books and on magazines.
class BorrowDeskTest : public BorrowDeskFixture, public ::testing::WithParamInterface<const Collection *>
{
protected:
    void SetUp() override
    {
        // The collection must be chosen before the base SetUp builds the library, because the
        // helpers read it.
        collection = GetParam();
        BorrowDeskFixture::SetUp();
    }
};

std::string collectionName(const Collection *collection)
{
    return collection->isBooks() ? "Books" : "Magazines";
}

// The collection parameter shared by every parameterised suite here.
const auto kBothCollections = ::testing::Values(&Collection::books(), &Collection::magazines());

// A table of cases, run at both desks.
template <typename Case>
class BorrowDeskTableTest : public BorrowDeskFixture,
                            public ::testing::WithParamInterface<std::tuple<const Collection *, Case>>
{
protected:
    void SetUp() override
    {
        // Same ordering rule as BorrowDeskTest: pick the collection, then build the library.
        collection = std::get<0>(this->GetParam());
        BorrowDeskFixture::SetUp();
    }
    const Case &testCase() const { return std::get<1>(this->GetParam()); }
};

// R0001 holds one copy of five allowed and borrows two more in one visit.
TEST_P(BorrowDeskTest, BorrowingVisitEndToEnd)
{
    auto d = desk(Mode::Borrow, u"R0001"_s);
    ASSERT_EQ(d->rows().size(), 1);
    EXPECT_EQ(d->rows().first().State, u"未还"_s);
    EXPECT_EQ(d->LoanCount(), 1);
    EXPECT_EQ(d->shownCeQty(), 5);

    ASSERT_TRUE(d->AddDetail(u"B0101"_s));
    // A newly entered row goes above the rows already held.
    EXPECT_EQ(states(*d), (QStringList{u"B0101:新借"_s, u"B0001:未还"_s}));
    const LoanRow &row = d->rows().first();
    EXPECT_EQ(row.BorrowDate, kToday);
    EXPECT_EQ(row.ReturnDate, QDate(2024, 4, 4));
    EXPECT_EQ(row.value(u"name"_s), u"书B0101"_s);
    // LoanCount counts the held loans plus the new ones. EditQty counts only the rows this visit
    // entered.
    EXPECT_EQ(d->LoanCount(), 2);
    EXPECT_EQ(d->EditQty(), 1);
    EXPECT_TRUE(prompt.shown.isEmpty());
    ASSERT_TRUE(d->AddDetail(u"B0105"_s)); // a second copy of the same visit

    ASSERT_TRUE(d->Confirm());
    EXPECT_EQ(prompt.texts(), QStringList{u"张三借书成功,本次借出2本！"_s});
    // A confirmed visit clears the reader and the grid for the next one.
    EXPECT_FALSE(d->hasReader());
    EXPECT_TRUE(d->rows().isEmpty());

    ResultSet loan = db().query(sql(u"select * from BorrowInfo where Code = 'B0101'"_s));
    ASSERT_EQ(loan.count(), 1);
    EXPECT_EQ(loan.text(u"Rcode"), u"R0001"_s);
    EXPECT_EQ(loan.text(u"State"), u"未还"_s);
    EXPECT_EQ(loan.date(u"BorrowDate"), kToday);
    EXPECT_EQ(loan.date(u"ReturnDate"), QDate(2024, 4, 4));
    EXPECT_EQ(loan.text(u"Operator"), u"管理员"_s);
    ResultSet book = db().query(sql(u"select * from BookInfo where Code = 'B0101'"_s));
    // The loan row takes its class from the copy's SortCode.
    EXPECT_EQ(loan.text(u"SortCode"), u"I247"_s); // counted under its copy's class
    EXPECT_EQ(book.text(u"IsOut"), u"外借"_s);
    EXPECT_EQ(book.integer(u"Times"), 3);
    EXPECT_EQ(book.text(u"Borrowman"), u"张三"_s);
    EXPECT_EQ(book.date(u"BorrowDate"), kToday);
    EXPECT_EQ(count(sql(u"BorrowInfo where Code = 'B0105' and State = '未还' and Rcode = 'R0001'"_s)), 1);
    EXPECT_EQ(count(sql(u"BookInfo where Code = 'B0105' and IsOut = '外借' and Borrowman = '张三'"_s)), 1);
    // The held count goes from 1 to 3, while visits go from 3 to 4: a visit counts once however
    // many copies it lends.
    EXPECT_EQ(readerCounter(u"R0001"_s, u"BookQty"_s), 3);
    EXPECT_EQ(readerCounter(u"R0001"_s, u"Times"_s), 4); // one visit
    EXPECT_EQ(db().query(u"select BorrowDate from ReaderInfo where Code = 'R0001'"_s).date(u"BorrowDate"), kToday);
}

// Every refusal of an item entered: the texts shown, and nothing pending afterwards.
struct Refusal
{
    const char *name;
    Mode mode;
    QString reader;
    QString book;
    QStringList texts;
};

void PrintTo(const Refusal &c, std::ostream *os)
{
    *os << c.name;
}

using BorrowDeskRefusalTest = BorrowDeskTableTest<Refusal>;

// Each refusal must leave no new row in the grid and nothing counted as edited.
TEST_P(BorrowDeskRefusalTest, RefusesAndAddsNothing)
{
    const Refusal &c = testCase();
    // Renew cases are skipped on a collection that has no renewals.
    if (c.mode == Mode::Renew && !renews())
        GTEST_SKIP() << "no renewals";
    auto d = desk(c.mode, c.reader);
    EXPECT_FALSE(d->AddDetail(c.book));
    // Texts are compared in full, so a refusal that also fails the reader load shows both texts in
    // order.
    EXPECT_EQ(prompt.texts(), c.texts);
    for (const LoanRow &row : d->rows())
        EXPECT_EQ(row.State, u"未还"_s) << row.Code.toStdString();
    EXPECT_EQ(d->EditQty(), 0);
}

// Cases worth noting: ReservationAtLimit shows that a reservation also counts against the limit.
// RenewDueToday shows that a loan due today already counts as overdue for renewal. The renew and
// return cases with no reader find the borrower from the copy.
INSTANTIATE_TEST_SUITE_P(
    Table, BorrowDeskRefusalTest,
    ::testing::Combine(
        kBothCollections,
        ::testing::Values(
            Refusal{"NoReader", Mode::Borrow, {}, u"B0101"_s, {u"请先输入读者编号!"_s}},
            Refusal{"UnknownReader",
                    Mode::Borrow,
                    u"R9999"_s,
                    u"B0101"_s,
                    {u"没有此读者,请重新输入!"_s, u"请先输入读者编号!"_s}},
            Refusal{
                "Suspended", Mode::Borrow, u"R0003"_s, u"B0101"_s, {u"此读者已经被停用!"_s, u"请先输入读者编号!"_s}},
            Refusal{"LimitReached", Mode::Borrow, u"R0004"_s, u"B0101"_s, {u"借书数量超出1本,不能再借!"_s}},
            Refusal{"ReservationAtLimit", Mode::Borrow, u"R0004"_s, u"B0001"_s, {u"借书数量超出1本,不能再借!"_s}},
            Refusal{"UnknownBook", Mode::Borrow, u"R0001"_s, u"B9999"_s, {u"无此编号图书,请重新输入!"_s}},
            Refusal{"Restricted", Mode::Borrow, u"R0001"_s, u"B0102"_s, {u"此读者被限制借出此书!"_s}},
            Refusal{"Discarded", Mode::Borrow, u"R0001"_s, u"B0103"_s, {u"此书已经报废,不能借出!"_s}},
            Refusal{"ReservedByOther", Mode::Borrow, u"R0001"_s, u"B0104"_s, {u"此书已经被他人预约,不能借出!"_s}},
            Refusal{"ReservedTwice", Mode::Borrow, u"R0001"_s, u"B0005"_s, {u"此读者已经预约了此书,不能重复预约!"_s}},
            Refusal{"RenewNotHeld", Mode::Renew, u"R0001"_s, u"B0002"_s, {u"此读者还未借出此书,请重新输入!"_s}},
            Refusal{"RenewNotLent", Mode::Renew, {}, u"B0101"_s, {u"此书未被借出,请重新输入!"_s}},
            Refusal{"RenewSuspendedBorrower", Mode::Renew, {}, u"B0006"_s, {u"此读者已经被停用!"_s}},
            Refusal{"RenewReservedByOther", Mode::Renew, u"R0002"_s, u"B0005"_s, {u"此书已经被他人预约,不能续借!"_s}},
            Refusal{"RenewDueToday", Mode::Renew, u"R0002"_s, u"B0002"_s, {u"此书已经超期,不能续借!"_s}},
            Refusal{"RenewLimit", Mode::Renew, u"R0002"_s, u"B0003"_s, {u"此书已经续借1次,不能续借了!"_s}},
            Refusal{"ReturnNotHeld", Mode::Return, u"R0001"_s, u"B0002"_s, {u"此读者还未借出此书,请重新输入!"_s}},
            Refusal{"ReturnNotLent", Mode::Return, {}, u"B0101"_s, {u"此书还未借出,请重新输入!"_s}})),
    [](const auto &info) { return collectionName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name; });

TEST_P(BorrowDeskTest, ConfirmationNeedsReaderAndRows)
{
    // With no reader loaded, the desk refuses to confirm.
    auto none = desk(Mode::Borrow, {});
    EXPECT_FALSE(none->Confirm());
    // R0005 holds nothing, so a return visit has no rows to confirm.
    auto empty = desk(Mode::Return, u"R0005"_s);
    EXPECT_FALSE(empty->Confirm());
    EXPECT_EQ(prompt.texts(), (QStringList{u"请输入读者编号,否则不能存盘!"_s, u"请输入借书明细资料,否则不能存盘!"_s}));
}

TEST_P(BorrowDeskTest, ClosingAsksWhileTheGridShowsRows)
{
    // R0005's grid is empty, so closing asks nothing.
    auto d = desk(Mode::Borrow, u"R0005"_s);
    EXPECT_TRUE(d->canClose());
    EXPECT_TRUE(prompt.shown.isEmpty());
    // R0001's held loan fills the grid, and each close then asks. No keeps the desk open, Yes lets
    // it close.
    ASSERT_TRUE(d->LoadReader(u"R0001"_s));
    prompt.answers = {Button::No, Button::Yes};
    EXPECT_FALSE(d->canClose());
    EXPECT_TRUE(d->canClose());
    EXPECT_EQ(prompt.texts(), QStringList(2, u"数据未存盘，是否退出？"_s));
}

TEST_P(BorrowDeskTest, EnteringARowTwiceDoesNothing)
{
    // Covers a new loan, a copy the reader already holds, a renewal and a return. The repeat is
    // entered in lower case, so codes match regardless of case.
    for (const auto &[mode, reader, book] : {std::tuple{Mode::Borrow, u"R0001"_s, u"B0101"_s},
                                             {Mode::Borrow, u"R0001"_s, u"b0001"_s},
                                             {Mode::Renew, u"R0002"_s, u"B0004"_s},
                                             {Mode::Return, u"R0002"_s, u"B0004"_s}}) {
        auto d = desk(mode, reader);
        const bool first = d->AddDetail(book);
        const QStringList before = states(*d);
        EXPECT_FALSE(d->AddDetail(book.toLower()));
        EXPECT_EQ(states(*d), before);
        // Whatever the first entry did, the repeat neither adds a row nor shows a text.
        EXPECT_EQ(d->EditQty(), first ? 1 : 0);
    }
    EXPECT_TRUE(prompt.shown.isEmpty());
}

TEST_P(BorrowDeskTest, DeleteDetailFreesAPlaceTheDeleteKeyDoesNot)
{
    // The limit of 满额 rises to 2, so R0004, who holds B0009, has exactly one free place.
    db().exec(u"update ReaderType set %1 = 2 where Code = '满额'"_s.arg(collection->typeCount));
    auto d = desk(Mode::Borrow, u"R0004"_s);
    ASSERT_TRUE(d->AddDetail(u"B0101"_s));
    EXPECT_FALSE(d->AddDetail(u"B0105"_s));
    EXPECT_EQ(prompt.texts(), QStringList{u"借书数量超出2本,不能再借!"_s});

    // DeleteDetail takes the new row back out of the loan count, so the free place returns.
    d->DeleteDetail(0);
    EXPECT_EQ(d->LoanCount(), 1);
    EXPECT_EQ(d->EditQty(), 0);
    ASSERT_TRUE(d->AddDetail(u"B0105"_s));
    ASSERT_EQ(d->rows().first().Code, u"B0105"_s);

    // DeleteRow only hides the row: LoanCount stays at 2 and the next copy is still refused.
    d->DeleteRow(0);
    EXPECT_EQ(d->LoanCount(), 2);
    EXPECT_FALSE(d->AddDetail(u"B0101"_s));
    EXPECT_EQ(states(*d), QStringList{u"B0009:未还"_s});
}

TEST_P(BorrowDeskTest, BorrowingOnesOwnReservationDeletesIt)
{
    // R0005 reserves B0105, a copy in the library, then comes to borrow it.
    reserve(u"B0105"_s, u"R0005"_s, QDate(2024, 3, 1));
    auto d = desk(Mode::Borrow, u"R0005"_s);
    prompt.answers = {Button::Cancel};
    // Cancel refuses the loan. The question offers Ok and Cancel under its own caption.
    EXPECT_FALSE(d->AddDetail(u"B0105"_s));
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.shown.first().text, u"这本书已经借过了,是否再借一次？"_s);
    EXPECT_EQ(prompt.shown.first().caption, u"提示！"_s);
    EXPECT_EQ(prompt.shown.first().buttons, Button::Ok | Button::Cancel);

    prompt.answers = {Button::Ok};
    ASSERT_TRUE(d->AddDetail(u"B0105"_s));
    ASSERT_TRUE(d->Confirm());
    // The reader's own reservation is deleted when the loan is confirmed. R0002's reservation on
    // B0104 is not touched.
    EXPECT_EQ(count(sql(u"BorrowInfo where Code = 'B0105' and State = '预约'"_s)), 0);
    EXPECT_EQ(count(sql(u"BorrowInfo where Code = 'B0105' and State = '未还' and Rcode = 'R0005'"_s)), 1);
    EXPECT_EQ(count(sql(u"BorrowInfo where Code = 'B0104' and State = '预约'"_s)), 1);
}

TEST_P(BorrowDeskTest, BookOnLoanElsewhereCanBeReserved)
{
    auto d = desk(Mode::Borrow, u"R0005"_s);
    prompt.answers = {Button::No};
    // B0004 is lent to R0002. No refuses, and the second attempt, with no scripted answer left,
    // adds a reservation row.
    EXPECT_FALSE(d->AddDetail(u"B0004"_s));
    ASSERT_TRUE(d->AddDetail(u"B0004"_s));
    EXPECT_EQ(prompt.texts(), QStringList(2, u"这本书被借出了,应还日为2024-03-20,是否预约？"_s));
    EXPECT_EQ(states(*d), QStringList{u"B0004:预约"_s});
    // A reservation is neither an edited loan nor a held one, so both counts stay 0.
    EXPECT_EQ(d->EditQty(), 0);
    EXPECT_EQ(d->LoanCount(), 0);

    ASSERT_TRUE(d->Confirm());
    EXPECT_EQ(prompt.texts().last(), u"钱七借书成功,本次借出0本！"_s);
    ResultSet r = db().query(sql(u"select * from BorrowInfo where Rcode = 'R0005'"_s));
    ASSERT_EQ(r.count(), 1);
    EXPECT_EQ(r.text(u"State"), u"预约"_s);
    EXPECT_EQ(r.date(u"BorrowDate"), kToday);
    EXPECT_EQ(readerCounter(u"R0005"_s, u"BookQty"_s), 0);
    // Confirming a visit of reservations alone still counts one visit, 3 to 4, and leaves the held
    // count at 0.
    EXPECT_EQ(readerCounter(u"R0005"_s, u"Times"_s), 4);
}

TEST_P(BorrowDeskTest, ChangedDueDateIsStored)
{
    auto d = desk(Mode::Borrow, u"R0001"_s);
    ASSERT_TRUE(d->AddDetail(u"B0101"_s));
    // Not before the loan's own day.
    d->DoubleClick(0, [](const QDate &) { return std::optional<QDate>(kToday.addDays(-1)); });
    EXPECT_EQ(prompt.texts(), QStringList{u"应还日期不能早于借书日期!"_s});
    EXPECT_EQ(d->rows().first().ReturnDate, QDate(2024, 4, 4));
    QDate offered;
    d->DoubleClick(0, [&](const QDate &current) {
        offered = current;
        return std::optional<QDate>(QDate(2024, 5, 1));
    });
    // The picker is offered the row's current due date.
    EXPECT_EQ(offered, QDate(2024, 4, 4));
    ASSERT_TRUE(d->Confirm());
    EXPECT_EQ(db().query(sql(u"select ReturnDate from BorrowInfo where Code = 'B0101'"_s)).date(u"ReturnDate"),
              QDate(2024, 5, 1));
}

TEST_P(BorrowDeskTest, RenewalCountsFromTheRenewalDay)
{
    if (!renews())
        GTEST_SKIP() << "no renewals";
    // No reader is loaded; the renewal finds R0002 from the copy.
    auto d = desk(Mode::Renew, {});
    ASSERT_TRUE(d->AddDetail(u"B0004"_s));
    EXPECT_EQ(d->reader().Code, u"R0002"_s);
    const LoanRow &row = d->rows().first();
    EXPECT_EQ(row.State, u"续借"_s);
    EXPECT_EQ(row.RenewDate, kToday);
    // A renewal counts its 30 days from today, the renewal day, giving 2024-04-04.
    EXPECT_EQ(row.ReturnDate, QDate(2024, 4, 4));

    ASSERT_TRUE(d->Confirm());
    EXPECT_EQ(prompt.texts(), QStringList{u"李四续借成功,本次续借1本！"_s});
    ResultSet loan = db().query(sql(u"select * from BorrowInfo where Code = 'B0004' and State = '未还'"_s));
    EXPECT_EQ(loan.integer(u"RenewTimes"), 1);
    EXPECT_EQ(loan.date(u"RenewDate"), kToday);
    EXPECT_EQ(loan.date(u"ReturnDate"), QDate(2024, 4, 4));
    // The copy's uses go from 2 to 3, while the reader's visits stay at 3 and the five held stay
    // held.
    EXPECT_EQ(db().scalar(sql(u"select Times from BookInfo where Code = 'B0004'"_s)).toInt(), 3);
    EXPECT_EQ(readerCounter(u"R0002"_s, u"Times"_s), 3);
    EXPECT_EQ(readerCounter(u"R0002"_s, u"BookQty"_s), 5);
}

TEST_P(BorrowDeskTest, RenewalAllowedWhenTheEarliestReservationIsTheBorrowers)
{
    if (!renews())
        GTEST_SKIP() << "no renewals";
    // R0002's own reservation, dated 3-02, is the earliest in B0004's queue, so R0002 may renew.
    reserve(u"B0004"_s, u"R0001"_s, QDate(2024, 3, 3));
    reserve(u"B0004"_s, u"R0002"_s, QDate(2024, 3, 2));
    auto d = desk(Mode::Renew, u"R0002"_s);
    EXPECT_TRUE(d->AddDetail(u"B0004"_s));
    // By double click the refusal does not say "他人".
    const int i =
        int(std::find_if(d->rows().begin(), d->rows().end(), [](const LoanRow &r) { return r.Code == u"B0005"_s; }) -
            d->rows().begin());
    // B0005 is reserved by R0001 alone. Renewing it by double click is refused with the text that
    // does not say 他人, and the edit count stays at the one renewal.
    d->DoubleClick(i, {});
    EXPECT_EQ(prompt.texts(), QStringList{u"此书已经被预约,不能续借!"_s});
    EXPECT_EQ(d->EditQty(), 1);
}

// RenewTime of the type, renewals of the loan so far, and the refusal (empty: renewed).
using BorrowDeskRenewLimitTest = BorrowDeskTableTest<std::tuple<int, int, const char *>>;

TEST_P(BorrowDeskRenewLimitTest, RenewTimeBoundsRenewals)
{
    if (!renews())
        GTEST_SKIP() << "no renewals";
    // Each case is a RenewTime, the renewals done so far and the expected refusal; an empty
    // refusal means the renewal is accepted.
    const auto [allowed, done, refusal] = testCase();
    db().exec(u"update ReaderType set RenewTime = ? where Code = '普通'"_s, {allowed});
    db().exec(sql(u"update BorrowInfo set RenewTimes = ? where Code = 'B0004'"_s), {done});
    auto d = desk(Mode::Renew, u"R0002"_s);
    const QString expected = QString::fromUtf8(refusal);
    EXPECT_EQ(d->AddDetail(u"B0004"_s), expected.isEmpty());
    EXPECT_EQ(prompt.texts(), expected.isEmpty() ? QStringList() : QStringList{expected});
}

// Zero allowed refuses at once; 2 allowed with 1 done accepts; 2 with 2 done refuses, and the text
// names the count.
INSTANTIATE_TEST_SUITE_P(Table, BorrowDeskRenewLimitTest,
                         ::testing::Combine(kBothCollections,
                                            ::testing::Values(std::tuple{0, 0, "此书已经续借0次,不能续借了!"},
                                                              std::tuple{2, 1, ""},
                                                              std::tuple{2, 2, "此书已经续借2次,不能续借了!"})));

// Fines on or off, the due date of B0008, and what the return stores.
struct ReturnCase
{
    const char *name;
    bool finesOn;
    QDate due;
    int days;
    double fine;
};

void PrintTo(const ReturnCase &c, std::ostream *os)
{
    *os << c.name;
}

using BorrowDeskReturnTest = BorrowDeskTableTest<ReturnCase>;

// B0008's due date is moved for each case, and R0002 returns it today.
TEST_P(BorrowDeskReturnTest, OverdueDaysAndFine)
{
    const ReturnCase &c = testCase();
    app.sysParams.IfFine = c.finesOn;
    db().exec(sql(u"update BorrowInfo set ReturnDate = ? where Code = 'B0008' and State = '未还'"_s), {c.due});
    auto d = desk(Mode::Return, u"R0002"_s);
    ASSERT_TRUE(d->AddDetail(u"B0008"_s));
    const LoanRow &row = d->rows().first();
    EXPECT_EQ(row.State, u"新还"_s);
    EXPECT_EQ(row.ExceedDay, c.days);
    // Late case: due 2024-03-01 and returned 2024-03-05 makes 4 days. At 0.10 a day that is 0.4.
    EXPECT_DOUBLE_EQ(row.ExceedFund, c.fine);
    EXPECT_EQ(row.ReturnDate, kToday);

    ASSERT_TRUE(d->Confirm());
    EXPECT_EQ(prompt.texts(), QStringList{u"李四还书成功,本次还书1本！"_s});
    ResultSet loan = db().query(sql(u"select * from BorrowInfo where Code = 'B0008'"_s));
    ASSERT_EQ(loan.count(), 1);
    EXPECT_EQ(loan.text(u"State"), u"已还"_s);
    EXPECT_EQ(loan.date(u"ReturnDate"), kToday);
    EXPECT_EQ(loan.real(u"ExceedDay"), c.days);
    EXPECT_DOUBLE_EQ(loan.money(u"ExceedFund"), c.fine);
    ResultSet book = db().query(sql(u"select IsOut, Borrowman from BookInfo where Code = 'B0008'"_s));
    EXPECT_TRUE(book.text(u"IsOut").isEmpty());
    EXPECT_TRUE(book.text(u"Borrowman").isEmpty());
    EXPECT_EQ(readerCounter(u"R0002"_s, u"BookQty"_s), 4);
    // The overdue counter rises for a late return even with fines off. The held count drops from 5
    // to 4.
    EXPECT_EQ(readerCounter(u"R0002"_s, u"Overdue"_s), c.days > 0 ? 1 : 0);
    EXPECT_FALSE(d->waitingReservations());
}

// On the due date itself the loan is not late. With fines off the days are still counted, but no
// fine is charged.
INSTANTIATE_TEST_SUITE_P(
    Table, BorrowDeskReturnTest,
    ::testing::Combine(kBothCollections, ::testing::Values(ReturnCase{"Late", true, QDate(2024, 3, 1), 4, 0.4},
                                                           ReturnCase{"OnTheDueDate", true, kToday, 0, 0},
                                                           ReturnCase{"LateFinesOff", false, QDate(2024, 3, 1), 4, 0})),
    [](const auto &info) { return collectionName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name; });

TEST_P(BorrowDeskTest, ReturnByBookAloneLoadsTheBorrower)
{
    auto d = desk(Mode::Return, {});
    // Returning by copy alone loads the borrower, even a suspended one.
    ASSERT_TRUE(d->AddDetail(u"B0006"_s));
    EXPECT_EQ(d->reader().Code, u"R0003"_s);
    // Once R0003 is loaded, a copy held by someone else is refused.
    EXPECT_FALSE(d->AddDetail(u"B0004"_s));
    EXPECT_EQ(prompt.texts(), QStringList{u"此读者还未借出此书,请重新输入!"_s});
}

// A copy written off while out (the reader lost it) stays written off when it comes back.
TEST_P(BorrowDeskTest, ADiscardedCopyReturnedStaysDiscarded)
{
    db().exec(sql(u"update BookInfo set IsOut = '报废' where Code = 'B0006'"_s));
    auto d = desk(Mode::Return, {});
    ASSERT_TRUE(d->AddDetail(u"B0006"_s));
    ASSERT_TRUE(d->Confirm());
    // The return closes the loan but keeps the discarded state instead of clearing it.
    EXPECT_EQ(db().scalar(sql(u"select IsOut from BookInfo where Code = 'B0006'"_s)).toString(), u"报废"_s);
    EXPECT_EQ(db().scalar(sql(u"select State from BorrowInfo where Code = 'B0006'"_s)).toString(), u"已还"_s);
}

TEST_P(BorrowDeskTest, ReturnShowsTheWaitingReadersInReservationOrder)
{
    reserve(u"B0008"_s, u"R0004"_s, QDate(2024, 3, 3));
    // B0008's queue is R0005 (3-01) then R0004 (3-03), in date order and not in insertion order.
    reserve(u"B0008"_s, u"R0005"_s, QDate(2024, 3, 1));
    reserve(u"B0004"_s, u"R0001"_s, QDate(2024, 3, 2));
    auto d = desk(Mode::Return, u"R0002"_s);
    ASSERT_TRUE(d->AddDetail(u"B0008"_s));
    ASSERT_TRUE(d->AddDetail(u"B0003"_s));
    ASSERT_TRUE(d->Confirm());
    const auto waiting = d->waitingReservations();
    ASSERT_TRUE(waiting);
    QStringList queue;
    for (ResultSet rs = db().query(waiting->select, waiting->params); !rs.eof(); rs.next())
        queue << rs.text(u"Code") + u':' + rs.text(u"Rcode") + u':' + rs.text(u"ReaderName");
    // B0004's reservation is not listed because B0004 was not returned; only the returned copies'
    // queues appear.
    EXPECT_EQ(queue, (QStringList{u"B0008:R0005:钱七"_s, u"B0008:R0004:赵六"_s}));
}

// What changes under a scanned copy before the confirmation, and the refusal naming it.
struct Meanwhile
{
    const char *name;
    QString sql;
    QString text;
};

void PrintTo(const Meanwhile &c, std::ostream *os)
{
    *os << c.name;
}

using BorrowDeskMeanwhileTest = BorrowDeskTableTest<Meanwhile>;

// Each case changes B0101 on another connection after it was entered but before the confirmation.
TEST_P(BorrowDeskMeanwhileTest, RefusedConfirmationKeepsRowsAndChangesNothing)
{
    auto d = desk(Mode::Borrow, u"R0001"_s);
    ASSERT_TRUE(d->AddDetail(u"B0105"_s));
    ASSERT_TRUE(d->AddDetail(u"B0101"_s));
    const QStringList before = states(*d);
    fresh->openAnother()->exec(sql(testCase().sql));

    // The confirmation is refused with the copy named, the grid is kept as it was, and none of the
    // visit is written.
    EXPECT_FALSE(d->Confirm());
    EXPECT_EQ(prompt.texts(), QStringList{testCase().text});
    EXPECT_EQ(states(*d), before);
    EXPECT_EQ(d->LoanCount(), 3);
    // R0001 still has only B0001 open, B0105 is not lent, and neither counter moved.
    EXPECT_EQ(count(sql(u"BorrowInfo where Rcode = 'R0001' and State = '未还'"_s)), 1);
    EXPECT_EQ(count(sql(u"BookInfo where Code = 'B0105' and IsOut = '外借'"_s)), 0);
    EXPECT_EQ(readerCounter(u"R0001"_s, u"BookQty"_s), 1);
    EXPECT_EQ(readerCounter(u"R0001"_s, u"Times"_s), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BorrowDeskMeanwhileTest,
    ::testing::Combine(
        kBothCollections,
        ::testing::Values(
            Meanwhile{"Lent", u"insert into BorrowInfo (Code, Rcode, State) values ('B0101', 'R0005', '未还')"_s,
                      u"图书B0101已经被借出,不能借出!"_s},
            Meanwhile{"Discarded", u"update BookInfo set IsOut = '报废' where Code = 'B0101'"_s,
                      u"图书B0101已经报废,不能借出!"_s},
            Meanwhile{"Reserved", u"insert into BorrowInfo (Code, Rcode, State) values ('B0101', 'R0005', '预约')"_s,
                      u"图书B0101已经被他人预约,不能借出!"_s},
            Meanwhile{"Deleted", u"delete from BookInfo where Code = 'B0101'"_s, u"图书B0101已经不存在,不能借出!"_s})),
    [](const auto &info) { return collectionName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name; });

// Two desks on separate connections enter the same free copy. Only the first confirmation may lend
// it.
TEST_P(BorrowDeskTest, TwoDesksLendingOneCopyLendItOnce)
{
    std::unique_ptr<Database> second = fresh->openAnother();
    auto first = desk(Mode::Borrow, u"R0001"_s);
    auto other = desk(Mode::Borrow, u"R0005"_s, second.get());
    ASSERT_TRUE(first->AddDetail(u"B0101"_s));
    ASSERT_TRUE(other->AddDetail(u"B0101"_s));

    EXPECT_TRUE(first->Confirm());
    EXPECT_FALSE(other->Confirm());
    EXPECT_EQ(prompt.texts(), (QStringList{u"张三借书成功,本次借出1本！"_s, u"图书B0101已经被借出,不能借出!"_s}));
    // The losing desk keeps its row, so the operator can see what was refused.
    EXPECT_EQ(states(*other), QStringList{u"B0101:新借"_s});

    ResultSet open = db().query(sql(u"select Rcode from BorrowInfo where Code = 'B0101' and State = '未还'"_s));
    ASSERT_EQ(open.count(), 1);
    EXPECT_EQ(open.text(u"Rcode"), u"R0001"_s);
    EXPECT_EQ(readerCounter(u"R0001"_s, u"BookQty"_s), 2);
    EXPECT_EQ(readerCounter(u"R0001"_s, u"Times"_s), 4);
    EXPECT_EQ(readerCounter(u"R0005"_s, u"BookQty"_s), 0);
    EXPECT_EQ(readerCounter(u"R0005"_s, u"Times"_s), 3);
    ResultSet book = db().query(sql(u"select Times, Borrowman from BookInfo where Code = 'B0101'"_s));
    EXPECT_EQ(book.integer(u"Times"), 3);
    EXPECT_EQ(book.text(u"Borrowman"), u"张三"_s);
}

// The other desk lends the copy and commits while this confirmation runs: SQLite
// makes this one wait for the write lock, PostgreSQL for the open-loan index.
TEST_P(BorrowDeskTest, ADeskCommittingDuringTheConfirmationWins)
{
    // The other thread inserts an open loan for B0101 and holds its transaction uncommitted for
    // 300 ms.
    auto d = desk(Mode::Borrow, u"R0005"_s);
    ASSERT_TRUE(d->AddDetail(u"B0101"_s));
    std::promise<void> lent;
    std::thread other([&] {
        Database second;
        second.open(fresh->target());
        Transaction transaction(second);
        second.exec(sql(u"insert into BorrowInfo (Code, Rcode, State) values ('B0101', 'R0001', '未还')"_s));
        lent.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        transaction.commit();
    });
    // Confirm starts only after the insert is done, so it must wait for the commit and then see
    // the loan.
    lent.get_future().wait();
    EXPECT_FALSE(d->Confirm());
    other.join();
    EXPECT_EQ(prompt.texts(), QStringList{u"图书B0101已经被借出,不能借出!"_s});
    EXPECT_EQ(count(sql(u"BorrowInfo where Code = 'B0101' and State = '未还'"_s)), 1);
    // Nothing of R0005's visit is written.
    EXPECT_EQ(count(sql(u"BorrowInfo where Rcode = 'R0005'"_s)), 0);
    EXPECT_EQ(readerCounter(u"R0005"_s, u"BookQty"_s), 0);
    EXPECT_EQ(readerCounter(u"R0005"_s, u"Times"_s), 3);
}

TEST_P(BorrowDeskTest, ALoanReturnedAtTwoDesksCountsOnce)
{
    std::unique_ptr<Database> second = fresh->openAnother();
    // B0008 is made 4 days late, so a return counted twice would show in the overdue counter.
    db().exec(sql(u"update BorrowInfo set ReturnDate = ? where Code = 'B0008' and State = '未还'"_s),
              {QDate(2024, 3, 1)});
    auto first = desk(Mode::Return, u"R0002"_s);
    auto other = desk(Mode::Return, u"R0002"_s, second.get());
    ASSERT_TRUE(first->AddDetail(u"B0008"_s));
    ASSERT_TRUE(other->AddDetail(u"B0008"_s));

    EXPECT_TRUE(first->Confirm());
    // The second return succeeds without effect and says the copies were returned elsewhere.
    EXPECT_TRUE(other->Confirm());
    EXPECT_EQ(prompt.texts(), (QStringList{u"李四还书成功,本次还书1本！"_s, u"这些图书已在别处归还，本次未还书！"_s}));
    EXPECT_EQ(readerCounter(u"R0002"_s, u"BookQty"_s), 4);
    // Held 5 to 4 and overdue 0 to 1, each only once.
    EXPECT_EQ(readerCounter(u"R0002"_s, u"Overdue"_s), 1);
    EXPECT_EQ(count(sql(u"BorrowInfo where Code = 'B0008' and State = '已还'"_s)), 1);
}

TEST_P(BorrowDeskTest, ALoanReturnedElsewhereIsSaidAsSuchAtRenewal)
{
    if (!renews())
        GTEST_SKIP() << "no renewals";
    std::unique_ptr<Database> second = fresh->openAnother();
    auto first = desk(Mode::Renew, u"R0002"_s);
    auto other = desk(Mode::Renew, u"R0002"_s, second.get());
    ASSERT_TRUE(first->AddDetail(u"B0004"_s));
    ASSERT_TRUE(first->AddDetail(u"B0008"_s));
    ASSERT_TRUE(other->AddDetail(u"B0008"_s));
    // The first desk takes B0008 back before the second desk's renewal is confirmed.
    auto returning = desk(Mode::Return, u"R0002"_s);
    ASSERT_TRUE(returning->AddDetail(u"B0008"_s));
    ASSERT_TRUE(returning->Confirm());
    prompt.shown.clear();

    // The other desk's only row was returned, so it renews nothing and says so.
    EXPECT_TRUE(other->Confirm());
    EXPECT_TRUE(first->Confirm());
    EXPECT_EQ(prompt.texts(), (QStringList{u"这些图书已在别处归还，本次未续借！"_s,
                                           u"李四续借成功,本次续借1本！\n另有1本已在别处归还，本次未续借。"_s}));
    EXPECT_EQ(count(sql(u"BorrowInfo where Code = 'B0004' and RenewTimes = 1"_s)), 1);
}

// Another desk holds the copy's row and then waits for the reader this
// confirmation has locked: PostgreSQL breaks the deadlock by aborting the
// confirmation (its shorter deadlock_timeout makes it the one that looks), which
// is then tried again and written once.
TEST_P(BorrowDeskTest, AConfirmationBrokenOffByADeadlockIsTriedAgain)
{
    if (db().engine() != Engine::PostgreSQL)
        GTEST_SKIP() << "SQLite writers queue for one lock and never deadlock";
    // A shorter deadlock_timeout on this session makes the confirmation the one that detects the
    // deadlock and is aborted.
    db().execDirect(u"SET deadlock_timeout = '200ms'"_s);
    auto d = desk(Mode::Borrow, u"R0005"_s);
    ASSERT_TRUE(d->AddDetail(u"B0101"_s));
    std::promise<void> copyLocked;
    bool otherFailed = false;
    std::thread other([&] {
        Database second;
        second.open(fresh->target());
        // Outside any transaction, which would see one snapshot of the activity view.
        Database watcher;
        watcher.open(fresh->target());
        Transaction transaction(second);
        // A no-op update takes the row lock on copy B0101.
        second.exec(sql(u"update BookInfo set Times = Times where Code = 'B0101'"_s));
        copyLocked.set_value();
        // Until the confirmation waits for the copy (bounded: a fault fails, never hangs).
        for (int i = 0; i < 1000 && waitingForLocks(watcher) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        try {
            // Now the thread waits for the reader row the confirmation locked, which closes the
            // deadlock. This update must succeed once the confirmation is aborted.
            second.exec(u"update ReaderInfo set Times = Times where Code = 'R0005'"_s);
            transaction.commit();
        } catch (const DbError &) {
            otherFailed = true;
        }
    });
    copyLocked.get_future().wait();
    const bool confirmed = d->Confirm();
    other.join();
    ASSERT_FALSE(otherFailed);
    // After the retry, the loan and the counters are written exactly once.
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(prompt.texts(), QStringList{u"钱七借书成功,本次借出1本！"_s});
    EXPECT_EQ(count(sql(u"BorrowInfo where Code = 'B0101' and State = '未还' and Rcode = 'R0005'"_s)), 1);
    EXPECT_EQ(readerCounter(u"R0005"_s, u"BookQty"_s), 1);
    EXPECT_EQ(readerCounter(u"R0005"_s, u"Times"_s), 4);
}

// One loan renewed at two desks: the type allows one renewal, and the second
// confirmation finds it used.
TEST_P(BorrowDeskTest, TheRenewalLimitIsCheckedAgainAtConfirmation)
{
    if (!renews())
        GTEST_SKIP() << "no renewals";
    std::unique_ptr<Database> second = fresh->openAnother();
    auto first = desk(Mode::Renew, u"R0002"_s);
    auto other = desk(Mode::Renew, u"R0002"_s, second.get());
    ASSERT_TRUE(first->AddDetail(u"B0004"_s));
    ASSERT_TRUE(other->AddDetail(u"B0004"_s));
    ASSERT_TRUE(first->Confirm());
    prompt.shown.clear();

    // The first confirmation used B0004's one allowed renewal, so the second must refuse from the
    // stored count, with the copy named.
    EXPECT_FALSE(other->Confirm());
    EXPECT_EQ(prompt.texts(), QStringList{u"图书B0004：此书已经续借1次,不能续借了!"_s});
    EXPECT_EQ(count(sql(u"BorrowInfo where Code = 'B0004' and State = '未还' and RenewTimes = 1"_s)), 1);
    EXPECT_FALSE(other->rows().isEmpty()); // a refused confirmation keeps the visit
}

// PostgreSQL reads committed rows only: desk A has counted the reader's loans and
// is held up before its commit while desk B confirms for the same reader. B must
// wait for A and then count A's loan.
TEST_P(BorrowDeskTest, TwoDesksServingOneReaderTakeTurnsAtConfirmation)
{
    if (db().engine() != Engine::PostgreSQL)
        GTEST_SKIP() << "SQLite's BEGIN IMMEDIATE lets one desk write at a time";
    // R0006 is of type 满额, which allows one loan.
    addReader(u"R0006"_s, u"孙八"_s, u"满额"_s);
    Database holder;
    holder.open(fresh->target());
    Transaction holdBook(holder);
    // This transaction keeps B0101's row locked, so desk A stops inside its confirmation.
    holder.query(sql(u"select Code from BookInfo where Code = 'B0101' for update"_s));

    // Each thread opens its own connection and uses a SilentPrompt, so no prompt is shared between
    // threads.
    const auto visit = [this](const QString &copy, bool &saved) {
        Database own;
        own.open(fresh->target());
        SilentPrompt silent;
        BorrowDesk d(own, silent, app, *collection);
        d.LoadReader(u"R0006"_s);
        if (d.AddDetail(copy))
            saved = d.Confirm();
    };
    bool savedA = false;
    bool savedB = false;
    std::thread a(visit, u"B0101"_s, std::ref(savedA));
    const auto waiting = [this] { return waitingForLocks(db()); };
    // A waits for the copy's lock (bounded, so a fault fails the test instead of hanging it).
    for (int i = 0; i < 1000 && waiting() < 1; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Exactly one session, desk A, is waiting at this point.
    EXPECT_EQ(waiting(), 1);
    std::thread b(visit, u"B0105"_s, std::ref(savedB));
    // B waits for A's lock on the reader; without it B would write at once.
    for (int i = 0; i < 200 && waiting() < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Releasing the copy lets A commit. B must then count A's loan and be refused for the one-loan
    // limit.
    holdBook.commit();
    a.join();
    b.join();
    EXPECT_TRUE(savedA);
    EXPECT_FALSE(savedB);
    EXPECT_EQ(count(sql(u"BorrowInfo where Rcode = 'R0006' and State = '未还'"_s)), 1);
    EXPECT_EQ(readerCounter(u"R0006"_s, u"BookQty"_s), 1);
}

// One reader served at two desks at once never holds more than the type allows.
TEST_P(BorrowDeskTest, TheLimitIsCheckedAgainAtConfirmation)
{
    std::unique_ptr<Database> second = fresh->openAnother();
    for (int i = 1; i <= 6; ++i)
        addBook(u"B02%1"_s.arg(i, 2, 10, QChar(u'0')));
    auto first = desk(Mode::Borrow, u"R0005"_s);
    auto other = desk(Mode::Borrow, u"R0005"_s, second.get());
    for (const QString &code : {u"B0201"_s, u"B0202"_s, u"B0203"_s})
        ASSERT_TRUE(first->AddDetail(code));
    for (const QString &code : {u"B0204"_s, u"B0205"_s, u"B0206"_s})
        ASSERT_TRUE(other->AddDetail(code));
    ASSERT_TRUE(first->Confirm());
    prompt.shown.clear();

    // Three held plus three more would make 6 against a limit of 5, so the second desk is refused
    // and keeps its three rows.
    EXPECT_FALSE(other->Confirm());
    EXPECT_EQ(prompt.texts(), QStringList{u"借书数量超出5本,不能再借!"_s});
    EXPECT_EQ(count(sql(u"BorrowInfo where Rcode = 'R0005' and State = '未还'"_s)), 3);
    EXPECT_EQ(other->rows().size(), 3);
}

// Names the instances Books and Magazines.
INSTANTIATE_TEST_SUITE_P(Desks, BorrowDeskTest, kBothCollections,
                         [](const auto &info) { return collectionName(info.param); });

} // namespace
