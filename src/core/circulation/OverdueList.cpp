#include "OverdueList.h"

#include "core/catalogue/Collection.h"

using namespace Qt::StringLiterals;

namespace tarvo::OverdueList {

ListQuery overdue(const Collection &collection, const QDate &businessDate)
{
    // The fields of QryBorrow/QryBorrow1, but names read per row: counting a long
    // list then walks the (State, ReturnDate) index alone instead of the joins.
    const auto ofItem = [&](const QString &field, const QString &as) -> QString {
        return u"(select i."_s + field + u" from "_s + collection.items + u" i where i.Code = b.Code limit 1) as "_s + as;
    };
    QString select = u"select b.Id, b.Code, "_s + ofItem(u"Name"_s, u"BName"_s)
                     + u", b.Rcode, (select r.Name from ReaderInfo r where r.Code = b.Rcode limit 1) as RName,"
                       " b.State, b.BorrowDate, b.ReturnDate"_s;
    for (const QString &column : collection.issueColumns)
        select += u", "_s + ofItem(column, column);
    select += u" from "_s + collection.loans + u" b where b.State = '未还' and b.ReturnDate < ?"_s;
    return {select, {businessDate}, u"ReturnDate, Id"_s, u"Id"_s};
}

} // namespace tarvo::OverdueList
