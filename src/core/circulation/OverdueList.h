#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>

namespace tarvo {

struct Collection;

// 图书逾期未还 / 期刊逾期未还: the loans still out whose due date lies before the
// business date, the same days that make a return late at the desk.
namespace OverdueList {

// A statement for a paged list: select (without order), its values, its order and row key.
struct Query
{
    QString select;
    QVariantList params;
    QString order;
    QString rowKey;
};

// Fields: Id, Code, BName, Rcode, RName, State, BorrowDate, ReturnDate, and the
// collection's issue columns (magazines: Orderyear, PeriodNo); earliest due date first.
Query overdue(const Collection &collection, const QDate &businessDate);

} // namespace OverdueList
} // namespace tarvo
