/*
 * Tests for catalogue order lines and discarded copies, run against a test database. OrdersTest
 * feeds the SQL from Orders::list and Orders::searchCondition back through the database and
 * compares the codes that come out. RejectsTest builds one copy in the library and one on loan in
 * each collection. It then drives Rejects through the generic RecordActions save and delete, with
 * Rejects' checks, pre-save step and restore passed in as callbacks. Prompts go to a
 * ScriptedPrompt, which records each text shown and answers from a queue the test fills.
 */
#include "core/catalogue/Books.h"
#include "core/catalogue/Collection.h"
#include "core/catalogue/Orders.h"
#include "core/catalogue/Rejects.h"
#include "core/db/ResultSet.h"
#include "core/framework/EditRecord.h"
#include "core/framework/RecordActions.h"
#include "support/Printers.h"
#include "support/ScriptedPrompt.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tarvo;

namespace {

// Holds one ScriptedPrompt per test, so the prompt texts and answers of different tests never mix.
class OrdersTest : public test::DatabaseTest
{
protected:
    QStringList found(const Collection &collection, const SqlCondition &condition)
    {
        // The list query keeps its select and its order apart, so the caller joins them here.
        const ListQuery q = Orders::list(collection, condition);
        QStringList codes;
        // Reads the codes in the list's own order, so the expected lists below must be in that
        // order too.
        for (ResultSet rs = db().query(q.select + u" order by "_s + q.order, q.params); !rs.eof(); rs.next())
            codes << rs.text(u"Code");
        return codes;
    }

    test::ScriptedPrompt prompt;
};

TEST_F(OrdersTest, ClearingDeliveredLinesKeepsThoseWithMoreOrFewerArrived)
{
    for (const Collection *collection : {&Collection::books(), &Collection::magazines()}) {
        SCOPED_TRACE(collection->orders.toStdString());
        db().exec(u"insert into "_s + collection->orders +
                  u" (Code, Name, RegQty, BeBuy) values"
                  " ('O1', '甲', 5, 5), ('O2', '乙', 5, 6), ('O3', '丙', 5, 3)"_s);
        // Only O1 is cleared, because its arrived quantity (BeBuy 5) equals its ordered quantity
        // (RegQty 5). O2 (6 of 5) and O3 (3 of 5) stay, so the call must report a count of 1.
        EXPECT_EQ(Orders::clearDelivered(db(), *collection), 1);
        // An empty condition lists every line still in the table.
        EXPECT_EQ(found(*collection, {}), (QStringList{u"O2"_s, u"O3"_s}));
    }
}

TEST_F(OrdersTest, TheAmountIsQuantityTimesPriceOnceBothAreThere)
{
    // 3 × 12.5 gives 37.5.
    EXPECT_EQ(Orders::amount(u"3"_s, u"12.5"_s).toDouble(), 37.5);
    // The text form must read exactly 118.86 for 3 × 39.62, with no stray trailing digits.
    EXPECT_EQ(Orders::amount(u"3"_s, u"39.62"_s).toString(), u"118.86"_s);
    // With either operand missing, the amount is an invalid QVariant rather than zero.
    EXPECT_FALSE(Orders::amount(QString(), u"12.5"_s).isValid());
    EXPECT_FALSE(Orders::amount(u"3"_s, QString()).isValid());
}

TEST_F(OrdersTest, SearchesFindByEveryEntry)
{
    db().exec(u"insert into BookShort (Code, Name, YName, SortCode, BookIsbn, Writer) values"
              " ('B1', '计算机网络', 'Networks', 'TP3', '978-7-1', '谢希仁'),"
              " ('B2', '操作系统', 'Operating Systems', 'TP31', '978-7-2', '汤子瀛'),"
              " ('B3', '计算机组成', null, 'TP31', '978-7-3', '白中英')"_s);
    const Collection &books = Collection::books();
    Orders::SearchInput classOnly;
    classOnly.sortCode = u"TP3"_s;
    // Class TP3 also matches TP31, so the class search finds all three lines by their start.
    EXPECT_EQ(found(books, Orders::searchCondition(books, classOnly)), (QStringList{u"B1"_s, u"B2"_s, u"B3"_s}));
    Orders::SearchInput classAndTitle = classOnly;
    classAndTitle.name = u"计算机"_s;
    // The class and the title together are expected to leave B1 alone.
    EXPECT_EQ(found(books, Orders::searchCondition(books, classAndTitle)), QStringList{u"B1"_s});
    Orders::SearchInput isbn;
    isbn.isbn = u"978-7"_s; // whole, not a part
    // The ISBN is compared whole, so a leading part such as 978-7 matches none of the three.
    EXPECT_TRUE(found(books, Orders::searchCondition(books, isbn)).isEmpty());
    Orders::SearchInput writer;
    writer.writer = u"中英"_s;
    // The writer matches on part of the name, here the end of B3's writer.
    EXPECT_EQ(found(books, Orders::searchCondition(books, writer)), QStringList{u"B3"_s});
    // Quick search is expected to find B2 through its English title, even though the letters' case
    // differs.
    EXPECT_EQ(found(books, Orders::quickSearch(books, u"system"_s)), QStringList{u"B2"_s});

    db().exec(u"insert into Magzorder (Code, Name, PostNo, LinkMan) values ('M1', '读者', '54-17', '王')"_s);
    const Collection &magazines = Collection::magazines();
    Orders::SearchInput post;
    post.postNo = u"54"_s;
    // The magazine post number 54 finds M1, whose number is 54-17.
    EXPECT_EQ(found(magazines, Orders::searchCondition(magazines, post)), QStringList{u"M1"_s});
    EXPECT_EQ(found(magazines, Orders::quickSearch(magazines, u"读"_s)), QStringList{u"M1"_s});
}

TEST_F(OrdersTest, ANewLineNeedsANumberOfItsOwnAndATitle)
{
    db().exec(u"insert into BookShort (Code, Name) values ('B1', '甲')"_s);
    EditRecord line(db(), u"BookShort"_s);
    line.append(u"Code"_s);
    line.setValue(u"Code"_s, u"B1"_s);
    // The title check comes before the duplicate check: with only Code set, the answer is Missing
    // even though B1 already exists.
    EXPECT_EQ(Orders::CheckData(db(), prompt, Collection::books(), line), Orders::Refusal::Missing);
    line.setValue(u"Name"_s, u"乙"_s);
    // Once a title is given, the same code B1 is refused as taken.
    EXPECT_EQ(Orders::CheckData(db(), prompt, Collection::books(), line), Orders::Refusal::CodeTaken);
    // Each refusal shows exactly one text, in the order the checks ran.
    EXPECT_EQ(prompt.texts(), (QStringList{u"编号和中文名称必须填写！"_s, u"该编号已有重码！请重新录入"_s}));
}

class RejectsTest : public test::DatabaseTest
{
protected:
    // Puts copy C1 in the library and copy C2 on loan into both collections' item tables. Each
    // gets an open loan in its own loans table, for reader R1.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // DatabaseTest may skip when no database is available, and then no table can be written.
        if (IsSkipped())
            return;
        for (const Collection *c : {&Collection::books(), &Collection::magazines()})
            db().exec(u"insert into "_s + c->items +
                      u" (Code, Name, BookPrice, IsOut) values"
                      " ('C1', '甲', 12, null), ('C2', '乙', 8, '外借')"_s);
        db().exec(u"insert into BorrowInfo (Code, Rcode, State) values ('C2', 'R1', '未还')"_s);
        db().exec(u"insert into BorrowInfo1 (Code, Rcode, State) values ('C2', 'R1', '未还')"_s);
    }

    // Saves a discard the way the editing form does. SaveRecord runs the CheckData callback first
    // and writes only if it passes; BeforeSave runs before the row is written. The result is true
    // only when the row was stored.
    bool discard(const Collection &collection, const QString &code, const QString &remarks = {})
    {
        EditRecord record(db(), collection.rejects);
        record.append(u"Code"_s);
        record.setValue(u"Code"_s, code);
        record.setValue(u"Remarks"_s, remarks);
        // Both callbacks capture this record by reference, so they see the values set just above.
        return RecordActions::SaveRecord(
            db(), prompt, record, [&] { return Rejects::CheckData(db(), prompt, collection, record); },
            [&] { Rejects::BeforeSave(db(), collection, record); });
    }
    bool remove(const Collection &collection, const QString &code)
    {
        // restoreCopy runs as part of the delete, and the helper counts only an actual Deleted
        // result as success.
        return RecordActions::DeleteRecord(db(), prompt, collection.rejects, u"Code"_s, code, {}, [&] {
                   Rejects::restoreCopy(db(), collection, code);
               }) == RecordActions::DeleteResult::Deleted;
    }
    QString state(const Collection &collection, const QString &code)
    {
        // Reads IsOut as text, so a null state comes back as an empty string.
        return db().scalar(u"select IsOut from "_s + collection.items + u" where Code = ?"_s, {code}).toString();
    }

    test::ScriptedPrompt prompt;
};

TEST_F(RejectsTest, ADiscardMarksTheCopyAndItsDeleteGivesTheStateBack)
{
    for (const Collection *collection : {&Collection::books(), &Collection::magazines()}) {
        SCOPED_TRACE(collection->rejects.toStdString());
        ASSERT_TRUE(discard(*collection, u"C1"_s));
        // A copy in the library is discarded without a question.
        EXPECT_EQ(state(*collection, u"C1"_s), u"报废"_s);
        // A lent copy only when the operator says the reader lost it; the loan stays.
        prompt.answers = {Prompt::Button::No};
        // A copy on loan asks first, and the No answer refuses the save and keeps the copy's lent
        // state.
        EXPECT_FALSE(discard(*collection, u"C2"_s));
        EXPECT_EQ(state(*collection, u"C2"_s), u"外借"_s);
        prompt.answers = {Prompt::Button::Yes};
        ASSERT_TRUE(discard(*collection, u"C2"_s));
        EXPECT_EQ(state(*collection, u"C2"_s), u"报废"_s);
        // The discard leaves the loan open, so exactly one unreturned loan remains in that
        // collection.
        EXPECT_EQ(db().scalar(u"select count(*) from "_s + collection->loans + u" where State = '未还'"_s).toInt(), 1);

        const ListQuery listed = Rejects::list(*collection, Rejects::quickSearch(u"C"_s, {}));
        // Quick search on C must find both discards, C1 and C2.
        EXPECT_EQ(db().countRows(listed.select, listed.params), 2);

        // Each delete asks once, and both questions get Ok.
        prompt.answers = {Prompt::Button::Ok, Prompt::Button::Ok};
        ASSERT_TRUE(remove(*collection, u"C1"_s));
        ASSERT_TRUE(remove(*collection, u"C2"_s));
        // Deleting a discard restores the state the copy had before: empty for C1, which was in
        // the library, and lent for C2, whose loan is still open.
        EXPECT_EQ(state(*collection, u"C1"_s), QString()); // 在馆
        EXPECT_EQ(state(*collection, u"C2"_s), u"外借"_s);
    }
}

TEST_F(RejectsTest, TheCatalogueFindsADiscardedCopyByItsState)
{
    ASSERT_TRUE(discard(Collection::books(), u"C1"_s));
    Books::SearchInput discarded;
    discarded.state = u"报废"_s;
    // The catalogue's state search must find a copy discarded through Rejects.
    const ListQuery q = Books::list(BookTable::Catalogue, Books::searchCondition(discarded, QDate(2024, 1, 1), 30));
    const ResultSet rs = db().query(q.select, q.params);
    ASSERT_EQ(rs.count(), 1);
    EXPECT_EQ(rs.text(u"Code"), u"C1"_s);
}

TEST_F(RejectsTest, ARefusedOrFailedSaveWritesNeitherTheDiscardNorTheMark)
{
    // An empty code and an unknown code are both refused by CheckData, each with its own text.
    EXPECT_FALSE(discard(Collection::books(), QString()));
    EXPECT_FALSE(discard(Collection::books(), u"NONE"_s));
    EXPECT_EQ(prompt.texts(), (QStringList{u"图书编号必须填写！"_s, u"无此编号图书,请重新输入!"_s}));
    // Remarks longer than their column: the write fails, and the mark goes with it.
    EXPECT_FALSE(discard(Collection::books(), u"C1"_s, QString(201, u'备')));
    // The over-long remarks make the write fail. The discard mark on C1 must not stay behind, and
    // no BookReject row is left.
    EXPECT_EQ(state(Collection::books(), u"C1"_s), QString());
    EXPECT_EQ(db().scalar(u"select count(*) from BookReject"_s).toInt(), 0);
    // An unknown reader code yields an empty name.
    EXPECT_EQ(Rejects::readerName(db(), u"NONE"_s), QString());
}

} // namespace
