/*
 * Builds SQL text for loan lists. The loan row is aliased b, and each item or reader field is read
 * by a correlated subquery on b's code instead of a join. Field and alias strings are spliced into
 * the SQL as written, so they must be column names.
 */
#include "LoanColumns.h"

#include "core/catalogue/Collection.h"

using namespace Qt::StringLiterals;

namespace tarvo::LoanColumns {

QString ofItem(const Collection &collection, const QString &field, const QString &as)
{
    // The limit 1 keeps a single value when several items share a code; a code with no item gives
    // null.
    return u"(select i."_s + field + u" from "_s + collection.items + u" i where i.Code = b.Code limit 1) as "_s + as;
}

QString ofReader(const QString &field, const QString &as)
{
    return u"(select r."_s + field + u" from ReaderInfo r where r.Code = b.Rcode limit 1) as "_s + as;
}

QString select(const Collection &collection)
{
    QStringList columns{u"b.Id"_s,
                        u"b.Code"_s,
                        ofItem(collection, u"Name"_s, u"BName"_s),
                        u"b.Rcode"_s,
                        ofReader(u"Name"_s, u"RName"_s),
                        ofReader(u"Department"_s, u"Department"_s),
                        ofReader(u"TelDay"_s, u"TelDay"_s),
                        ofReader(u"HandTel"_s, u"HandTel"_s),
                        u"b.State, b.BorrowDate, b.ReturnDate, b.RenewDate, b.RenewTimes, b.ExceedDay, b.ExceedFund,"
                        " b.IsPay, b.Operator"_s};
    for (const QString &column : collection.loanListColumns)
        columns << ofItem(collection, column, column);
    // The collection's loan table gets the alias b, which every subquery and inDepartment() refer
    // to. A caller appends its where clause after this text.
    return u"select "_s + columns.join(u", "_s) + u" from "_s + collection.loans + u" b"_s;
}

QString inDepartment()
{
    return u"b.Rcode in (select d.Code from ReaderInfo d where d.Department = ?)"_s;
}

} // namespace tarvo::LoanColumns
