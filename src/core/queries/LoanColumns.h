#pragma once

#include <QString>
#include <QStringList>

namespace tarvo {

struct Collection;

// Columns of a loan's item and reader, read for each loan row (as b) by its code.
// A count or a condition on the loans then walks the loan table's indexes alone,
// where a join would visit every item and reader of a long list first.
namespace LoanColumns {

// "(select i.Name from BookInfo i where i.Code = b.Code limit 1) as BName"
QString ofItem(const Collection &collection, const QString &field, const QString &as);
QString ofReader(const QString &field, const QString &as);

// The fields of a loan list: Id, Code, BName, Rcode, RName, Department, TelDay,
// HandTel, State, BorrowDate, ReturnDate, RenewDate, RenewTimes, ExceedDay,
// ExceedFund, IsPay, Operator and the collection's loan list columns.
QString select(const Collection &collection);

// b's reader belongs to the department; the department is bound after it.
QString inDepartment();

} // namespace LoanColumns
} // namespace tarvo
