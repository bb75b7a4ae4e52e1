/*
 * Checks OverdueList::overdue for both books and magazines, running the ListQuery it builds
 * through PagedResult and reading each row as code, reader name and item name. SetUp adds two
 * readers and four copies to the collection's item table. loan() writes rows straight into its
 * loan table, each borrowed on 2024-02-01 and with the state and due date given.
 */
#include "core/catalogue/Collection.h"
#include "core/circulation/OverdueList.h"
#include "core/db/Database.h"
#include "core/framework/PagedResult.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tarvo;

namespace {

class OverdueListTest : public test::DatabaseTest, public ::testing::WithParamInterface<const Collection *>
{
protected:
    const Collection &collection() const { return *GetParam(); }

    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        db().exec(u"insert into ReaderInfo (Code, Name) values ('R1', '张三'), ('R2', '李四')"_s);
        db().exec(u"insert into "_s + collection().items
                  + u" (Code, Name) values ('B1', '红楼梦'), ('B2', '水浒传'), ('B3', '西游记'), ('B4', '三国演义')"_s);
    }

    void loan(const QString &copy, const QString &reader, const QString &state, const QDate &due)
    {
        db().exec(u"insert into "_s + (collection().loans)
                      + u" (Code, Rcode, State, BorrowDate, ReturnDate) values (?, ?, ?, ?, ?)"_s,
                  {copy, reader, state, QDate(2024, 2, 1), due});
    }
    QStringList listed(const QDate &businessDate)
    {
        const ListQuery q = OverdueList::overdue(collection(), businessDate);
        PagedResult rows(db(), q.select, q.params, q.order, q.rowKey);
        QStringList out;
        for (qsizetype r = 0; r < rows.count(); ++r)
            out << rows.value(r, u"Code"_s).toString() + u'/' + rows.value(r, u"RName"_s).toString() + u'/'
                       + rows.value(r, u"BName"_s).toString();
        return out;
    }
};

TEST_P(OverdueListTest, DueBeforeTheBusinessDateIsListedDueOnItIsNot)
{
    loan(u"B1"_s, u"R1"_s, u"未还"_s, QDate(2024, 3, 5));
    loan(u"B2"_s, u"R2"_s, u"未还"_s, QDate(2024, 3, 4));
    loan(u"B3"_s, u"R1"_s, u"未还"_s, QDate(2024, 2, 20));
    loan(u"B4"_s, u"R2"_s, u"已还"_s, QDate(2024, 2, 20));
    loan(u"B4"_s, u"R1"_s, u"预约"_s, QDate(2024, 2, 20));
    // At 2024-03-05 only 未还 loans due before that day are listed, earliest due first: B3 (02-20),
    // then B2 (03-04). B1, due that very day, is left out, as are the returned and the reserved
    // B4.
    EXPECT_EQ(listed(QDate(2024, 3, 5)), (QStringList{u"B3/张三/西游记"_s, u"B2/李四/水浒传"_s}));
    // A day later B1 is overdue too, giving three.
    EXPECT_EQ(listed(QDate(2024, 3, 6)).size(), 3);
}

TEST_P(OverdueListTest, MagazinesCarryTheirIssue)
{
    const ListQuery q = OverdueList::overdue(collection(), QDate(2024, 3, 5));
    PagedResult rows(db(), q.select, q.params, q.order, q.rowKey);
    // The PeriodNo column exists only in the magazine query.
    EXPECT_EQ(rows.fieldIndex(u"PeriodNo"_s) >= 0, !collection().isBooks());
}

INSTANTIATE_TEST_SUITE_P(Loans, OverdueListTest, ::testing::Values(&Collection::books(), &Collection::magazines()),
                         [](const auto &info) { return info.param->isBooks() ? "Books" : "Magazines"; });

} // namespace
