/*
 * Builds the select statements of the reservation lists: one shared query with a filter appended
 * for all reservations, for a text match, for one reader or for a set of items. It also deletes a
 * single reservation. Each filter's placeholders follow the same order as its parameter list.
 */
#include "ReservationList.h"

#include "core/catalogue/Collection.h"
#include "core/db/Database.h"
#include "core/framework/SqlCondition.h"

using namespace Qt::StringLiterals;

namespace tarvo::ReservationList {

namespace {

Query reservations(const Collection &collection, const QString &condition, const QVariantList &params)
{
    QString select = u"select a.Id, a.Code, b.Name as BookName, a.Rcode, c.Name as ReaderName, a.BorrowDate"_s;
    for (const QString &column : collection.issueColumns)
        select += u", b."_s + column;
    // The condition is appended after the State filter and before the ordering, so each caller
    // passes a fragment starting with " and ".
    select += u" from "_s + collection.loans + u" a left join "_s + collection.items + u" b on a.Code = b.Code left join ReaderInfo c on a.Rcode = c.Code where a.State = '预约'"_s
              + condition + u" order by a.BorrowDate, a.Id"_s;
    return {select, params};
}

} // namespace

Query all(const Collection &collection)
{
    return reservations(collection, {}, {});
}

Query matching(const Collection &collection, const QString &text)
{
    // The text is bound twice: once as an exact item number, and once as a LIKE pattern with
    // backslash as its escape character.
    return reservations(collection, u" and (a.Code = ? or b.Name like ? escape '\\')"_s,
                        {text, SqlCondition::containsPattern(text)});
}

Query ofReader(const Collection &collection, const QString &readerCode)
{
    return reservations(collection, u" and a.Rcode = ?"_s, {readerCode});
}

Query ofItems(const Collection &collection, const QStringList &codes)
{
    // An empty list becomes a condition that no row meets, because "in ()" is not valid SQL.
    if (codes.isEmpty())
        return reservations(collection, u" and 1 = 0"_s, {});
    QStringList marks;
    QVariantList params;
    // One placeholder per code. Two codes give "in (?, ?)" with both codes bound in order.
    for (const QString &code : codes) {
        marks << u"?"_s;
        params << code;
    }
    return reservations(collection, u" and a.Code in ("_s + marks.join(u", "_s) + u')', params);
}

bool remove(Database &db, const Collection &collection, qint64 id)
{
    // The State check keeps a loan or a return that reuses the same Id from being deleted.
    return db.exec(u"delete from "_s + collection.loans + u" where Id = ? and State = '预约'"_s, {id}) > 0;
}

} // namespace tarvo::ReservationList
