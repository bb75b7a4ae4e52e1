/*
 * Checks Lookup over the definitions in Lookups: which rows narrow(mode, text) returns, a
 * definition's caption, columns and modes, and how a statement that runs too long is stopped.
 * SetUp writes 32 readers in one committed transaction. codes() walks a returned ResultSet and
 * collects its Code values. Mode 0 searches by code, mode 1 by name or its letter codes, and mode
 * 2 by a third field (department for readers, SortCode for magazines).
 */
#include "core/db/Transaction.h"
#include "core/framework/Lookups.h"
#include "support/Printers.h"
#include "support/TestDatabase.h"

#include "core/db/DbError.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tarvo;

namespace {

class LookupTest : public test::DatabaseTest
{
protected:
    void SetUp() override
    {
        test::DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        Transaction t(db());
        // Codes run from 2029 down to 2000 as i rises, so the lookup's ascending order can't come
        // from insertion order.
        for (int i = 0; i < 30; ++i)
            db().exec(u"insert into ReaderInfo (Code, Name, Department) values (?, ?, ?)"_s,
                      {u"20%1"_s.arg(29 - i, 2, 10, QLatin1Char('0')), u"读者%1"_s.arg(i), u"初一(1)班"_s});
        db().exec(u"insert into ReaderInfo (Code, Name, Py, Wb, Wbh, Department) values"
                  " ('3001', '张三', 'zs', 'xd', 'zh', '语文组'), ('2999', '李四', 'ls', 'sl', 'hs', '数学组')"_s);
        t.commit();
    }

    static QStringList codes(ResultSet rs)
    {
        QStringList out;
        for (; !rs.eof(); rs.next())
            out << rs.text(u"Code");
        return out;
    }
};

TEST_F(LookupTest, narrowsByCodeToTheFirstTwentyInOrder)
{
    Lookup readers(db(), Lookups::reader());
    EXPECT_EQ(readers.open().count(), 32);
    // The twenty lowest of the thirty 20xx codes come back in ascending order, 2000 to 2019.
    const QStringList preset = codes(readers.narrow(0, u"20"_s));
    ASSERT_EQ(preset.size(), 20);
    EXPECT_EQ(preset.first(), u"2000"_s);
    EXPECT_EQ(preset.last(), u"2019"_s);
    // Empty text matches every reader and still stops at twenty.
    EXPECT_EQ(codes(readers.narrow(0, QString())).size(), 20);
    // No code starts with 9, and 2009 and 2999 are not returned, so a 9 inside a code does not
    // match.
    EXPECT_TRUE(codes(readers.narrow(0, u"9"_s)).isEmpty());
}

TEST_F(LookupTest, nameModeFindsByNameOrInitials)
{
    Lookup readers(db(), Lookups::reader());
    EXPECT_EQ(codes(readers.narrow(1, u"zs"_s)), QStringList{u"3001"_s});   // pinyin initials
    EXPECT_EQ(codes(readers.narrow(1, u"XD"_s)), QStringList{u"3001"_s});   // wubi, any case
    EXPECT_EQ(codes(readers.narrow(1, u"hs"_s)), QStringList{u"2999"_s});   // strokes
    EXPECT_EQ(codes(readers.narrow(1, u"四"_s)), QStringList{u"2999"_s});   // one character of the name
    EXPECT_EQ(codes(readers.narrow(2, u"数学"_s)), QStringList{u"2999"_s}); // department
    // The quote is taken as plain text: it finds nothing and the query does not fail.
    EXPECT_TRUE(codes(readers.narrow(1, u"'"_s)).isEmpty());                // a quote is just text
}

TEST_F(LookupTest, magazineCopiesShowTheirIssueAndTheDueDateOfAnOpenLoan)
{
    db().exec(u"insert into MagzInfo (Code, Name, SortCode, Orderyear, PeriodNo, Py) values"
              " ('Q1', '读者', 'G2', '2024', '3', 'dz'), ('Q2', '读书', 'G2', '2024', '4', 'ds'),"
              " ('B1', '科学画报', 'N4', '2023', '12', 'kxhb')"_s);
    // Q2 has an open 未还 loan due 03-20, while Q1's loan was returned.
    db().exec(u"insert into BorrowInfo1 (Code, Rcode, State, ReturnDate) values ('Q2', '3001', '未还', ?),"
              " ('Q1', '3001', '已还', ?)"_s,
              {QDate(2024, 3, 20), QDate(2024, 3, 1)});
    Lookup magazines(db(), Lookups::magazine(db().engine()));
    EXPECT_EQ(magazines.definition().caption, u"选择期刊"_s);
    QStringList titles;
    for (const GridColumn &c : magazines.definition().columns)
        titles << c.title;
    EXPECT_EQ(titles, (QStringList{u"状态"_s, u"编号"_s, u"名称"_s, u"年度"_s, u"期号"_s, u"应还日"_s, u"分类号"_s,
                                   u"限制否"_s}));
    // The lower-case q matches Q1 and Q2 but not B1.
    EXPECT_EQ(codes(magazines.narrow(0, u"q"_s)), (QStringList{u"Q1"_s, u"Q2"_s}));
    EXPECT_EQ(codes(magazines.narrow(1, u"读"_s)), (QStringList{u"Q1"_s, u"Q2"_s}));
    EXPECT_EQ(codes(magazines.narrow(1, u"kx"_s)), QStringList{u"B1"_s});
    EXPECT_EQ(codes(magazines.narrow(2, u"N"_s)), QStringList{u"B1"_s});
    ResultSet lent = magazines.narrow(0, u"Q2"_s);
    EXPECT_EQ(lent.date(u"ReturnDate"), QDate(2024, 3, 20));
    EXPECT_EQ(lent.text(u"PeriodNo"), u"4"_s);
    EXPECT_TRUE(magazines.narrow(0, u"Q1"_s).isNull(u"ReturnDate")); // returned: no due date
}

TEST_F(LookupTest, supplierListIsAPlainPickList)
{
    // The table is emptied first, so the count below is exactly the two rows inserted.
    db().exec(u"delete from Booksupplier"_s);
    db().exec(u"insert into Booksupplier (Code) values ('新华书店'), ('人天书店')"_s);
    Lookup suppliers(db(), Lookups::supplier());
    EXPECT_TRUE(suppliers.definition().modes.isEmpty());
    EXPECT_EQ(suppliers.definition().columns.size(), 1);
    EXPECT_EQ(codes(suppliers.open()).size(), 2);
}

// A keystroke never hangs the desk: a statement running past its time limit is
// abandoned, and the connection works on afterwards.
TEST_F(LookupTest, aRunawayStatementIsAbandonedAtItsTimeLimit)
{
    const QString endless = u"with recursive c(x) as (select 1 union all select x + 1 from c)"
                            " select count(*) from c"_s;
    QElapsedTimer clock;
    clock.start();
    {
        // The 300 ms limit holds only inside this block, so the check query after it runs without
        // one.
        Database::TimeLimit limit(db(), 300);
        EXPECT_THROW(db().query(endless), DbError);
        EXPECT_TRUE(limit.expired());
    }
    // Well under five seconds: the endless count was cut off, not left running.
    EXPECT_LT(clock.elapsed(), 5000);
    // All 32 readers still read back, so the connection works after the abandoned statement.
    EXPECT_EQ(db().scalar(u"select count(*) from ReaderInfo"_s).toInt(), 32);
}

// On the server a reader can be held up by another desk's lock: the lookup gives up
// after its time limit and says so.
TEST_F(LookupTest, aLookupHeldUpByALockGivesUpWithItsMessage)
{
    if (db().engine() != Engine::PostgreSQL)
        GTEST_SKIP() << "SQLite readers are never held up by a writer (WAL)";
    std::unique_ptr<Database> other = fresh->openAnother();
    // The second connection's transaction holds the exclusive lock until the test ends, so any
    // read of ReaderInfo through db() has to wait.
    Transaction locking(*other);
    other->execDirect(u"lock table ReaderInfo in access exclusive mode"_s);
    Lookup readers(db(), Lookups::reader());
    try {
        // This should throw a DbError carrying Lookup::kTooSlow; if it returns instead, the test
        // fails.
        readers.narrow(0, u"20"_s);
        ADD_FAILURE() << "the lookup did not give up";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), Lookup::kTooSlow);
    }
}

} // namespace
