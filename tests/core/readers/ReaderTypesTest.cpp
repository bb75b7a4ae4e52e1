/*
 * Tests the reader-type rules through the same RecordActions calls the dialog makes: saving runs
 * ReaderTypes::CheckData as the check, and deleting runs CheckDelete. Every message is caught by a
 * ScriptedPrompt so that its texts can be compared in order. The ReaderType rows 学生 and 教师 are
 * already in the test database, which the duplicate, limit and lookup tests rely on.
 */
#include "core/readers/ReaderTypes.h"
#include "core/framework/EditRecord.h"
#include "core/framework/Lookup.h"
#include "core/framework/RecordActions.h"
#include "support/Printers.h"
#include "support/ScriptedPrompt.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tarvo;

namespace {

class ReaderTypesTest : public test::DatabaseTest
{
protected:
    bool save(EditRecord &record)
    {
        // The save only goes ahead when CheckData refuses nothing, and no step runs before the
        // post.
        return RecordActions::SaveRecord(
            db(), prompt, record,
            [&] { return ReaderTypes::CheckData(db(), prompt, record) == ReaderTypes::Refusal::None; }, {});
    }
    bool add(const QString &code)
    {
        // A new appended row has only its code set, so every number column stays empty.
        EditRecord record(db(), u"ReaderType"_s);
        record.append(u"Code"_s);
        record.setValue(u"Code"_s, code);
        return save(record);
    }
    int types(const QString &code)
    {
        return db().scalar(u"select count(*) from ReaderType where Code = ?"_s, {code}).toInt();
    }

    test::ScriptedPrompt prompt;
};

TEST_F(ReaderTypesTest, ANameIsRequiredAndANewNameMustBeNew)
{
    // An empty code is refused first, then 学生, which already exists, and the count of 学生 stays 1.
    EXPECT_FALSE(add(QString()));
    EXPECT_FALSE(add(u"学生"_s));
    EXPECT_EQ(prompt.texts(), (QStringList{u"类型名称必须填写！"_s, u"该类别已有重码！请重新录入"_s}));
    EXPECT_EQ(types(u"学生"_s), 1);

    EditRecord record(db(), u"ReaderType"_s);
    // Editing the existing 学生 row keeps its own code, which must not count as a duplicate.
    ASSERT_TRUE(record.load(u"Code"_s, u"学生"_s));
    record.setValue(u"LimitDay"_s, 45);
    EXPECT_TRUE(save(record));
    EXPECT_EQ(ReaderTypes::limits(db(), u"学生"_s)->bookDays, 45);
}

TEST_F(ReaderTypesTest, NumbersTypedInTextBoxesAreStoredAsNumbers)
{
    EditRecord record(db(), u"ReaderType"_s);
    record.append(u"Code"_s);
    record.setValue(u"Code"_s, u"研究生"_s);
    record.setValue(u"CeQty"_s, u"8"_s); // as the dialog's text boxes give them
    record.setValue(u"LimitDay"_s, u"45"_s);
    record.setValue(u"RenewTime"_s, QString());
    ASSERT_TRUE(save(record));
    // The sum is only 53 (8 + 45) if both texts were stored as numbers, and the empty RenewTime
    // text ends up null.
    const ResultSet rs =
        db().query(u"select CeQty + LimitDay as Total, RenewTime from ReaderType where Code = '研究生'"_s);
    EXPECT_EQ(rs.integer(u"Total"), 53);
    EXPECT_TRUE(rs.isNull(u"RenewTime"));
}

TEST_F(ReaderTypesTest, ATypeInUseCannotBeDeleted)
{
    // One reader of type 学生 puts that type in use, while no reader here has type 教师.
    db().exec(u"insert into ReaderInfo (Code, Name, SortCode) values ('2001', '张三', '学生')"_s);
    const auto remove = [&](const QString &code) {
        return RecordActions::DeleteRecord(db(), prompt, u"ReaderType"_s, u"Code"_s, code,
                                           [&] { return ReaderTypes::CheckDelete(db(), prompt, code); }, {});
    };
    EXPECT_EQ(remove(u"学生"_s), RecordActions::DeleteResult::Refused);
    EXPECT_EQ(prompt.texts(), QStringList{u"该类型还有读者数据,不能删除!"_s});
    EXPECT_EQ(types(u"学生"_s), 1);
    EXPECT_EQ(remove(u"教师"_s), RecordActions::DeleteResult::Deleted);
    EXPECT_EQ(types(u"教师"_s), 0);
}

TEST_F(ReaderTypesTest, EmptyNumbersReadAsZero)
{
    // 访客 is saved with a code only, so each limit is read from an empty column.
    ASSERT_TRUE(add(u"访客"_s));
    const std::optional<ReaderTypes::Limits> visitor = ReaderTypes::limits(db(), u"访客"_s);
    ASSERT_TRUE(visitor);
    EXPECT_EQ(visitor->books, 0);
    EXPECT_EQ(visitor->bookDays, 0);
    EXPECT_EQ(visitor->renewals, 0);
    EXPECT_EQ(visitor->magazines, 0);
    EXPECT_FALSE(visitor->limited);

    const std::optional<ReaderTypes::Limits> teacher = ReaderTypes::limits(db(), u"教师"_s);
    ASSERT_TRUE(teacher);
    EXPECT_EQ(teacher->books, 10);
    EXPECT_EQ(teacher->magazineDays, 15);
    // A type that does not exist gives no Limits at all rather than zeros.
    EXPECT_FALSE(ReaderTypes::limits(db(), u"馆长"_s));
}

TEST_F(ReaderTypesTest, TheLookupListsEveryTypeAndOffersToAddOne)
{
    Lookup lookup(db(), ReaderTypes::lookup());
    EXPECT_TRUE(lookup.definition().canAdd);
    EXPECT_TRUE(lookup.definition().modes.isEmpty());
    QStringList listed;
    // Reads every row of the lookup's own query in the order it gives.
    for (ResultSet rs = lookup.open(); !rs.eof(); rs.next())
        listed << rs.text(u"Code");
    // In pinyin order, as the drop-downs list them.
    EXPECT_EQ(listed, (QStringList{u"教师"_s, u"临时读者"_s, u"学生"_s, u"职工"_s}));
    // codes() must give the same types in the same order as the lookup.
    EXPECT_EQ(listed, ReaderTypes::codes(db()));
}

} // namespace
