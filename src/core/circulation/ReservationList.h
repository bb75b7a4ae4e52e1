#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace tarvo {

class Database;
struct Collection;

// 预约记录: the reservations ("预约" rows of BorrowInfo / BorrowInfo1), earliest
// first, with the item's and the reader's names.
namespace ReservationList {

struct Query
{
    QString select; // ordered
    QVariantList params;
};

// Fields: Id, Code, BookName, Rcode, ReaderName, BorrowDate, and the collection's
// issue columns (magazines: Orderyear, PeriodNo).
Query all(const Collection &collection);
// The item with exactly this number, or items whose name contains the text.
Query matching(const Collection &collection, const QString &text);
// One reader's reservations.
Query ofReader(const Collection &collection, const QString &readerCode);
// The reservations of these items (the ones just returned at a desk).
Query ofItems(const Collection &collection, const QStringList &codes);

// "删除记录": removes the reservation at once; false when it is no longer there
// (taken up or deleted at another desk meanwhile).
bool remove(Database &db, const Collection &collection, qint64 id);

} // namespace ReservationList
} // namespace tarvo
