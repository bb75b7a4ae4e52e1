/*
 * Checks the label generators: numbered stickers built from a typed start and end with an optional
 * prefix and repeat count, and spine labels drawn from the book and magazine tables of a test
 * database. Each generator fills a LabelList and returns an empty string on success or the refusal
 * text shown to the user. The tests compare both the message and the rows left in the list. The
 * spine fixture seeds copies whose codes sort as text, so the range tests depend on that ordering.
 */
#include "core/catalogue/Labels.h"
#include "core/catalogue/Collection.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tarvo;

namespace {

// Collects one field of every row as text, in row order, so a generated column can be compared
// with a single QStringList; an empty list gives an empty result.
QStringList column(const LabelList &list, int field)
{
    QStringList values;
    for (qsizetype row = 0; row < list.count(); ++row)
        values << list.value(row, field).toString();
    return values;
}

TEST(StickerGeneration, NumbersPrefixRepeatsAndRefusals)
{
    // Each case gives makeStickers' inputs and either the stickers expected with an empty refusal,
    // or the exact refusal with no stickers; 000000 to 999999 is a million numbers, and 00001 to
    // 50000 repeated 3 times is 150000, so both exceed the limit.
    const struct
    {
        const char *name;
        QString prefix, from, to;
        int repeat;
        QStringList stickers;
        QString refusal;
    } cases[] = {
        {"each number twice",
         {},
         u"1"_s,
         u"9"_s,
         2,
         {u"1"_s, u"1"_s, u"2"_s, u"2"_s, u"3"_s, u"3"_s, u"4"_s, u"4"_s, u"5"_s, u"5"_s, u"6"_s, u"6"_s, u"7"_s,
          u"7"_s, u"8"_s, u"8"_s, u"9"_s, u"9"_s},
         {}},
        {"leading zeros kept", {}, u"0099"_s, u"0101"_s, 1, {u"0099"_s, u"0100"_s, u"0101"_s}, {}},
        {"prefix trimmed, blanks around numbers", u" B "_s, u" 08 "_s, u"10"_s, 1, {u"B08"_s, u"B09"_s, u"B10"_s}, {}},
        {"beyond 64 bits",
         {},
         u"99999999999999999998"_s,
         u"99999999999999999999"_s,
         1,
         {u"99999999999999999998"_s, u"99999999999999999999"_s},
         {}},
        {"one length only", {}, u"01"_s, u"9"_s, 1, {}, u"起始号码和终止号码长度必须相等！"_s},
        {"letter in the start", {}, u"A1"_s, u"99"_s, 1, {}, u"号码必须是数字！"_s},
        {"letter in the end", {}, u"10"_s, u"1B"_s, 1, {}, u"号码必须是数字！"_s},
        {"full-width digits", {}, u"１"_s, u"9"_s, 1, {}, u"号码必须是数字！"_s},
        {"start above end", {}, u"20"_s, u"19"_s, 1, {}, u"起始号码不能大于终止号码！"_s},
        {"start above end, longer", {}, u"100"_s, u"99"_s, 1, {}, u"起始号码不能大于终止号码！"_s},
        {"no end", {}, u"1"_s, u"  "_s, 1, {}, u"请输入起始或终止号码！"_s},
        {"repeat 0", {}, u"1"_s, u"9"_s, 0, {}, u"重复个数为0,没有生成条形码！"_s},
        {"too many", {}, u"000000"_s, u"999999"_s, 1, {}, u"一次最多生成100000个标签,请缩小号码范围！"_s},
        {"too many by repeats", {}, u"00001"_s, u"50000"_s, 3, {}, u"一次最多生成100000个标签,请缩小号码范围！"_s},
    };
    // Each case gets a fresh list holding a leftover row, so every case also checks that
    // makeStickers replaces the list: on success only the new stickers remain, and on refusal the
    // list ends empty.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LabelList list(LabelList::Kind::Stickers);
        list.append({u"left over"_s});
        EXPECT_EQ(Labels::makeStickers(list, c.prefix, c.from, c.to, c.repeat), c.refusal);
        EXPECT_EQ(column(list, 0), c.stickers);
    }
}

TEST(StickerGeneration, TheLargestRangeAllowedIsMadeWhole)
{
    LabelList list(LabelList::Kind::Stickers);
    // 000001 to 100000 is exactly 100000 numbers, equal to kMostLabels, so the limit is inclusive
    // and a range of that size is made whole.
    EXPECT_EQ(Labels::makeStickers(list, u"T"_s, u"000001"_s, u"100000"_s, 1), QString());
    ASSERT_EQ(list.count(), Labels::kMostLabels);
    EXPECT_EQ(list.row(0), QStringList{u"T000001"_s});
    EXPECT_EQ(list.row(list.count() - 1), QStringList{u"T100000"_s});
}

TEST(StickerGeneration, AReprintAddsThePrefixAsTyped)
{
    LabelList list(LabelList::Kind::Stickers);
    // A reprint joins the prefix to the number unchanged, keeping its trailing blank, unlike
    // makeStickers, which trims it; a blank number adds nothing, so only one sticker results.
    Labels::addStickerReprint(list, u"B "_s, u"0012"_s);
    Labels::addStickerReprint(list, u"B "_s, u"  "_s);
    EXPECT_EQ(column(list, 0), QStringList{u"B 0012"_s});
}

// Seeds BookInfo and MagzInfo with copies whose SortCode, SortNum and CodeSet or year/period
// fields become the spine label columns.
class SpineLabelsTest : public test::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A skipped base setup has no database, so nothing is inserted.
        if (IsSkipped())
            return;
        // 00015 lies between 0001 and 0010 as text.
        for (const auto &[code, sortCode, sortNum, codeSet] :
             {std::tuple{u"0001"_s, u"I247"_s, u"12"_s, u"上"_s}, std::tuple{u"00015"_s, u"K2"_s, u"3"_s, QString()},
              std::tuple{u"0010"_s, u"O17"_s, u"1"_s, u"2"_s}, std::tuple{u"0011"_s, u"O17"_s, u"2"_s, QString()}}) {
            db().exec(u"insert into BookInfo (Code, SortCode, SortNum, CodeSet) values (?, ?, ?, ?)"_s,
                      {code, sortCode, sortNum, codeSet});
        }
        db().exec(u"insert into MagzInfo (Code, SortCode, SortNum, Orderyear, PeriodNo) values"
                  " ('Q0001', 'G2', '5', '2024', '6'), ('Q0002', 'G2', '5', '2024', null)"_s);
    }
};

TEST_F(SpineLabelsTest, ARangeTakesTheCopiesBetweenItsNumbersAsText)
{
    LabelList list(LabelList::Kind::SpineLabels);
    // As text, 0001 to 0010 takes 0001, 00015 and 0010 but not 0011; the end's blanks are trimmed,
    // and each range row is class, sort number, volume mark and an empty fourth column.
    EXPECT_EQ(Labels::makeSpineLabels(db(), Collection::books(), list, {}, u"0001"_s, u" 0010 "_s), QString());
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.row(0), (QStringList{u"I247"_s, u"12"_s, u"上"_s, QString()}));
    EXPECT_EQ(list.row(1), (QStringList{u"K2"_s, u"3"_s, QString(), QString()}));
    EXPECT_EQ(list.row(2), (QStringList{u"O17"_s, u"1"_s, u"2"_s, QString()}));

    // A range matching no copy refuses and leaves the list empty, clearing the three rows from the
    // call before.
    EXPECT_EQ(Labels::makeSpineLabels(db(), Collection::books(), list, {}, u"0100"_s, u"0200"_s),
              u"号码范围内没有图书！"_s);
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(Labels::makeSpineLabels(db(), Collection::books(), list, {}, u"0010"_s, u"0001"_s),
              u"起始号码不能大于终止号码！"_s);
}

TEST_F(SpineLabelsTest, AMagazineLabelShowsItsYearAndIssue)
{
    LabelList list(LabelList::Kind::SpineLabels);
    EXPECT_EQ(Labels::makeSpineLabels(db(), Collection::magazines(), list, {}, u"0001"_s, u"0009"_s),
              u"号码范围内没有期刊！"_s);
    // Numbers that begin with letters are labelled by range with the prefix.
    EXPECT_EQ(Labels::makeSpineLabels(db(), Collection::magazines(), list, u" Q "_s, u"0001"_s, u"0002"_s), QString());
    EXPECT_EQ(list.count(), 2);
    list.clear();
    ASSERT_TRUE(Labels::addSpineReprint(db(), Collection::magazines(), list, u"Q0001"_s));
    ASSERT_TRUE(Labels::addSpineReprint(db(), Collection::magazines(), list, u"Q0002"_s));
    // A magazine label's third column is the order year joined with the period, or the year alone
    // when PeriodNo is null.
    EXPECT_EQ(column(list, 2), (QStringList{u"2024年6期"_s, u"2024"_s}));
}

TEST_F(SpineLabelsTest, AReprintCarriesTheNumberAndAnUnknownNumberAddsNothing)
{
    LabelList list(LabelList::Kind::SpineLabels);
    EXPECT_TRUE(Labels::addSpineReprint(db(), Collection::books(), list, u"0010"_s));
    // An unknown number returns false and adds no row, so only the first reprint remains, its
    // fourth column carrying the copy's code.
    EXPECT_FALSE(Labels::addSpineReprint(db(), Collection::books(), list, u"9999"_s));
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.row(0), (QStringList{u"O17"_s, u"1"_s, u"2"_s, u"0010"_s}));
}

} // namespace
