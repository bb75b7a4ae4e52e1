#include "core/app/DemoLibrary.h"
#include "core/catalogue/Collection.h"
#include "support/RealInputCodes.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tarvo;

namespace {

using DemoLibraryTest = test::DatabaseTest;

// The desks made every row, so each collection's counters agree with its loans.
TEST_F(DemoLibraryTest, CountersAgreeWithTheLoans)
{
    test::RealInputCodes inputCodes;
    const QDate today(2024, 6, 30);
    const DemoLibrary::Summary s = DemoLibrary::fill(db(), today, {60, 25, 60, 10, 4});
    EXPECT_EQ(s.books.items, 60);
    EXPECT_EQ(s.readers, 25);
    EXPECT_GT(s.magazines.items, 4 * 6 * 2);
    const auto number = [this](const QString &sql) { return db().scalar(sql).toInt(); };
    for (const auto &[collection, made] : {std::pair{&Collection::books(), s.books},
                                            std::pair{&Collection::magazines(), s.magazines}}) {
        SCOPED_TRACE(collection->items.toStdString());
        const QString items = collection->items;
        const QString loans = collection->loans;
        EXPECT_GT(made.loans, 10);
        EXPECT_GT(made.openLoans, 0);
        EXPECT_GT(made.loans, made.openLoans); // some came back
        EXPECT_EQ(number(u"select count(*) from "_s + items + u" where IsOut = '外借'"_s), made.openLoans);
        EXPECT_EQ(number(u"select coalesce(sum("_s + collection->heldCount + u"), 0) from ReaderInfo"_s),
                  made.openLoans);
        // A copy counts its loans and renewals; a reader its late returns.
        EXPECT_EQ(number(u"select coalesce(sum(Times), 0) from "_s + items),
                  made.loans +
                      number(u"select coalesce(sum(RenewTimes), 0) from "_s + loans + u" where State <> '预约'"_s));
        EXPECT_EQ(number(u"select coalesce(sum("_s + collection->overdue + u"), 0) from ReaderInfo"_s),
                  number(u"select count(*) from "_s + loans + u" where State = '已还' and ExceedDay > 0"_s));
        EXPECT_EQ(number(u"select count(*) from "_s + loans + u" where BorrowDate > '2024-06-30'"_s), 0);
        EXPECT_EQ(number(u"select count(*) from "_s + items + u" where Py is null"_s), 0);
        // Every copy is numbered within its class: no two share a call number.
        EXPECT_EQ(number(u"select count(distinct Scode) from "_s + items), made.items);
    }
    // Magazines are not renewed; a copy is lent only once it is registered.
    EXPECT_EQ(number(u"select count(*) from BorrowInfo1 where RenewTimes > 0"_s), 0);
    EXPECT_EQ(number(u"select count(*) from BorrowInfo1 b join MagzInfo m on m.Code = b.Code"
                     " where b.BorrowDate < m.RegDate"_s),
              0);
    for (const bool current : {true, false})
        EXPECT_GT(db().scalar(u"select count(*) from MagzInfo where IsNew = ?"_s, {current}).toInt(), 0);
}

} // namespace
