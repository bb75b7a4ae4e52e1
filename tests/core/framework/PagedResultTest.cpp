#include "core/framework/PagedResult.h"
#include "core/db/Transaction.h"
#include "support/Printers.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tarvo;

namespace {

// Enough rows for several pages; prices fall as codes rise, so sorting reverses them.
class PagedResultTest : public test::DatabaseTest
{
protected:
    static constexpr int kRows = PagedResult::kPageSize * 3 + 17;

    void SetUp() override
    {
        test::DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        Transaction t(db());
        for (int i = 0; i < kRows; ++i)
            db().exec(u"insert into BookInfo (Code, Name, BookPrice, SortCode) values (?, ?, ?, ?)"_s,
                      {u"B%1"_s.arg(i, 4, 10, QLatin1Char('0')), u"书%1"_s.arg(i % 10), 1000.0 - i,
                       i % 2 ? u"I2"_s : u"TP"_s});
        t.commit();
    }

    static QString code(const PagedResult &r, qsizetype row) { return r.value(row, u"Code"_s).toString(); }
};

TEST_F(PagedResultTest, countsAndReadsEveryPageInOrder)
{
    PagedResult books(db(), u"select * from BookInfo"_s, {}, u"Id"_s, u"Id"_s);
    ASSERT_EQ(books.count(), kRows);
    EXPECT_EQ(code(books, 0), u"B0000"_s);
    EXPECT_EQ(code(books, kRows - 1), u"B%1"_s.arg(kRows - 1, 4, 10, QLatin1Char('0')));
    EXPECT_EQ(code(books, PagedResult::kPageSize), u"B0256"_s);
    EXPECT_FALSE(books.value(kRows, 0).isValid());
    EXPECT_GE(books.fieldIndex(u"bookprice"_s), 0);
}

// Counted and summed alike whether the rows fill many pages or fit in the first one
// (held whole), at the edges of a page too.
TEST_F(PagedResultTest, countsAndSumsLargeAndSmallResultsAlike)
{
    for (const int rows :
         {0, 1, PagedResult::kPageSize - 1, PagedResult::kPageSize, PagedResult::kPageSize + 1, kRows}) {
        SCOPED_TRACE(rows);
        PagedResult first(db(), u"select * from BookInfo where Id <= (select min(Id) from BookInfo) + ? - 1"_s, {rows},
                          u"Id"_s);
        EXPECT_EQ(first.count(), rows);
        // Prices 1000, 999, …: the sum of the first n.
        EXPECT_DOUBLE_EQ(first.sum(u"BookPrice"_s), rows * 1000.0 - rows * (rows - 1) / 2.0);
    }
}

TEST_F(PagedResultTest, sortsByAnyFieldWithAndWithoutARowKey)
{
    for (const QString &rowKey : {u"Id"_s, QString()}) {
        PagedResult books(db(), u"select * from BookInfo where SortCode = ?"_s, {u"TP"_s}, u"Id"_s, rowKey);
        const qsizetype n = books.count();
        ASSERT_EQ(n, (kRows + 1) / 2);
        books.sortBy(u"BookPrice"_s, false);
        EXPECT_EQ(books.count(), n);
        EXPECT_EQ(code(books, 0), code(books, 0)); // pages read twice agree
        EXPECT_LT(books.value(0, u"BookPrice"_s).toDouble(), books.value(n - 1, u"BookPrice"_s).toDouble());
        for (qsizetype i = 1; i < n; ++i)
            ASSERT_LE(books.value(i - 1, u"BookPrice"_s).toDouble(), books.value(i, u"BookPrice"_s).toDouble());
        books.sortBy(u"BookPrice"_s, true);
        EXPECT_EQ(code(books, 0), u"B0000"_s);
        // Equal names keep the statement's order among themselves.
        books.sortBy(u"Name"_s, false);
        EXPECT_EQ(books.value(0, u"Name"_s).toString(), u"书0"_s);
        EXPECT_LT(code(books, 0), code(books, 1));
        books.clearSort();
        EXPECT_EQ(code(books, 0), u"B0000"_s);
    }
}

TEST_F(PagedResultTest, locatesARowAndSeesChangesAfterRequery)
{
    PagedResult books(db(), u"select * from BookInfo"_s, {}, u"Id"_s, u"Id"_s);
    EXPECT_EQ(books.locate(u"Code"_s, u"b0700"_s), 700);
    books.sortBy(u"BookPrice"_s, false);
    EXPECT_EQ(books.locate(u"Code"_s, u"B%1"_s.arg(kRows - 1, 4, 10, QLatin1Char('0'))), 0);
    EXPECT_EQ(books.locate(u"Code"_s, u"none"_s), -1);

    db().exec(u"insert into BookInfo (Code, BookPrice) values ('NEW', -5)"_s);
    EXPECT_EQ(books.count(), kRows);
    books.requery(); // keeps the sort, so the new cheapest copy comes first
    EXPECT_EQ(books.count(), kRows + 1);
    EXPECT_EQ(code(books, 0), u"NEW"_s);
    PagedResult unsorted(db(), u"select * from BookInfo"_s, {}, u"Code desc"_s);
    EXPECT_EQ(unsorted.locate(u"Code"_s, u"new"_s), 0);
    EXPECT_EQ(unsorted.locate(u"Code"_s, u"B0000"_s), kRows);
}

// A repair or a restore reopens the connection; a sorted list keeps reading its
// rows, in its order, after it.
TEST_F(PagedResultTest, aSortedListSurvivesAReopenedConnection)
{
    PagedResult books(db(), u"select * from BookInfo"_s, {}, u"Id"_s, u"Id"_s);
    books.sortBy(u"BookPrice"_s, false);
    const QString first = code(books, 0);
    const QString last = code(books, kRows - 1);
    db().open(db().target());

    EXPECT_EQ(code(books, kRows - 1), last); // a page not read before
    EXPECT_EQ(books.locate(u"Code"_s, first), 0);
    books.requery();
    EXPECT_EQ(code(books, 0), first);
    EXPECT_EQ(books.count(), kRows);
}

// Read by key, a sorted list must give exactly the order of the whole result sorted
// in memory (empty values first, text in pinyin order, equal values by Id), whatever
// order its pages are read in. A few rows are read sorted as a whole, many through the
// order's index: the parameter is how many rows are added to the fixture's.
class KeyedPagingTest : public PagedResultTest, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        PagedResultTest::SetUp();
        if (IsSkipped())
            return;
        if (GetParam() > 0)
            db().exec(u"insert into BookInfo (Code, Name, BookPrice) with recursive n(i) as (select 1 union all"
                      " select i + 1 from n where i < ?) select 'L' || i, case i % 3 when 0 then '书0' when 1"
                      " then 'Book' else null end, i % 97 from n"_s,
                      {GetParam()});
        m_rows = int(db().scalar(u"select count(*) from BookInfo"_s).toLongLong());
        // Many equal values, empty ones, Latin and Chinese.
        db().exec(u"update BookInfo set Publisher = case Id % 5 when 0 then null when 1 then '人民文学出版社'"
                  " when 2 then 'Oxford' when 3 then '北京出版社' else '中华书局' end"_s);
    }

    QList<qint64> expectedIds(const QString &field, bool descending)
    {
        ResultSet all = db().query(u"select Id, "_s + field + u" from BookInfo"_s);
        all.sort(field + u", Id"_s);
        QList<qint64> ids;
        for (all.first(); !all.eof(); all.next())
            ids << all.integer(u"Id");
        if (descending)
            std::reverse(ids.begin(), ids.end());
        return ids;
    }

    int m_rows = 0;

    static QList<qint64> idsReadAt(const PagedResult &rows, const QList<qsizetype> &positions)
    {
        QList<qint64> ids(rows.count());
        for (qsizetype p : positions)
            ids[p] = rows.value(p, u"Id"_s).toLongLong();
        return ids;
    }
};

TEST_P(KeyedPagingTest, anySortReadsTheSameRowsInAnyPageOrder)
{
    const qsizetype n = m_rows;
    QList<qsizetype> forward, backward, scattered;
    for (qsizetype p = 0; p < n; ++p) {
        forward << p;
        backward << n - 1 - p;
    }
    // Far from anything read (skipped by count from either end), next to a page read
    // before or after, and a page between two read ones.
    scattered << n / 2 << n - 1 << 0 << n / 2 + 300 << 300 << n / 2 - 200;
    scattered += forward;
    QList<std::pair<QString, bool>> sorts{{u"Publisher"_s, false}, {u"Publisher"_s, true}, {u"Name"_s, false}};
    // Every kind of field on the few rows; the many rows take the text sorts, the slow reads.
    if (GetParam() == 0)
        sorts += {{u"Name"_s, true}, {u"BookPrice"_s, false}, {u"Code"_s, true}, {u"Id"_s, true}};
    for (const auto &[field, descending] : sorts) {
        const QList<qint64> expected = expectedIds(field, descending);
        for (const QList<qsizetype> &pattern : {forward, backward, scattered}) {
            SCOPED_TRACE(QString(field + (descending ? u" desc "_s : u" asc "_s) + QString::number(pattern.first()))
                             .toStdString());
            PagedResult books(db(), u"select * from BookInfo"_s, {}, u"Id"_s, u"Id"_s);
            books.sortBy(field, descending);
            ASSERT_EQ(books.count(), n);
            EXPECT_EQ(idsReadAt(books, pattern), expected);
        }
    }
}

// Rows added or removed by another desk between two pages: the next page goes on
// from the last row shown, with nothing shown twice or left out.
TEST_P(KeyedPagingTest, aPageAfterAChangeGoesOnFromTheLastRowShown)
{
    PagedResult books(db(), u"select * from BookInfo"_s, {}, u"Id"_s, u"Id"_s);
    books.sortBy(u"Publisher"_s, false);
    const qint64 lastShown = books.value(PagedResult::kPageSize - 1, u"Id"_s).toLongLong();
    const qint64 firstOfNext = expectedIds(u"Publisher"_s, false).at(PagedResult::kPageSize);
    db().exec(u"delete from BookInfo where Id = ?"_s, {firstOfNext});
    db().exec(u"insert into BookInfo (Code, Publisher) values ('NEW1', null), ('NEW2', '北京出版社')"_s);

    const QList<qint64> now = expectedIds(u"Publisher"_s, false);
    const qsizetype after = now.indexOf(lastShown) + 1;
    EXPECT_EQ(books.value(PagedResult::kPageSize, u"Id"_s).toLongLong(), now.at(after));
    EXPECT_EQ(books.value(PagedResult::kPageSize + 1, u"Id"_s).toLongLong(), now.at(after + 1));
}

// After a save the list is read again and the cursor put on the saved row: its
// position is its place in the sorted list, and the rows around it are its neighbours.
TEST_P(KeyedPagingTest, aSavedRowIsLocatedAtItsPlaceInTheSortedList)
{
    for (const bool descending : {false, true}) {
        SCOPED_TRACE(descending);
        PagedResult books(db(), u"select * from BookInfo"_s, {}, u"Id"_s, u"Id"_s);
        books.sortBy(u"Publisher"_s, descending);
        books.value(0, 0);
        const qint64 saved = db().insertReturningId(
            u"insert into BookInfo (Code, Publisher) values (?, '北京出版社')"_s, {u"SAVED%1"_s.arg(descending)});
        const qint64 emptied = expectedIds(u"Publisher"_s, false).at(m_rows / 2);
        db().exec(u"update BookInfo set Publisher = null where Id = ?"_s, {emptied});
        books.requery();

        const QList<qint64> now = expectedIds(u"Publisher"_s, descending);
        for (const qint64 id : {saved, emptied}) {
            const qsizetype row = books.locate(u"Id"_s, id);
            ASSERT_EQ(row, now.indexOf(id));
            EXPECT_EQ(books.value(row, u"Id"_s).toLongLong(), id);
            EXPECT_EQ(books.value(row - 1, u"Id"_s).toLongLong(), now.at(row - 1));
            EXPECT_EQ(books.value(row + 1, u"Id"_s).toLongLong(), now.at(row + 1));
        }
        EXPECT_EQ(books.locate(u"Code"_s, u"saved%1"_s.arg(descending)), now.indexOf(saved));
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, KeyedPagingTest, ::testing::Values(0, int(PagedResult::kFewRows)),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return info.param == 0 ? std::string("FewRows") : std::string("ManyRows");
                         });

} // namespace
