#pragma once

#include "core/framework/ListQuery.h"

#include <QDate>
#include <QString>
#include <QVariantList>

namespace tarvo {

struct Collection;

// 图书逾期未还 / 期刊逾期未还: the loans still out whose due date lies before the
// business date, the same days that make a return late at the desk.
namespace OverdueList {

// Fields: Id, Code, BName, Rcode, RName, State, BorrowDate, ReturnDate, and the
// collection's issue columns (magazines: Orderyear, PeriodNo); earliest due date first.
ListQuery overdue(const Collection &collection, const QDate &businessDate);

} // namespace OverdueList
} // namespace tarvo
