/*
 * Checks ClearData against a seeded library database. The fixture adds one reader, two books, one
 * magazine and the same six loans to both BorrowInfo and BorrowInfo1. The tests then call
 * ClearData's defaultRange, rowsToClear, confirm and run, and read the tables back with plain SQL
 * through codes() and count(). Messages go to a ScriptedPrompt that records what was shown and
 * answers from a scripted list, and the progress values run reports are collected in order through
 * record().
 */
#include "core/app/ClearData.h"
#include "support/Printers.h"
#include "support/ScriptedPrompt.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tarvo;
using ClearData::Choice;

namespace {

class ClearDataTest : public test::DatabaseTest
{
protected:
    void SetUp() override
    {
        test::DatabaseTest::SetUp();
        // When the base setup failed or skipped there is no usable database, so no rows are
        // inserted.
        if (HasFatalFailure() || IsSkipped())
            return;
        // Times 9 and the BookQty values let the circulation test see counts zeroed while the
        // history count is kept.
        db().exec(u"insert into ReaderInfo (Code, Name, Times, BookQty, BookQty1) values ('R1', '张三', 9, 2, 1)"_s);
        db().exec(
            u"insert into BookInfo (Code, Name, IsOut, Borrowman, Times) values ('B1', '红楼梦', '外借', '张三', 4)"_s);
        // B2 has a state other than lent and must come through circulation clearing unchanged.
        db().exec(u"insert into BookInfo (Code, Name, IsOut) values ('B2', '水浒传', '报废')"_s);
        db().exec(u"insert into MagzInfo (Code, Name, IsOut, Borrowman) values ('M1', '读者', '外借', '张三')"_s);
        for (const QString &table : {u"BorrowInfo"_s, u"BorrowInfo1"_s}) {
            const QString insert = u"insert into "_s + table +
                                   u" (Code, Rcode, State, BorrowDate, ReturnDate) values (?, 'R1', ?, ?, ?)"_s;
            // Returned on the day before, the first day, the last day and the day after the range.
            for (const auto &[code, state, returned] :
                 {std::tuple{u"L1"_s, u"已还"_s, QDate(2024, 3, 30)},
                  std::tuple{u"L2"_s, u"已还"_s, QDate(2024, 3, 31)},
                  std::tuple{u"L3"_s, u"已还"_s, QDate(2024, 4, 30)}, std::tuple{u"L4"_s, u"已还"_s, QDate(2024, 5, 1)},
                  std::tuple{u"L5"_s, u"未还"_s, QDate(2024, 4, 10)},
                  std::tuple{u"L6"_s, u"预约"_s, QDate(2024, 4, 10)}})
                db().exec(insert, {code, state, returned.addDays(-10), returned});
        }
    }

    test::ScriptedPrompt prompt;
    QList<int> progress;
    // The closure captures the fixture, which outlives every run call in a test.
    std::function<void(int)> record()
    {
        return [this](int value) { progress << value; };
    }
    // Collects the first column of each row in the order the query returns them.
    QStringList codes(const QString &sql)
    {
        ResultSet rows = db().query(sql);
        QStringList result;
        for (rows.first(); !rows.eof(); rows.next())
            result << rows.text(rows.fieldNames().first());
        return result;
    }
    int count(const QString &table) { return db().scalar(u"select count(*) from "_s + table).toInt(); }
};

TEST(ClearDataRangeTest, theOfferedRangeEndsWithThePreviousMonth)
{
    const ClearData::Range range = ClearData::defaultRange(QDate(2024, 5, 6));
    // For 2024-05-06 the range runs from 2024-03-31 to 2024-04-30; the next line shows the end
    // following a leap-year February.
    EXPECT_EQ(range.from, QDate(2024, 3, 31));
    EXPECT_EQ(range.to, QDate(2024, 4, 30));
    EXPECT_EQ(ClearData::defaultRange(QDate(2024, 3, 1)).to, QDate(2024, 2, 29));
}

TEST_F(ClearDataTest, aPeriodClearsOnlyReturnedLoansWithBothEndsIncluded)
{
    // L2 and L3, returned on the first and last day of the range, go from both tables; L1 and L4
    // lie just outside, L5 and L6 are not returned.
    EXPECT_TRUE(
        ClearData::run(db(), prompt, Choice::ReturnedBetween, ClearData::defaultRange(QDate(2024, 5, 6)), record()));
    for (const QString &table : {u"BorrowInfo"_s, u"BorrowInfo1"_s})
        EXPECT_EQ(codes(u"select Code from "_s + table + u" order by Code"_s),
                  (QStringList{u"L1"_s, u"L4"_s, u"L5"_s, u"L6"_s}));
    EXPECT_EQ(prompt.texts(), QStringList{u"清理成功!"_s});
    // Progress for a period clear is reported as 0, 40 and 100.
    EXPECT_EQ(progress, (QList<int>{0, 40, 100}));
}

// Nothing goes unasked: the question names what and how many rows, and No is the default.
TEST_F(ClearDataTest, clearingAsksFirstAndNoKeepsEverything)
{
    const ClearData::Range range = ClearData::defaultRange(QDate(2024, 5, 6));
    // 4 is L2 and L3 in each of the two loan tables; 12 is all six loans in both tables.
    EXPECT_EQ(ClearData::rowsToClear(db(), Choice::ReturnedBetween, range), 4);
    EXPECT_EQ(ClearData::rowsToClear(db(), Choice::Circulation, range), 12);
    // With no answer scripted the question is declined, and the loan table still holds all 6 rows.
    EXPECT_FALSE(ClearData::confirm(db(), prompt, Choice::ReturnedBetween, range));
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.shown.first().text,
              u"确定要清理2024-03-31至2024-04-30的还书数据吗？\n共有 4 条记录将被删除，此操作不能撤销。"_s);
    EXPECT_EQ(prompt.shown.first().defaultButton, Prompt::Button::No);
    EXPECT_EQ(count(u"BorrowInfo"_s), 6);
    prompt.answers = {Prompt::Button::Yes};
    EXPECT_TRUE(ClearData::confirm(db(), prompt, Choice::Everything, range));
    prompt.shown.clear();
    // A range with nothing to clear shows a message instead of the question and returns false.
    EXPECT_FALSE(ClearData::confirm(db(), prompt, Choice::ReturnedBetween, {QDate(2020, 1, 1), QDate(2020, 1, 2)}));
    EXPECT_EQ(prompt.texts(), QStringList{u"没有要清理的数据。"_s});
}

TEST_F(ClearDataTest, circulationClearingPutsEveryCopyBackAndKeepsTheHistoryCounts)
{
    EXPECT_TRUE(ClearData::run(db(), prompt, Choice::Circulation, {}, record()));
    EXPECT_EQ(count(u"BorrowInfo"_s) + count(u"BorrowInfo1"_s), 0);
    // The lent book B1 is back with empty IsOut and Borrowman, while B2 keeps its state and books
    // and readers keep their Times.
    EXPECT_EQ(codes(u"select Code from BookInfo where IsOut = '' and Borrowman = ''"_s), QStringList{u"B1"_s});
    EXPECT_EQ(codes(u"select Code from BookInfo where IsOut = '报废'"_s), QStringList{u"B2"_s});
    EXPECT_EQ(codes(u"select Code from MagzInfo where IsOut = ''"_s), QStringList{u"M1"_s});
    EXPECT_EQ(codes(u"select Code from ReaderInfo where BookQty = 0 and BookQty1 = 0 and Times = 9"_s),
              QStringList{u"R1"_s});
    EXPECT_EQ(codes(u"select Code from BookInfo where Times = 4"_s), QStringList{u"B1"_s});
    EXPECT_EQ(progress, (QList<int>{0, 40, 100}));
}

TEST_F(ClearDataTest, clearingEverythingKeepsOperatorsParametersLayoutsAndClasses)
{
    const int layouts = count(u"TableStructure"_s);
    const int classes = count(u"Type"_s);
    // A publisher row is added so its survival is checked against a table known to hold data.
    db().exec(u"insert into Bookpub (Code, Isbn) values ('某出版社', '7-999')"_s);
    const int publishers = count(u"Bookpub"_s);
    // ReaderType must hold rows beforehand, or finding it empty afterwards would prove nothing.
    ASSERT_GT(count(u"ReaderType"_s), 0);
    EXPECT_TRUE(ClearData::run(db(), prompt, Choice::Everything, {}, record()));
    for (const QString &table : {u"BookInfo"_s, u"MagzInfo"_s, u"ReaderInfo"_s, u"ReaderType"_s, u"BorrowInfo"_s,
                                 u"BorrowInfo1"_s, u"Bookposi"_s, u"Readerdept"_s})
        EXPECT_EQ(count(table), 0) << qPrintable(table);
    EXPECT_EQ(count(u"SystemUser"_s), 1);
    EXPECT_EQ(count(u"UserModule"_s), 35);
    EXPECT_EQ(count(u"Bookpub"_s), publishers);
    EXPECT_EQ(count(u"TableStructure"_s), layouts);
    EXPECT_EQ(count(u"Type"_s), classes);
    // Clearing everything reports two more steps than the other choices: 0, 20, 40, 60, 100.
    EXPECT_EQ(progress, (QList<int>{0, 20, 40, 60, 100}));
    // The title search knows none of the copies that went, and finds a copy added after.
    if (db().engine() == Engine::SQLite) {
        db().exec(u"insert into BookInfo (Code, Name) values ('N1', '新编红楼梦')"_s);
        // The full-text table joins BookInfo on rowid = Id; only the newly added N1 matches, so no
        // entry of a deleted copy remains.
        EXPECT_EQ(codes(u"select b.Code from BookInfo b join BookInfoText t on t.rowid = b.Id"
                        " where BookInfoText match '\"红楼梦\"'"_s),
                  QStringList{u"N1"_s});
        // The delete trigger that keeps the text index in step must still exist after the clear.
        EXPECT_EQ(db().scalar(u"select count(*) from sqlite_master where name = 'BookInfoText_ad'"_s).toInt(), 1);
        // The FTS5 integrity-check command fails when the index disagrees with its content.
        EXPECT_NO_THROW(db().exec(u"INSERT INTO BookInfoText(BookInfoText) VALUES ('integrity-check')"_s));
    }
}

TEST_F(ClearDataTest, aFailureRollsEverythingBack)
{
    // The engine refuses to delete magazine loans, after the book loans are gone.
    if (db().engine() == Engine::SQLite) {
        // A temporary trigger on BorrowInfo1 aborts every delete with the message refused.
        db().execDirect(u"CREATE TEMP TRIGGER keep BEFORE DELETE ON main.BorrowInfo1"
                        " BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
    } else {
        db().execDirect(u"CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$"
                        " LANGUAGE plpgsql"_s);
        db().execDirect(u"CREATE TRIGGER keep BEFORE DELETE ON BorrowInfo1 FOR EACH ROW EXECUTE FUNCTION refuse()"_s);
    }
    // run returns false and shows exactly one error prompt carrying the engine's message.
    EXPECT_FALSE(ClearData::run(db(), prompt, Choice::Circulation, {}, record()));
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.shown.first().kind, test::ScriptedPrompt::Kind::Error);
    EXPECT_TRUE(prompt.shown.first().text.contains(u"refused"_s));
    // BorrowInfo, cleared before the refusal, has its 6 rows back and B1 is still lent, so every
    // step was rolled back and no transaction is left open.
    EXPECT_EQ(count(u"BorrowInfo"_s), 6);
    EXPECT_EQ(codes(u"select Code from BookInfo where IsOut = '外借'"_s), QStringList{u"B1"_s});
    EXPECT_FALSE(db().inTransaction());
}

} // namespace
