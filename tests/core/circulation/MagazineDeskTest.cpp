/*
 * Checks BorrowDesk built over Collection::magazines(), which keeps magazine loans in BorrowInfo1
 * and the reader's magazine counters (BookQty1, Times1, Overdue1). It also applies the reader
 * type's magazine limit, loan days and fine rate, and does nothing in renew mode. SetUp seeds one
 * reader whose type allows 5 books but 1 magazine, two magazine copies and one book. desk() builds
 * the desk, sets its mode and only then loads the reader.
 */
#include "core/app/AppState.h"
#include "core/catalogue/Collection.h"
#include "core/circulation/BorrowDesk.h"
#include "support/Printers.h"
#include "support/ScriptedPrompt.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tarvo;

namespace {

using Mode = BorrowDesk::Mode;

// The desk over the magazine collection: its own loans, counters, limits and fine
// rate, and a renew mode that does nothing. Type 限一本 may hold 5 books but 1 magazine.
class MagazineDeskTest : public test::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        // Due dates and fines below are counted from this business date.
        app.BusinessDate = QDate(2024, 3, 5);
        app.sysParams.IfFine = true;
        app.sysParams.PerFine = 0.10;
        app.sysParams.PerFine1 = 0.50;
        // The two bound values fill IsLimit and IsLimit1; CeQty1 1 and LimitDay1 7 are the
        // magazine limit and loan days the tests check.
        db().exec(u"insert into ReaderType (Code, CeQty, LimitDay, IsLimit, CeQty1, LimitDay1, IsLimit1, RenewTime)"
                  " values ('限一本', 5, 30, ?, 1, 7, ?, 1)"_s,
                  {false, false});
        db().exec(u"insert into ReaderInfo (Code, Name, SortCode, Isstop, Times, BookQty, Overdue, Times1, BookQty1,"
                  " Overdue1) values ('R1', '张三', '限一本', ?, 0, 0, 0, 0, 0, 0)"_s,
                  {false});
        for (const QString &code : {u"M1"_s, u"M2"_s})
            db().exec(u"insert into MagzInfo (Code, Name, Orderyear, PeriodNo, BookPrice, IsOut, Times)"
                      " values (?, '读者', '2024', '5', 8.5, '', 0)"_s,
                      {code});
        db().exec(u"insert into BookInfo (Code, Name, IsOut, Times) values ('B1', '红楼梦', '', 0)"_s);
    }

    std::unique_ptr<BorrowDesk> desk(Mode mode)
    {
        auto d = std::make_unique<BorrowDesk>(db(), prompt, app, Collection::magazines());
        d->setMode(mode);
        d->LoadReader(u"R1"_s);
        return d;
    }
    qint64 number(const QString &sql) { return db().scalar(sql).toLongLong(); }

    AppState app;
    test::ScriptedPrompt prompt;
};

TEST_F(MagazineDeskTest, LendsWithinTheMagazineLimitWhateverBooksAreHeld)
{
    // A book desk (no collection given) lends B1 first, so the magazine desk must leave that book
    // out of its own counts.
    auto books = std::make_unique<BorrowDesk>(db(), prompt, app);
    books->LoadReader(u"R1"_s);
    ASSERT_TRUE(books->AddDetail(u"B1"_s));
    ASSERT_TRUE(books->Confirm());

    auto d = desk(Mode::Borrow);
    EXPECT_EQ(d->TableCode(), u"Borrowinfo1"_s);
    EXPECT_EQ(d->TypeCeQty(), 1);
    EXPECT_EQ(d->LoanCount(), 0);
    // The magazine desk sees BookQty 0 even though the book loan above left ReaderInfo.BookQty at
    // 1, as the packed check below shows.
    EXPECT_EQ(d->reader().BookQty, 0);
    ASSERT_TRUE(d->AddDetail(u"M1"_s));
    EXPECT_EQ(d->rows().first().item.value(u"PeriodNo"_s).toString(), u"5"_s);
    // 2024-03-05 plus 7 days gives 2024-03-12.
    EXPECT_EQ(d->rows().first().ReturnDate, QDate(2024, 3, 12)); // LimitDay1
    // CeQty1 is 1 and M1 is already listed, so M2 is refused with the limit message.
    EXPECT_FALSE(d->AddDetail(u"M2"_s));
    ASSERT_TRUE(d->Confirm());
    EXPECT_EQ(prompt.texts().last(), u"张三借书成功,本次借出1本！"_s);
    EXPECT_EQ(number(u"select count(*) from BorrowInfo1 where Code = 'M1' and State = '未还'"_s), 1);
    // 111 packs three counters: one magazine held, one magazine loan counted, and the book count
    // of 1 left by the book desk.
    EXPECT_EQ(number(u"select BookQty1 * 100 + Times1 * 10 + BookQty from ReaderInfo where Code = 'R1'"_s), 111);
    EXPECT_EQ(db().scalar(u"select IsOut from MagzInfo where Code = 'M1'"_s).toString(), u"外借"_s);
    EXPECT_TRUE(prompt.texts().contains(u"借书数量超出1本,不能再借!"_s));
}

TEST_F(MagazineDeskTest, ALateReturnIsFinedAtTheMagazineRateAndCountedAsSuch)
{
    db().exec(u"insert into BorrowInfo1 (Code, Rcode, State, BorrowDate, ReturnDate, RenewTimes)"
              " values ('M1', 'R1', '未还', '2024-02-20', '2024-03-01', 0)"_s);
    // Marks the magazine as held so the return can bring BookQty1 back to 0.
    db().exec(u"update ReaderInfo set BookQty1 = 1 where Code = 'R1'"_s);
    auto d = desk(Mode::Return);
    EXPECT_EQ(d->TableCode(), u"Returninfo1"_s);
    ASSERT_TRUE(d->AddDetail(u"M1"_s));
    ASSERT_TRUE(d->Confirm());
    // Due 2024-03-01 and returned 2024-03-05 is 4 days late; at PerFine1 0.50 that is 2.0, not the
    // book rate of 0.10.
    EXPECT_DOUBLE_EQ(db().scalar(u"select ExceedFund from BorrowInfo1 where Code = 'M1'"_s).toDouble(), 2.0);
    // 10 means Overdue1 rose to 1 while the book Overdue stayed 0.
    EXPECT_EQ(number(u"select Overdue1 * 10 + Overdue from ReaderInfo where Code = 'R1'"_s), 10);
    EXPECT_EQ(number(u"select BookQty1 from ReaderInfo where Code = 'R1'"_s), 0);
}

TEST_F(MagazineDeskTest, TheRenewModeTakesNothingAndWritesNothing)
{
    db().exec(u"insert into BorrowInfo1 (Code, Rcode, State, BorrowDate, ReturnDate, RenewTimes)"
              " values ('M1', 'R1', '未还', '2024-03-01', '2024-03-20', 0)"_s);
    auto d = desk(Mode::Renew);
    EXPECT_EQ(d->TableCode(), u"Renewinfo"_s);
    // With worksInMode() false, AddDetail and Confirm both refuse, and the open loan's RenewTimes
    // stays 0.
    EXPECT_FALSE(d->worksInMode());
    EXPECT_TRUE(d->rows().isEmpty());
    EXPECT_FALSE(d->AddDetail(u"M1"_s));
    EXPECT_TRUE(d->rows().isEmpty());
    EXPECT_FALSE(d->Confirm());
    EXPECT_EQ(number(u"select RenewTimes from BorrowInfo1 where Code = 'M1'"_s), 0);
}

} // namespace
