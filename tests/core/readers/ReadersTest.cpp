/*
 * Tests reader records: saving through RecordActions with Readers::CheckData as the check and
 * Readers::BeforeSave before the post, searches built by quickSearch and searchCondition and run
 * through Readers::list, deletion, and photos. SetUp saves four readers this way, two 学生 and two
 * 教师 spread over two departments, then clears the messages. Loans are written straight into
 * BorrowInfo for books and BorrowInfo1 for magazines. The tests then check that a changed number
 * or a deletion reaches both tables and leaves other readers' loans alone.
 */
#include "core/readers/Readers.h"
#include "core/db/Transaction.h"
#include "core/framework/EditRecord.h"
#include "core/framework/RecordActions.h"
#include "support/Printers.h"
#include "support/RealInputCodes.h"
#include "support/ScriptedPrompt.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tarvo;

namespace {

class ReadersTest : public test::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        // 张三 and 张珊 share the initials zs, and A-zs1 has zs in its number, which the search cases
        // rely on.
        for (const auto &[code, name, type, dept] : {std::tuple{u"2001"_s, u"张三"_s, u"学生"_s, u"物理系"_s},
                                                     {u"2002"_s, u"李四"_s, u"教师"_s, u"物理系"_s},
                                                     {u"A-zs1"_s, u"王五"_s, u"学生"_s, u"化学系"_s},
                                                     {u"2003"_s, u"张珊"_s, u"教师"_s, u"化学系"_s}})
            EXPECT_TRUE(save(code, name, type, {{u"Department"_s, dept}}));
        // Drops the messages of these four saves, so each test's prompt.texts() holds only its
        // own.
        prompt.shown.clear();
    }

    // A reader saved as the dialog saves one: CheckData, then BeforeSave and the post.
    bool save(const QString &code, const QString &name, const QString &type,
              const QList<std::pair<QString, QVariant>> &more = {})
    {
        // Appending makes the save an insert, and code, name and type are the three fields that
        // CheckData requires.
        EditRecord record(db(), u"ReaderInfo"_s);
        record.append(u"Code"_s);
        record.setValue(u"Code"_s, code);
        record.setValue(u"Name"_s, name);
        record.setValue(u"SortCode"_s, type);
        // Extra fields are set after the required ones and may give numbers as text, as the
        // dialog's boxes do.
        for (const auto &[field, value] : more)
            record.setValue(field, value);
        return saveRecord(record);
    }
    bool saveRecord(EditRecord &record)
    {
        return RecordActions::SaveRecord(
            db(), prompt, record, [&] { return Readers::CheckData(db(), prompt, record) == Readers::Refusal::None; },
            [&] { Readers::BeforeSave(db(), record); });
    }
    void lend(const QString &table, const QString &copy, const QString &reader, const QString &state)
    {
        // Only copy, reader and state are set, and the dates stay empty because no test here reads
        // them.
        db().exec(u"insert into "_s + table + u" (Code, Rcode, State) values (?, ?, ?)"_s, {copy, reader, state});
    }
    QStringList found(const SqlCondition &condition)
    {
        // The order that list names is appended here, so the expected lists follow it: by number
        // in every case below.
        const ListQuery q = Readers::list(condition);
        QStringList out;
        for (ResultSet rs = db().query(q.select + u" order by "_s + q.order, q.params); !rs.eof(); rs.next())
            out << rs.text(u"Code");
        return out;
    }
    QStringList loansOf(const QString &table, const QString &reader)
    {
        QStringList out;
        // Sorting by copy code makes the lists independent of insertion order.
        for (ResultSet rs = db().query(u"select Code from "_s + table + u" where Rcode = ? order by Code"_s, {reader});
             !rs.eof(); rs.next())
            out << rs.text(u"Code");
        return out;
    }
    int readers(const QString &code)
    {
        return db().scalar(u"select count(*) from ReaderInfo where Code = ?"_s, {code}).toInt();
    }

    test::RealInputCodes inputCodes;
    test::ScriptedPrompt prompt;
};

TEST_F(ReadersTest, SavingStoresTheInputCodesOfTheName)
{
    // Py holds the initials of 张三, while Wb and Wbh are only checked to be filled.
    const ResultSet rs = db().query(u"select Py, Wb, Wbh from ReaderInfo where Code = '2001'"_s);
    EXPECT_EQ(rs.text(u"Py"), u"zs"_s);
    EXPECT_FALSE(rs.text(u"Wb").isEmpty());
    EXPECT_FALSE(rs.text(u"Wbh").isEmpty());
    // A new reader's counters start at 0, not empty.
    EXPECT_EQ(db().scalar(u"select Times + BookQty + Overdue + Times1 + BookQty1 + Overdue1 from ReaderInfo"
                          " where Code = '2001'"_s),
              QVariant(0));
}

TEST_F(ReadersTest, TheDepositTypedIsStoredAsANumber)
{
    // The deposit comes as the text 12.5, and doubling it in SQL only gives 25 if a number was
    // stored.
    ASSERT_TRUE(save(u"3001"_s, u"赵六"_s, u"学生"_s, {{u"DepoSum"_s, u"12.5"_s}}));
    EXPECT_DOUBLE_EQ(db().scalar(u"select DepoSum * 2 from ReaderInfo where Code = '3001'"_s).toDouble(), 25.0);
}

TEST_F(ReadersTest, QuickSearchByNumberNameOrInitials)
{
    const struct
    {
        QString text;
        QStringList expected;
    } cases[] = {
        {u"zs"_s, {u"2001"_s, u"2003"_s, u"A-zs1"_s}}, // initials of 张三 and 张珊, number of A-zs1
        {u"张"_s, {u"2001"_s, u"2003"_s}},
        {u"2002"_s, {u"2002"_s}},
        {u"  "_s, {u"2001"_s, u"2002"_s, u"2003"_s, u"A-zs1"_s}},
        {u"'%"_s, {}},
    };
    // Blank text lists every reader, and a quote with a percent sign matches no one rather than
    // breaking the statement or matching all.
    for (const auto &c : cases)
        EXPECT_EQ(found(Readers::quickSearch(c.text)), c.expected) << c.text.toStdString();
    // Initials are matched from their beginning only: "s" is inside 张三's "zs".
    EXPECT_FALSE(found(Readers::quickSearch(u"s"_s)).contains(u"2001"_s));
}

TEST_F(ReadersTest, SearchDialogRestrictsByEveryFilledBox)
{
    // Only 2003 gets a phone and an address, so those boxes have one reader to find.
    db().exec(u"update ReaderInfo set HandTel = '13900001111', Addr = '北京路1号' where Code = '2003'"_s);
    const struct
    {
        Readers::SearchInput input;
        QStringList expected;
    } cases[] = {
        // 编号, 姓名, 类别, 部门, 电话, 地址
        {{{}, u"zs"_s, u"学生"_s, {}, {}, {}}, {u"2001"_s}},
        {{{}, u"zs"_s, u"教师"_s, {}, {}, {}}, {u"2003"_s}},
        {{{}, u"张"_s, {}, u"化学系"_s, {}, {}}, {u"2003"_s}},
        {{u"200"_s, {}, u"教师"_s, {}, {}, {}}, {u"2002"_s, u"2003"_s}},
        {{{}, {}, {}, {}, u"0001"_s, {}}, {u"2003"_s}},
        {{{}, {}, u"学生"_s, {}, {}, u"北京"_s}, {}},
        {{}, {u"2001"_s, u"2002"_s, u"2003"_s, u"A-zs1"_s}},
    };
    // Filled boxes narrow together. zs with 学生 leaves 2001, because A-zs1 is 学生 too but the name
    // box does not look at numbers. 200 with 教师 keeps 2002 and 2003. 0001 is found inside
    // 13900001111. 北京 belongs to 2003, a 教师, so with 学生 nothing is left.
    for (const auto &c : cases)
        EXPECT_EQ(found(Readers::searchCondition(c.input)), c.expected)
            << Readers::searchCondition(c.input).sql().toStdString();
}

TEST_F(ReadersTest, NumberTakenIsRefusedOnAddAndOnEdit)
{
    // 2002 already belongs to 李四, so the add is refused and nothing is written.
    EXPECT_FALSE(save(u"2002"_s, u"赵六"_s, u"学生"_s));
    EXPECT_EQ(prompt.texts(), QStringList{u"该读者已有重码！请重新录入"_s});
    EXPECT_EQ(readers(u"2002"_s), 1);

    EditRecord record(db(), u"ReaderInfo"_s);
    ASSERT_TRUE(record.load(u"Code"_s, u"2001"_s));
    // Passing 2001 as both numbers is a reader keeping its own number, which passes.
    EXPECT_TRUE(Readers::checkCode(db(), prompt, u"2001"_s, u"2001"_s)); // its own number
    record.setValue(u"Code"_s, u"2002"_s);
    // Changing 2001 to the taken 2002 is refused, and both rows stay as they were.
    EXPECT_FALSE(saveRecord(record));
    EXPECT_EQ(readers(u"2001"_s), 1);
    EXPECT_EQ(readers(u"2002"_s), 1);
}

TEST_F(ReadersTest, MissingFieldsAndUnknownTypesAreRefused)
{
    // A missing name gets the message for all three required fields, and the unknown type 馆长 gets
    // its own message.
    EXPECT_FALSE(save(u"3001"_s, QString(), u"学生"_s));
    EXPECT_FALSE(save(u"3001"_s, u"赵六"_s, u"馆长"_s));
    EXPECT_EQ(prompt.texts(), (QStringList{u"读者编号、姓名和类别必须填写！"_s, u"无此类别!"_s}));
    EXPECT_EQ(readers(u"3001"_s), 0);
    prompt.shown.clear();
    // An empty type counts as unknown.
    EXPECT_FALSE(Readers::checkType(db(), prompt, QString()));
    EXPECT_EQ(prompt.texts(), QStringList{u"无此类别!"_s});
}

TEST_F(ReadersTest, ANewNumberTakesTheLoansOfBothKindsAlong)
{
    // 2001 has an open book loan, a returned one and a magazine loan, while 2002's book loan must
    // not move.
    lend(u"BorrowInfo"_s, u"B1"_s, u"2001"_s, u"未还"_s);
    lend(u"BorrowInfo"_s, u"B2"_s, u"2001"_s, u"已还"_s);
    lend(u"BorrowInfo1"_s, u"M1"_s, u"2001"_s, u"未还"_s);
    lend(u"BorrowInfo"_s, u"B3"_s, u"2002"_s, u"未还"_s);

    EditRecord record(db(), u"ReaderInfo"_s);
    ASSERT_TRUE(record.load(u"Code"_s, u"2001"_s));
    record.setValue(u"Code"_s, u"2009"_s);
    // The new number carries every loan of 2001 along, returned or not, in both tables.
    ASSERT_TRUE(saveRecord(record));
    EXPECT_EQ(loansOf(u"BorrowInfo"_s, u"2009"_s), (QStringList{u"B1"_s, u"B2"_s}));
    EXPECT_EQ(loansOf(u"BorrowInfo1"_s, u"2009"_s), QStringList{u"M1"_s});
    EXPECT_TRUE(loansOf(u"BorrowInfo"_s, u"2001"_s).isEmpty());
    EXPECT_EQ(loansOf(u"BorrowInfo"_s, u"2002"_s), QStringList{u"B3"_s});

    // Typed twice before saving: the loans still go by the number stored.
    record.setValue(u"Code"_s, u"2010"_s);
    // 2010 is overwritten before the save, so the loans move from the stored 2009 straight to
    // 2011.
    record.setValue(u"Code"_s, u"2011"_s);
    ASSERT_TRUE(saveRecord(record));
    EXPECT_EQ(loansOf(u"BorrowInfo"_s, u"2011"_s), (QStringList{u"B1"_s, u"B2"_s}));
    EXPECT_EQ(loansOf(u"BorrowInfo1"_s, u"2011"_s), QStringList{u"M1"_s});
}

TEST_F(ReadersTest, AFailedSaveLeavesTheReaderAndItsLoans)
{
    lend(u"BorrowInfo"_s, u"B1"_s, u"2001"_s, u"未还"_s);
    lend(u"BorrowInfo1"_s, u"M1"_s, u"2001"_s, u"未还"_s);
    EditRecord record(db(), u"ReaderInfo"_s);
    ASSERT_TRUE(record.load(u"Code"_s, u"2001"_s));
    record.setValue(u"Code"_s, u"2009"_s);
    record.setValue(u"Remarks"_s, QString(201, u'x')); // longer than the column holds
    // Neither the new number nor any moved loan is left behind: the reader and both loans still
    // read 2001.
    EXPECT_FALSE(saveRecord(record));
    // The message gives the column's limit of 200 characters after the general failure text.
    EXPECT_EQ(prompt.texts(), QStringList{u"存盘失败！\n备注最多200个字。"_s});
    EXPECT_EQ(readers(u"2001"_s), 1);
    EXPECT_EQ(readers(u"2009"_s), 0);
    EXPECT_EQ(loansOf(u"BorrowInfo"_s, u"2001"_s), QStringList{u"B1"_s});
    EXPECT_EQ(loansOf(u"BorrowInfo1"_s, u"2001"_s), QStringList{u"M1"_s});
}

TEST_F(ReadersTest, AReaderHoldingBooksOrMagazinesCannotBeDeleted)
{
    lend(u"BorrowInfo"_s, u"B1"_s, u"2001"_s, u"未还"_s);
    lend(u"BorrowInfo1"_s, u"M1"_s, u"2002"_s, u"未还"_s);
    lend(u"BorrowInfo"_s, u"B2"_s, u"2002"_s, u"已还"_s);
    // 2001 holds a book and 2002 a magazine, and each refusal names the kind. 2002's returned book
    // plays no part.
    EXPECT_EQ(Readers::DeleteReader(db(), prompt, u"2001"_s), Readers::DeleteResult::Refused);
    EXPECT_EQ(Readers::DeleteReader(db(), prompt, u"2002"_s), Readers::DeleteResult::Refused);
    EXPECT_EQ(prompt.texts(), (QStringList{u"该读者还有未还图书,不能删除!"_s, u"该读者还有未还期刊,不能删除!"_s}));
    EXPECT_EQ(readers(u"2001"_s), 1);
    EXPECT_EQ(readers(u"2002"_s), 1);
}

TEST_F(ReadersTest, AReaderGoesWithItsLoanHistoryOfBothKinds)
{
    // Returned loans and a reservation do not block deletion, and they go together with the
    // reader.
    lend(u"BorrowInfo"_s, u"B1"_s, u"2001"_s, u"已还"_s);
    lend(u"BorrowInfo"_s, u"B2"_s, u"2001"_s, u"预约"_s);
    lend(u"BorrowInfo1"_s, u"M1"_s, u"2001"_s, u"已还"_s);
    lend(u"BorrowInfo"_s, u"B3"_s, u"2002"_s, u"已还"_s);

    // The first call is answered with Cancel and must leave the reader in place after one question
    // with this text and caption.
    prompt.answers = {Prompt::Button::Cancel};
    EXPECT_EQ(Readers::DeleteReader(db(), prompt, u"2001"_s), Readers::DeleteResult::Cancelled);
    EXPECT_EQ(readers(u"2001"_s), 1);
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.shown.first().text, u"是否删除此记录,连同读者借书数据一起删除？"_s);
    EXPECT_EQ(prompt.shown.first().caption, u"询问"_s);

    // With no scripted answer left, the second call deletes 2001 and all its loans in both tables,
    // and 2002's loan stays.
    EXPECT_EQ(Readers::DeleteReader(db(), prompt, u"2001"_s), Readers::DeleteResult::Deleted);
    EXPECT_EQ(readers(u"2001"_s), 0);
    EXPECT_TRUE(loansOf(u"BorrowInfo"_s, u"2001"_s).isEmpty());
    EXPECT_TRUE(loansOf(u"BorrowInfo1"_s, u"2001"_s).isEmpty());
    EXPECT_EQ(loansOf(u"BorrowInfo"_s, u"2002"_s), QStringList{u"B3"_s});
}

TEST_F(ReadersTest, APhotoIsLinkedWithItsPictureAndRemoved)
{
    QTemporaryDir folder;
    QFile file(folder.filePath(u"photo.png"_s));
    // The file gets a few bytes, which are read back below to show that the picture itself is
    // stored.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\x89PNG picture bytes");
    file.close();

    EditRecord record(db(), u"ReaderInfo"_s);
    ASSERT_TRUE(record.load(u"Code"_s, u"2001"_s));
    // A path to a file that does not exist is not linked.
    EXPECT_FALSE(Readers::linkPhoto(record, folder.filePath(u"missing.png"_s)));
    ASSERT_TRUE(Readers::linkPhoto(record, file.fileName()));
    // The save writes the path to Photo and the file's bytes to PhotoBmp.
    ASSERT_TRUE(saveRecord(record));
    ResultSet rs = db().query(u"select Photo, PhotoBmp from ReaderInfo where Code = '2001'"_s);
    EXPECT_EQ(rs.text(u"Photo"), file.fileName());
    EXPECT_EQ(rs.value(u"PhotoBmp").toByteArray(), QByteArray("\x89PNG picture bytes"));

    // removePhoto empties both columns in the record, and the save stores them as null.
    Readers::removePhoto(record);
    ASSERT_TRUE(saveRecord(record));
    rs = db().query(u"select Photo, PhotoBmp from ReaderInfo where Code = '2001'"_s);
    EXPECT_TRUE(rs.isNull(u"Photo"));
    EXPECT_TRUE(rs.isNull(u"PhotoBmp"));
}

// The picture shown for a reader: the stored one first, else the file its path names,
// here or, for a path of another machine, by its name in the photo folder.
TEST(ReaderPhoto, StoredPictureElseTheFileOfItsPath)
{
    QTemporaryDir program;
    // Bmp under the program folder is where a picture from another machine's path is looked for by
    // its file name.
    QDir(program.path()).mkpath(u"Bmp"_s);
    const auto write = [](const QString &path, const QByteArray &bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write(program.filePath(u"Bmp/R1.jpg"_s), "bmp-folder");
    write(program.filePath(u"own.png"_s), "own-file");
    const QString folder = program.path();
    // Stored bytes win even when the path names a readable file.
    EXPECT_EQ(Readers::photo("stored", program.filePath(u"own.png"_s), folder), QByteArray("stored"));
    EXPECT_EQ(Readers::photo({}, program.filePath(u"own.png"_s), folder), QByteArray("own-file"));
    // A relative path is read from the folder given as the third argument.
    EXPECT_EQ(Readers::photo({}, u"own.png"_s, folder), QByteArray("own-file"));
    // This Windows path does not exist here, so R1.jpg is taken from Bmp. R2.jpg is not there, so
    // the next path gives nothing, and an empty path gives nothing either.
    EXPECT_EQ(Readers::photo({}, u"C:\\图书馆\\Bmp\\R1.jpg"_s, folder), QByteArray("bmp-folder"));
    EXPECT_TRUE(Readers::photo({}, u"D:\\Bmp\\R2.jpg"_s, folder).isEmpty());
    EXPECT_TRUE(Readers::photo({}, QString(), folder).isEmpty());
}

} // namespace
