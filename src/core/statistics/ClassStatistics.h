#pragma once

#include "core/framework/ListQuery.h"

#include <QDate>
#include <QString>

namespace tarvo {

class Database;
struct Collection;

// A collection counted by class, one level of the classification at a time: the
// top classes, or the direct subclasses of one class. Every class of the level is
// listed, with 0 where it has nothing; an item is counted under the class of the
// level whose key begins its own class's key. Items filed on the chosen class
// itself belong to no row of the level below it and are counted apart.
namespace ClassStatistics {

// The level below a class, by the class's key; an empty key is the top level.
struct Level
{
    QString parentKey;
};

// 分类编号, 分类名称, 册数 (BookQty) and 金额 (BookSum) of the copies, in tree order
// (ClassKey); state is 在馆, 外借 or 报废, or empty for every copy.
ListQuery holdings(const Collection &collection, const Level &level, const QString &state);
// 借书数 (BookQty), 已还数 (BeQty) and 未还数 (NotQty) of the loans made in the period
// (both days included), reservations not counted; a loan counts under the class its
// copy has (the loan carries it).
ListQuery circulation(const Collection &collection, const Level &level, const QDate &from, const QDate &to);

// What is filed on the class itself: copies and their value, or the loans' counts.
struct OnClass
{
    qint64 qty = 0;
    double sum = 0;
    qint64 returned = 0;
    qint64 notReturned = 0;
};
OnClass holdingsOnClass(Database &db, const Collection &collection, const QString &key, const QString &state);
OnClass circulationOnClass(Database &db, const Collection &collection, const QString &key, const QDate &from,
                           const QDate &to);

// The key of the class with this number, as a typed class box finds it; empty when
// no class has it.
QString keyOf(Database &db, const QString &sortCode);

} // namespace ClassStatistics

} // namespace tarvo
