/*
 * Defines the two fixed Collection descriptions, one for books and one for magazines. Each is a
 * function-local static built on first call and returned by reference. Their fields name the
 * tables, the ReaderInfo and ReaderType columns, and the SysParams member holding the daily fine,
 * which shared code reads to serve either collection. Books have no issue columns and renew at the
 * desk; magazines list year and issue columns and do not renew.
 */
#include "Collection.h"

using namespace Qt::StringLiterals;

namespace tarvo {

const Collection &Collection::books()
{
    // The empty issueColumns is what Labels takes as a book: a spine label's volume is then read
    // from CodeSet.
    static const Collection books{
        .kind = Kind::Books,
        .itemWord = u"图书"_s,
        .items = u"BookInfo"_s,
        .loans = u"BorrowInfo"_s,
        .rejects = u"BookReject"_s,
        .rejectList = u"QryReject"_s,
        .orders = u"BookShort"_s,
        .issueColumns = {},
        .deskColumns = {u"Name"_s, u"Publisher"_s, u"BookPrice"_s, u"SortCode"_s},
        .loanListColumns = {u"CodeSet"_s},
        .rankingColumns = {u"CodeSet"_s, u"YName"_s, u"SortCode"_s},
        .heldCount = u"BookQty"_s,
        .visits = u"Times"_s,
        .overdue = u"Overdue"_s,
        .typeCount = u"CeQty"_s,
        .typeDays = u"LimitDay"_s,
        .typeLimited = u"IsLimit"_s,
        .perFine = &SysParams::PerFine,
        .renews = true,
        .borrowLayout = u"Borrowinfo"_s,
        .renewLayout = u"Renewinfo"_s,
        .returnLayout = u"Returninfo"_s,
    };
    return books;
}

const Collection &Collection::magazines()
{
    // Labels reads Orderyear and PeriodNo, in this order, as a magazine's year and issue and
    // prints them as 年 and 期.
    static const Collection magazines{
        .kind = Kind::Magazines,
        .itemWord = u"期刊"_s,
        .items = u"MagzInfo"_s,
        .loans = u"BorrowInfo1"_s,
        .rejects = u"Magzreject"_s,
        .rejectList = u"QryReject1"_s,
        .orders = u"Magzorder"_s,
        .issueColumns = {u"Orderyear"_s, u"PeriodNo"_s},
        .deskColumns = {u"Name"_s, u"Writer"_s, u"PeriodNo"_s, u"Orderyear"_s, u"ZPeriodNo"_s, u"PeriodSt"_s,
                        u"BookPrice"_s, u"SortCode"_s},
        .loanListColumns = {u"Orderyear"_s, u"PeriodNo"_s, u"ZPeriodNo"_s, u"PeriodSt"_s, u"Writer"_s, u"Publisher"_s},
        .rankingColumns = {u"Orderyear"_s, u"PeriodNo"_s, u"ZPeriodNo"_s, u"PeriodSt"_s},
        .heldCount = u"BookQty1"_s,
        .visits = u"Times1"_s,
        .overdue = u"Overdue1"_s,
        .typeCount = u"CeQty1"_s,
        .typeDays = u"LimitDay1"_s,
        .typeLimited = u"IsLimit1"_s,
        .perFine = &SysParams::PerFine1,
        .renews = false,
        .borrowLayout = u"Borrowinfo1"_s,
        // The inert renew mode shares the book desk's layout.
        .renewLayout = u"Renewinfo"_s,
        .returnLayout = u"Returninfo1"_s,
    };
    return magazines;
}

} // namespace tarvo
