/*
 * Tests RecordActions::SaveRecord and RecordActions::DeleteRecord against a test database, with a
 * ScriptedPrompt in place of message boxes: each test queues the buttons it will answer and
 * afterwards reads back every message that was shown. The save tests take an EditRecord from Add
 * to Edit mode. They pass a validation callback and a before-save callback, then check the stored
 * rows, the transaction state, the mode and the failure text. The delete tests pass a refusal
 * check and a callback for dependent rows, and compare the DeleteResult returned. The fixture's
 * helpers count rows through a scalar query and seed a reader with one borrow row.
 */
#include "core/framework/RecordActions.h"
#include "core/framework/EditRecord.h"
#include "support/Printers.h"
#include "support/ScriptedPrompt.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tarvo;
using RecordActions::DeleteResult;

namespace {

class RecordActionsTest : public test::DatabaseTest
{
protected:
    // Tests assign answers before any call that asks a question. The shown list keeps each
    // message's text, caption and buttons, so a test that expects silence checks that shown is
    // still empty.
    test::ScriptedPrompt prompt;

    // Takes the first value the query returns as an int, so a count(*) query gives the number of
    // matching rows, or 0 on an empty table.
    int count(const QString &sql) { return db().scalar(sql).toInt(); }
    // Every seeded reader gets a borrow row with the same code B1, so after two calls BorrowInfo
    // holds two B1 rows. The delete tests therefore tell them apart by Rcode.
    void addReader(const QString &code)
    {
        db().exec(u"insert into ReaderInfo (Code, Name) values (?, '读者')"_s, {code});
        db().exec(u"insert into BorrowInfo (Code, Rcode, State) values ('B1', ?, '已还')"_s, {code});
    }
};

TEST_F(RecordActionsTest, savesANewRecordThenEditsIt)
{
    EditRecord reader(db(), u"ReaderInfo"_s);
    reader.append(u"Code"_s);
    // The field is named in lower case here, yet the row is later found under Code = 'R1', so
    // setValue matches field names regardless of case.
    reader.setValue(u"code"_s, u"R1"_s);
    reader.setValue(u"Name"_s, u"张三"_s);
    reader.setValue(u"RegDate"_s, QDate(2024, 5, 6));
    reader.setValue(u"Remarks"_s, QString()); // an empty text is stored as null
    // The flag proves that the fifth argument runs on a save that succeeds.
    bool beforeSaveRan = false;
    ASSERT_TRUE(RecordActions::SaveRecord(
        db(), prompt, reader, [] { return true; }, [&] { beforeSaveRan = true; }));
    EXPECT_TRUE(beforeSaveRan);
    // After the first insert the record switches to Edit, so the next SaveRecord updates this row
    // instead of adding another.
    EXPECT_EQ(reader.mode(), EditRecord::Mode::Edit);
    EXPECT_EQ(
        count(u"select count(*) from ReaderInfo where Code = 'R1' and RegDate = '2024-05-06' and Remarks is null"_s),
        1);

    // A changed key is written to the row it came from.
    reader.setValue(u"Code"_s, u"R2"_s);
    // Empty callbacks are allowed: no validation is applied and nothing extra is written.
    ASSERT_TRUE(RecordActions::SaveRecord(db(), prompt, reader, {}, {}));
    EditRecord again(db(), u"ReaderInfo"_s);
    // Loading by r2 finds the row stored as R2, so the key lookup ignores case as well.
    ASSERT_TRUE(again.load(u"Code"_s, u"r2"_s));
    EXPECT_EQ(again.text(u"Name"_s), u"张三"_s);
    // A single row means the update rewrote R1 as R2 rather than inserting R2 beside it.
    EXPECT_EQ(count(u"select count(*) from ReaderInfo"_s), 1);
    EXPECT_TRUE(prompt.shown.isEmpty());
}

TEST_F(RecordActionsTest, refusedDataSavesNothingAndKeepsTheInput)
{
    EditRecord reader(db(), u"ReaderInfo"_s);
    reader.setValue(u"Code"_s, u"R1"_s);
    // The validation callback returns false, so SaveRecord stops before any write and reports
    // failure.
    EXPECT_FALSE(RecordActions::SaveRecord(db(), prompt, reader, [] { return false; }, {}));
    EXPECT_EQ(count(u"select count(*) from ReaderInfo"_s), 0);
    EXPECT_EQ(reader.text(u"Code"_s), u"R1"_s);
    EXPECT_TRUE(prompt.shown.isEmpty()); // the check itself says why
}

TEST_F(RecordActionsTest, aFailedPostRollsBackEverythingAndStaysEditable)
{
    EditRecord book(db(), u"BookInfo"_s);
    book.append(u"Code"_s);
    book.setValue(u"Code"_s, u"B1"_s);
    book.setValue(u"Name"_s, QString(101, QChar(u'书'))); // one character too long
    // This runs inside the save's transaction, so its Bookposi row must disappear together with
    // the BookInfo insert that fails.
    const auto sideWrite = [&] { db().exec(u"insert into Bookposi (Code) values ('新架')"_s); };

    EXPECT_FALSE(RecordActions::SaveRecord(db(), prompt, book, {}, sideWrite));
    EXPECT_EQ(prompt.texts(), QStringList{u"存盘失败！\n中文名称最多100个字。"_s}); // named as the window names it
    EXPECT_EQ(count(u"select count(*) from BookInfo"_s), 0);
    // The side write was rolled back along with the failed post, not committed separately.
    EXPECT_EQ(count(u"select count(*) from Bookposi where Code = '新架'"_s), 0);
    // The transaction is closed even after a failure, so a later save can begin its own.
    EXPECT_FALSE(db().inTransaction());
    // The record stays in Add mode, so once the name is corrected the retry inserts the row again
    // rather than trying an update.
    EXPECT_EQ(book.mode(), EditRecord::Mode::Add);

    book.setValue(u"Name"_s, u"红楼梦"_s); // corrected, saved again
    // sideWrite runs again on the retry, and this time its row is kept.
    EXPECT_TRUE(RecordActions::SaveRecord(db(), prompt, book, {}, sideWrite));
    EXPECT_EQ(count(u"select count(*) from BookInfo where Name = '红楼梦'"_s), 1);
    EXPECT_EQ(count(u"select count(*) from Bookposi where Code = '新架'"_s), 1);
}

// A row another desk deleted meanwhile: the save fails and says why, it never reports
// success for a write that changed nothing.
TEST_F(RecordActionsTest, aSaveOfARowDeletedElsewhereFails)
{
    db().exec(u"insert into ReaderType (Code, CeQty) values ('学生', 5)"_s);
    EditRecord type(db(), u"ReaderType"_s);
    ASSERT_TRUE(type.load(u"Code"_s, u"学生"_s));
    // A second connection deletes the row after it was loaded, so the update that follows matches
    // no row.
    fresh->openAnother()->exec(u"delete from ReaderType where Code = '学生'"_s);
    type.setValue(u"CeQty"_s, 6);
    // An update that changes zero rows counts as a failure and reports EditRecord::kRecordGone
    // after the save-failure heading.
    EXPECT_FALSE(RecordActions::SaveRecord(db(), prompt, type, {}, {}));
    EXPECT_EQ(prompt.texts(), QStringList{u"存盘失败！\n"_s + EditRecord::kRecordGone});
    // The failed update does not recreate the deleted row.
    EXPECT_EQ(count(u"select count(*) from ReaderType where Code = '学生'"_s), 0);
}

// A number out of its field's range is said with the range.
TEST_F(RecordActionsTest, aNumberOutOfRangeIsSaidWithItsRange)
{
    EditRecord type(db(), u"ReaderType"_s);
    type.append(u"Code"_s);
    type.setValue(u"Code"_s, u"研究生"_s);
    // 99999 lies above the field's limit, and the message is expected to state that limit as
    // 32767.
    type.setValue(u"CeQty"_s, 99999);
    EXPECT_FALSE(RecordActions::SaveRecord(db(), prompt, type, {}, {}));
    // SQLite names the field (借书册数); the server says only which range.
    ASSERT_EQ(prompt.texts().size(), 1);
    // On failure the whole message is printed, so the mismatching text is visible.
    EXPECT_TRUE(prompt.texts().first().startsWith(u"存盘失败！\n"_s)) << qPrintable(prompt.texts().first());
    EXPECT_TRUE(prompt.texts().first().contains(u"32767"_s)) << qPrintable(prompt.texts().first());
    EXPECT_EQ(count(u"select count(*) from ReaderType where Code = '研究生'"_s), 0);
}

TEST_F(RecordActionsTest, deletesWithDependentRowsAfterAsking)
{
    addReader(u"R1"_s);
    addReader(u"R2"_s);
    prompt.answers = {test::ScriptedPrompt::Button::Ok};
    // This runs with the delete, removing only R1's borrow row and leaving R2's in place.
    const auto dependents = [&] { db().exec(u"delete from BorrowInfo where Rcode = 'R1'"_s); };
    // The key is given as r1 but matches R1, the same case-blind match the save test relied on.
    EXPECT_EQ(RecordActions::DeleteRecord(db(), prompt, u"ReaderInfo"_s, u"Code"_s, u"r1"_s, {}, dependents),
              DeleteResult::Deleted);
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.shown[0].text, u"是否删除此记录？"_s);
    EXPECT_EQ(prompt.shown[0].caption, u"询问"_s);
    // The question offers exactly Ok and Cancel, under the caption 询问.
    EXPECT_EQ(prompt.shown[0].buttons, Prompt::Button::Ok | Prompt::Button::Cancel);
    // R2 and its borrow row remain: one reader and one borrow row.
    EXPECT_EQ(count(u"select count(*) from ReaderInfo"_s), 1);
    EXPECT_EQ(count(u"select count(*) from BorrowInfo"_s), 1);
}

TEST_F(RecordActionsTest, refusalCancelAndEmptyListDeleteNothing)
{
    addReader(u"R1"_s);
    // A refusal check that returns false ends the call before the question is asked, so nothing is
    // shown.
    EXPECT_EQ(RecordActions::DeleteRecord(db(), prompt, u"ReaderInfo"_s, u"Code"_s, u"R1"_s, [] { return false; }, {}),
              DeleteResult::Refused);
    EXPECT_TRUE(prompt.shown.isEmpty());
    prompt.answers = {test::ScriptedPrompt::Button::Cancel};
    EXPECT_EQ(RecordActions::DeleteRecord(db(), prompt, u"ReaderInfo"_s, u"Code"_s, u"R1"_s, {}, {}),
              DeleteResult::Cancelled);
    // An empty list still asks, then deletes nothing.
    prompt.answers = {test::ScriptedPrompt::Button::Ok};
    // A null key still triggers the question; only after Ok does the call find nothing to delete.
    EXPECT_EQ(RecordActions::DeleteRecord(db(), prompt, u"ReaderInfo"_s, u"Code"_s, QVariant(), {}, {}),
              DeleteResult::NothingToDelete);
    // Two messages in all: the question answered with Cancel and the question asked for the null
    // key. The refusal showed none.
    EXPECT_EQ(prompt.shown.size(), 2);
    EXPECT_EQ(count(u"select count(*) from ReaderInfo"_s), 1);
}

TEST_F(RecordActionsTest, aFailedDeleteRollsBackTheDependentRows)
{
    addReader(u"R1"_s);
    prompt.answers = {test::ScriptedPrompt::Button::Ok};
    const auto failing = [&] {
        db().exec(u"delete from BorrowInfo where Rcode = 'R1'"_s);
        // The out-of-range insert fails partway through the callback, after the borrow row has
        // already been deleted.
        db().exec(u"insert into ReaderType (CeQty) values (99999)"_s); // out of range
    };
    EXPECT_EQ(RecordActions::DeleteRecord(db(), prompt, u"ReaderInfo"_s, u"Code"_s, u"R1"_s, {}, failing),
              DeleteResult::Failed);
    // The last message is the delete error, shown after the question was answered.
    EXPECT_EQ(prompt.shown.last().text, u"删除出错！"_s);
    EXPECT_EQ(count(u"select count(*) from ReaderInfo"_s), 1);
    // Both the reader and its borrow row are back, so the delete in the callback was rolled back
    // with the rest.
    EXPECT_EQ(count(u"select count(*) from BorrowInfo"_s), 1);
}

} // namespace
