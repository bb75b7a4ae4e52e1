/*
 * Tests the class scheme kept in the Type table, where a class's sKey is its parent's key plus a
 * four-character segment and the root's key is "00". SetUp replaces the scheme with a small one in
 * one transaction, adds one book, and builds a Classification whose tree loads only part of the
 * scheme and grows as nodes are opened. The tests cover that lazy loading, key assignment on add,
 * refusals and failed writes, edits, deleting a subtree, subclass listing, offering an unknown
 * class under its nearest class, and reading a class table. A ScriptedPrompt records the messages
 * and answers the questions.
 */
#include "core/catalogue/Classification.h"
#include "core/catalogue/ClassImport.h"
#include "core/catalogue/ClassOffer.h"
#include "core/db/Transaction.h"
#include "support/Printers.h"
#include "support/ScriptedPrompt.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tarvo;

namespace {

// A small scheme in place of the delivered one:
//   A 0001 > A1 00010001 > A11 000100010001 > A111 0001000100010001
//   B 0002 (no subclasses)
//   X1 00050001, whose parent 0005 is missing, > X11 000500010001
class ClassificationTest : public test::DatabaseTest
{
protected:
    void SetUp() override
    {
        test::DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        // All scheme rows and the book are committed together before the Classification reads
        // them.
        Transaction t(db());
        db().exec(u"delete from Type"_s);
        const QStringList rows[] = {
            {u"0001"_s, u"00"_s, u"A"_s, u"马列主义"_s},
            {u"00010001"_s, u"0001"_s, u"A1"_s, u"马恩著作"_s},
            {u"000100010001"_s, u"00010001"_s, u"A11"_s, u"选集"_s},
            {u"0001000100010001"_s, u"000100010001"_s, u"A111"_s, u"单行本"_s},
            {u"0002"_s, u"00"_s, u"B"_s, u"哲学"_s},
            {u"00050001"_s, u"0005"_s, u"X1"_s, u"无上级"_s},
            {u"000500010001"_s, u"00050001"_s, u"X11"_s, u"无上级之下"_s},
        };
        for (const QStringList &r : rows)
            db().exec(u"insert into Type (sKey, ParentKey, SortCode, SortName) values (?, ?, ?, ?)"_s,
                      {r.at(0), r.at(1), r.at(2), r.at(3)});
        // A book filed under A11 lets the delete test confirm that removing a class leaves books'
        // class numbers alone.
        db().exec(u"insert into BookInfo (Code, Name, SortCode) values ('B0001', '选集', 'A11')"_s);
        t.commit();
        // load fills the tree that every test starts from; loadBelow later adds deeper levels.
        classes = std::make_unique<Classification>(db(), prompt);
        classes->load();
    }

    // Lists the codes of a node's loaded children; it returns an empty list both for a missing
    // node and for one whose children are not yet loaded.
    QStringList codesUnder(const QString &key)
    {
        QStringList codes;
        if (const ClassNode *node = classes->tree().findNode(key)) {
            for (const auto &child : node->children)
                codes << child->code;
        }
        return codes;
    }
    int count(const QString &sql) { return db().scalar(sql).toInt(); }
    QString keyOf(const QString &code)
    {
        return db().scalar(u"select sKey from Type where SortCode = ?"_s, {code}).toString();
    }

    test::ScriptedPrompt prompt;
    std::unique_ptr<Classification> classes;
};

TEST_F(ClassificationTest, loadsTwoLevelsAndOneMoreBelowWhatIsOpened)
{
    // X1's parent key 0005 has no row, so X1 is marked orphan and appears among the root's
    // children.
    EXPECT_EQ(codesUnder(u"00"_s), (QStringList{u"A"_s, u"B"_s, u"X1"_s}));
    EXPECT_EQ(codesUnder(u"0001"_s), QStringList{u"A1"_s});
    EXPECT_TRUE(codesUnder(u"00010001"_s).isEmpty()); // the third level waits
    EXPECT_TRUE(classes->tree().findNode(u"00050001"_s)->orphan);
    EXPECT_FALSE(classes->tree().findNode(u"0001"_s)->orphan);

    // Loading below a node loads its children's children. Opening the root brings in X11 under X1,
    // but not A11, which lies three levels down.
    classes->loadBelow(classes->tree().root()); // the root opens when the window shows
    EXPECT_TRUE(codesUnder(u"00010001"_s).isEmpty());
    EXPECT_EQ(codesUnder(u"00050001"_s), QStringList{u"X11"_s});

    classes->loadBelow(classes->tree().findNode(u"0001"_s));
    EXPECT_EQ(codesUnder(u"00010001"_s), QStringList{u"A11"_s});
    classes->loadBelow(classes->tree().findNode(u"00010001"_s));
    EXPECT_EQ(codesUnder(u"000100010001"_s), QStringList{u"A111"_s});
    // Opening again adds nothing twice.
    classes->loadBelow(classes->tree().findNode(u"0001"_s));
    EXPECT_EQ(codesUnder(u"00010001"_s), QStringList{u"A11"_s});
}

TEST_F(ClassificationTest, addsUnderTheParentWithTheNextSegment)
{
    ClassTree &tree = classes->tree();
    ClassNode *a1 = tree.findNode(u"00010001"_s);
    ASSERT_TRUE(classes->addClass(a1, u"A12"_s, u"文集"_s));
    EXPECT_EQ(keyOf(u"A12"_s), u"000100010002"_s);

    ClassNode *b = tree.findNode(u"0002"_s);
    ClassNode *first = classes->addClass(b, u" B0 "_s, u"哲学理论"_s);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->key, u"00020000"_s);
    EXPECT_EQ(first->text(), u"B0 哲学理论"_s);
    EXPECT_EQ(classes->addClass(b, u"B1"_s, u"世界哲学"_s)->key, u"00020001"_s);
    EXPECT_EQ(codesUnder(u"0002"_s), (QStringList{u"B0"_s, u"B1"_s}));
    EXPECT_EQ(db().scalar(u"select ParentKey from Type where SortCode = 'B1'"_s).toString(), u"0002"_s);

    // Directly under the root: a four-character key, as every top-level class has.
    EXPECT_EQ(classes->addClass(tree.root(), u"C"_s, u"社会科学总论"_s)->key, u"0003"_s);
    EXPECT_EQ(classes->addClass(tree.root(), u"D"_s, u"政治、法律"_s)->key, u"0004"_s);
    EXPECT_TRUE(prompt.shown.isEmpty());
}

// Keys B0, B1 and B2 get 0000, 0001 and 0002. After 0001 is deleted, B3 gets 0003, one past the
// largest segment, not the freed 0001.
TEST_F(ClassificationTest, aDeletedSegmentIsNotReused)
{
    ClassNode *b = classes->tree().findNode(u"0002"_s);
    for (const QString &code : {u"B0"_s, u"B1"_s, u"B2"_s})
        classes->addClass(b, code, u"类"_s);
    prompt.answers = {Prompt::Button::Ok};
    ASSERT_TRUE(classes->deleteClass(classes->tree().findNode(u"00020001"_s)));
    EXPECT_EQ(classes->addClass(b, u"B3"_s, u"类"_s)->key, u"00020003"_s);
}

TEST_F(ClassificationTest, refusesWithoutParentAndWhenTheSegmentIsUsedUp)
{
    // A null parent is refused with a request to pick a parent class.
    EXPECT_FALSE(classes->checkParent(nullptr));
    EXPECT_EQ(prompt.texts(), QStringList{u"请选择左边父类别名称!"_s});
    prompt.shown.clear();

    // An empty code adds nothing and says nothing.
    const int before = count(u"select count(*) from Type"_s);
    EXPECT_EQ(classes->addClass(classes->tree().root(), u"  "_s, u"名称"_s), nullptr);
    EXPECT_TRUE(prompt.shown.isEmpty());

    // A sibling already holding segment 9999 leaves no next segment under B, so the add is
    // refused.
    db().exec(u"insert into Type (sKey, ParentKey, SortCode, SortName) values ('00029999', '0002', 'B9', '末类')"_s);
    ClassNode *b = classes->tree().findNode(u"0002"_s);
    EXPECT_EQ(classes->addClass(b, u"B10"_s, u"多余"_s), nullptr);
    EXPECT_EQ(prompt.texts(), QStringList{u"该分类已用完,请重建分类!"_s});
    // The refusal must leave no transaction open and add no row; the only new row is the one
    // inserted directly above.
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(count(u"select count(*) from Type"_s), before + 1);
    EXPECT_TRUE(b->children.empty());
}

TEST_F(ClassificationTest, aFailedWriteSaysSoAndLeavesTheTree)
{
    ClassNode *b = classes->tree().findNode(u"0002"_s);
    // One character over SortCode's width, so the write itself fails.
    const QString tooLong(21, u'B'); // SortCode holds 20 characters
    EXPECT_EQ(classes->addClass(b, tooLong, u"过长"_s), nullptr);
    EXPECT_FALSE(classes->changeClass(b, tooLong, u"过长"_s));
    // Both failures report a save failure, and neither the tree nor the table changes.
    EXPECT_EQ(prompt.texts(), (QStringList{u"保存失败！"_s, u"保存失败！"_s}));
    EXPECT_TRUE(b->children.empty());
    EXPECT_EQ(b->text(), u"B 哲学"_s);
    EXPECT_EQ(count(u"select count(*) from Type where SortCode = 'B'"_s), 1);
}

TEST_F(ClassificationTest, changesCodeAndNameInTableAndTree)
{
    ClassNode *a1 = classes->tree().findNode(u"00010001"_s);
    ASSERT_TRUE(classes->changeClass(a1, u"A1-"_s, u"马克思、恩格斯著作"_s));
    EXPECT_EQ(a1->text(), u"A1- 马克思、恩格斯著作"_s);
    EXPECT_EQ(classes->read(u"00010001"_s)->name, u"马克思、恩格斯著作"_s);
    // The grid writes one field at a time.
    ASSERT_TRUE(classes->setField(u"00010001"_s, u"SortName"_s, u"马恩著作"_s));
    EXPECT_EQ(classes->read(u"00010001"_s)->code, u"A1-"_s);
    EXPECT_EQ(a1->text(), u"A1- 马恩著作"_s);
    // The key cannot be rewritten through setField, the root cannot be changed, and there is no
    // row for the root key "00".
    EXPECT_FALSE(classes->setField(u"00010001"_s, u"sKey"_s, u"9999"_s));
    EXPECT_FALSE(classes->changeClass(classes->tree().root(), u"X"_s, u"根"_s));
    EXPECT_FALSE(classes->read(u"00"_s));

    // A class another desk deleted meanwhile is not saved as if it were there.
    db().exec(u"delete from Type where sKey = '00010001'"_s);
    EXPECT_FALSE(classes->changeClass(a1, u"A1"_s, u"马恩著作"_s));
    EXPECT_EQ(prompt.texts(), QStringList{u"保存失败！"_s});
}

TEST_F(ClassificationTest, deletesAClassWithItsWholeSubtreeAfterAsking)
{
    ClassNode *a = classes->tree().findNode(u"0001"_s);
    // The question defaults to Cancel, and this first answer declines it, so all four 0001 rows
    // remain.
    prompt.answers = {Prompt::Button::Cancel};
    EXPECT_FALSE(classes->deleteClass(a));
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.shown.first().text, u"请不要随意删除,否则会影响正常运行,是否确定删除此类及其所有子类？"_s);
    EXPECT_EQ(prompt.shown.first().caption, u"提示！"_s);
    EXPECT_EQ(prompt.shown.first().defaultButton, Prompt::Button::Cancel);
    EXPECT_EQ(count(u"select count(*) from Type where sKey like '0001%'"_s), 4);

    prompt.answers = {Prompt::Button::Ok};
    EXPECT_TRUE(classes->deleteClass(a));
    // The levels never loaded go too.
    EXPECT_EQ(count(u"select count(*) from Type where sKey like '0001%'"_s), 0);
    EXPECT_EQ(codesUnder(u"00"_s), (QStringList{u"B"_s, u"X1"_s}));
    EXPECT_EQ(classes->tree().findNode(u"00010001"_s), nullptr);
    // After A's subtree is removed, three rows remain: B, X1 and X11.
    EXPECT_EQ(count(u"select count(*) from Type"_s), 3);
    // Books keep their class numbers.
    EXPECT_EQ(db().scalar(u"select SortCode from BookInfo where Code = 'B0001'"_s).toString(), u"A11"_s);
    // The root cannot be deleted.
    EXPECT_FALSE(classes->deleteClass(classes->tree().root()));
}

TEST_F(ClassificationTest, subclassesAreTheDirectChildrenInKeyOrder)
{
    // A10 gets segment 0002 after A11's 0001, so key order puts A11 first even though A10 sorts
    // first by code.
    classes->addClass(classes->tree().findNode(u"00010001"_s), u"A10"_s, u"全集"_s);
    const QList<Classification::Row> rows = classes->subclasses(u"00010001"_s);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).code, u"A11"_s);
    EXPECT_EQ(rows.at(1).code, u"A10"_s);
    EXPECT_EQ(rows.at(1).parentKey, u"00010001"_s);
    // Only A and B have "00" as their parent key; X1's parent key is 0005.
    EXPECT_EQ(classes->subclasses(u"00"_s).size(), 2);
}

// A class number the scheme lacks is offered under the class whose number begins it
// longest; declined, or with no such class, nothing is added.
TEST_F(ClassificationTest, anUnknownClassIsOfferedUnderItsNearestClass)
{
    const struct
    {
        QString code;
        QString ancestor; // empty: none
    } cases[] = {{u"A112.3"_s, u"A11"_s}, {u"A1111"_s, u"A111"_s}, {u"B7"_s, u"B"_s}, {u"C1"_s, {}}, {u"A"_s, {}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        const std::optional<ClassOffer::Ancestor> nearest = ClassOffer::nearestAncestor(db(), c.code);
        EXPECT_EQ(nearest ? nearest->code : QString(), c.ancestor);
    }

    // Declined with No: false is returned, the question names the proposed parent, and no row is
    // added.
    prompt.answers = {Prompt::Button::No};
    EXPECT_FALSE(ClassOffer::offer(db(), prompt, u"A112.3"_s));
    EXPECT_EQ(prompt.texts(), QStringList{u"无此分类号！是否将A112.3加入A11之下？"_s});
    EXPECT_EQ(count(u"select count(*) from Type where SortCode = 'A112.3'"_s), 0);
    prompt.shown.clear();
    // With no parent class to propose, the offer returns false without asking.
    EXPECT_FALSE(ClassOffer::offer(db(), prompt, u"C1"_s));
    EXPECT_TRUE(prompt.shown.isEmpty());

    prompt.answers = {Prompt::Button::Yes};
    EXPECT_TRUE(ClassOffer::offer(db(), prompt, u"A112.3"_s));
    // A11 already has A111 in segment 0001, so the new class gets A11's key plus 0002.
    EXPECT_EQ(keyOf(u"A112.3"_s), keyOf(u"A11"_s) + u"0002"_s);
}

// A table of three levels below a class the scheme has: each class under the one
// whose number begins it, parents first whatever the order of the lines; classes
// the scheme has stay as they are; a line that is no class is named.
TEST_F(ClassificationTest, aClassTableIsReadIntoTheScheme)
{
    // The lines use a tab, spaces, a full-width comma and a space as separators. The comment line
    // and the empty line are skipped without being refused. The existing A1 is kept under its old
    // name. A1111, A112, A1121 and C are added, and the single-column line is the one refused.
    const ClassImport::Result result =
        ClassImport::importLines(db(), {u"A1111\t第一本"_s, u"A1  马恩著作（新名）"_s, u"# 注释"_s, u""_s,
                                        u"A112，书信"_s, u"A1121 早期书信"_s, u"C 社会科学总论"_s, u"只有一列"_s});
    EXPECT_EQ(result.added, 4);
    EXPECT_EQ(result.kept, 1);
    EXPECT_EQ(result.refused, QStringList{u"只有一列"_s});
    EXPECT_EQ(db().scalar(u"select ParentKey from Type where SortCode = 'A1111'"_s).toString(), keyOf(u"A111"_s));
    EXPECT_EQ(db().scalar(u"select ParentKey from Type where SortCode = 'A1121'"_s).toString(), keyOf(u"A112"_s));
    EXPECT_EQ(db().scalar(u"select ParentKey from Type where SortCode = 'A112'"_s).toString(), keyOf(u"A11"_s));
    // C begins with no existing class, so it is placed at the top level under "00".
    EXPECT_EQ(db().scalar(u"select ParentKey from Type where SortCode = 'C'"_s).toString(), u"00"_s);
    EXPECT_EQ(db().scalar(u"select SortName from Type where SortCode = 'A1'"_s).toString(), u"马恩著作"_s);
    EXPECT_EQ(db().scalar(u"select SortName from Type where SortCode = 'A112'"_s).toString(), u"书信"_s);
}

} // namespace
