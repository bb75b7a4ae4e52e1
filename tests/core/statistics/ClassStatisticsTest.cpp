#include "core/statistics/ClassStatistics.h"
#include "core/catalogue/Collection.h"
#include "core/db/ResultSet.h"
#include "core/db/Schema.h"
#include "support/Printers.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tarvo;

namespace {

// The delivered classification: 文学 (I) with its subclasses, and others without items.
class ClassStatisticsTest : public test::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        literature = ClassStatistics::keyOf(db(), u"I"_s);
        ASSERT_FALSE(literature.isEmpty());
    }

    void addCopies(const Collection &collection)
    {
        // Two copies in I2 (one lent), one in I1 (discarded), one on 文学 itself.
        db().exec(u"insert into "_s + collection.items +
                  u" (Code, Name, SortCode, BookPrice, IsOut) values "
                  "('C1', '红楼梦', 'I2', 10, null), ('C2', '水浒传', 'I2', 20.5, '外借'),"
                  " ('C3', '诗经', 'I1', 8, '报废'), ('C4', '文学概论', 'I', 30, '')"_s);
    }

    // The rows of a level by class number.
    QHash<QString, QVariantList> rowsOf(const ListQuery &query)
    {
        QHash<QString, QVariantList> rows;
        // Rows are keyed by their first column, and the numbers are kept from the third column up
        // to the last one, not including it. They are read as doubles so that counts and sums
        // compare alike.
        const ResultSet rs = db().query(query.select + u" order by "_s + query.order, query.params);
        for (qsizetype r = 0; r < rs.count(); ++r) {
            QVariantList values;
            for (int c = 2; c < rs.fieldNames().size() - 1; ++c)
                values << rs.at(r, c).toDouble();
            rows.insert(rs.at(r, 0).toString(), values);
        }
        return rows;
    }
    qsizetype classesUnder(const QString &parentKey)
    {
        // Counts the classes under a parent, and a level's holdings list exactly that many rows.
        return db().scalar(u"select count(*) from Type where ParentKey = ?"_s, {parentKey}).toLongLong();
    }

    QString literature;
};

TEST_F(ClassStatisticsTest, HoldingsListEveryClassOfTheLevelWithZerosWhereThereIsNothing)
{
    for (const Collection *collection : {&Collection::books(), &Collection::magazines()}) {
        SCOPED_TRACE(collection->items.toStdString());
        addCopies(*collection);
        const auto top = rowsOf(ClassStatistics::holdings(*collection, {}, {}));
        EXPECT_EQ(top.size(), classesUnder(u"00"_s));
        EXPECT_EQ(top.value(u"I"_s), (QVariantList{4.0, 68.5}));
        // Class A has no copies yet still appears with zeros.
        EXPECT_EQ(top.value(u"A"_s), (QVariantList{0.0, 0.0}));

        // One level down: the direct subclasses only; the copy on 文学 itself is apart.
        const auto below = rowsOf(ClassStatistics::holdings(*collection, {literature}, {}));
        EXPECT_EQ(below.size(), classesUnder(literature));
        EXPECT_EQ(below.value(u"I2"_s), (QVariantList{2.0, 30.5}));
        EXPECT_EQ(below.value(u"I1"_s), (QVariantList{1.0, 8.0}));
        EXPECT_FALSE(below.contains(u"I"_s));
        const ClassStatistics::OnClass on = ClassStatistics::holdingsOnClass(db(), *collection, literature, {});
        EXPECT_EQ(on.qty, 1);
        EXPECT_DOUBLE_EQ(on.sum, 30);
    }
}

TEST_F(ClassStatisticsTest, TheStateChoosesTheCopiesCounted)
{
    addCopies(Collection::books());
    const struct
    {
        QString state;
        QVariantList literature;
    } cases[] = {
        {u"外借"_s, {1.0, 20.5}},
        {u"报废"_s, {1.0, 8.0}},
        {u"在馆"_s, {2.0, 40.0}}, // no state, or an empty one
        {u"其他"_s, {4.0, 68.5}}, // not a state: every copy
    };
    // 外借 keeps C2 and 报废 keeps C3. 在馆 keeps C1 and C4, with a null and an empty state, giving 10 +
    // 30 = 40. 其他 filters nothing.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.state.toStdString());
        EXPECT_EQ(rowsOf(ClassStatistics::holdings(Collection::books(), {}, c.state)).value(u"I"_s), c.literature);
    }
}

TEST_F(ClassStatisticsTest, CirculationCountsTheLoansOfThePeriodByClass)
{
    const QDate from(2024, 3, 1);
    const QDate to(2024, 3, 31);
    for (const Collection *collection : {&Collection::books(), &Collection::magazines()}) {
        SCOPED_TRACE(collection->loans.toStdString());
        addCopies(*collection);
        // C3's loans fall outside March (02-29 and 04-01), GONE has no copy and so no class, and
        // C2's 预约 is not counted.
        db().exec(u"insert into "_s + collection->loans +
                  u" (Code, Rcode, State, BorrowDate) values "
                  "('C1', 'R1', '已还', '2024-03-01'), ('C1', 'R2', '未还', '2024-03-31'),"
                  " ('C2', 'R1', '已还', '2024-03-15'), ('C3', 'R1', '已还', '2024-02-29'),"
                  " ('C3', 'R1', '未还', '2024-04-01'), ('C2', 'R3', '预约', '2024-03-20'),"
                  " ('C4', 'R1', '未还', '2024-03-10'), ('GONE', 'R1', '未还', '2024-03-10')"_s);
        // Each loan carries its copy's class, as the desk writes it.
        Schema::fillAddedColumns(db());
        const auto top = rowsOf(ClassStatistics::circulation(*collection, {}, from, to));
        EXPECT_EQ(top.value(u"I"_s), (QVariantList{4.0, 2.0, 2.0}));
        EXPECT_EQ(top.value(u"A"_s), (QVariantList{0.0, 0.0, 0.0}));
        const auto below = rowsOf(ClassStatistics::circulation(*collection, {literature}, from, to));
        EXPECT_EQ(below.value(u"I2"_s), (QVariantList{3.0, 2.0, 1.0}));
        EXPECT_EQ(below.value(u"I1"_s), (QVariantList{0.0, 0.0, 0.0}));
        const ClassStatistics::OnClass on =
            ClassStatistics::circulationOnClass(db(), *collection, literature, from, to);
        EXPECT_EQ(on.qty, 1);
        EXPECT_EQ(on.notReturned, 1);
        EXPECT_EQ(on.returned, 0);
    }
}

TEST_F(ClassStatisticsTest, ATypedClassNumberFindsItsKey)
{
    // Spaces around the typed number are ignored, and an unknown or empty number gives an empty
    // key.
    EXPECT_EQ(ClassStatistics::keyOf(db(), u" I "_s), literature);
    EXPECT_TRUE(ClassStatistics::keyOf(db(), u"无此类"_s).isEmpty());
    EXPECT_TRUE(ClassStatistics::keyOf(db(), QString()).isEmpty());
}

} // namespace
