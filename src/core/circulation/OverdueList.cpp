#include "OverdueList.h"

#include "core/catalogue/Collection.h"
#include "core/queries/LoanColumns.h"

using namespace Qt::StringLiterals;

namespace tarvo::OverdueList {

ListQuery overdue(const Collection &collection, const QDate &businessDate)
{
    // The fields of QryBorrow/QryBorrow1, but names read per row: counting a long
    // list then walks the (State, ReturnDate) index alone instead of the joins.
    QString select = u"select b.Id, b.Code, "_s + LoanColumns::ofItem(collection, u"Name"_s, u"BName"_s) +
                     u", b.Rcode, "_s + LoanColumns::ofReader(u"Name"_s, u"RName"_s) +
                     u", b.State, b.BorrowDate, b.ReturnDate"_s;
    for (const QString &column : collection.issueColumns)
        select += u", "_s + LoanColumns::ofItem(collection, column, column);
    select += u" from "_s + collection.loans + u" b where b.State = '未还' and b.ReturnDate < ?"_s;
    return {select, {businessDate}, u"ReturnDate, Id"_s, u"Id"_s};
}

} // namespace tarvo::OverdueList
