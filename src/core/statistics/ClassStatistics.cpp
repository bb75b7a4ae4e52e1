/*
 * Counts a collection's copies or loans by class and rolls them up the Type tree. Each count
 * grouped by SortCode is keyed to the smallest sKey of a Type row with that SortCode. It is then
 * summed over the key prefix of the level being shown. A level lists every child of its parent
 * key, with zero where there is no count, and gives ClassKey for drilling down. onClass sums only
 * the counts filed under exactly one key. Holdings count copies and their price under a copy
 * state, and circulation counts loans in a period, leaving out reservations.
 */
#include "ClassStatistics.h"

#include "core/catalogue/CatalogueRules.h"
#include "core/catalogue/Collection.h"
#include "core/db/Database.h"
#include "core/framework/SqlCondition.h"

using namespace Qt::StringLiterals;

namespace tarvo::ClassStatistics {

namespace {

// The parent key of the top classes.
const QString kTop = u"00"_s;
// The key of a class is its parent's key and a segment of this length.
constexpr int kSegment = 4;

// Items or loans counted by class number: SortCode and the counted columns.
struct ByClass
{
    QString select;
    QVariantList params;
    // These are the count columns the select produces beside SortCode. levelOf and onClass sum
    // each of them by name, and a list holding BookSum marks holdings.
    QStringList counts;
};

ByClass copiesByClass(const Collection &collection, const QString &state)
{
    const SqlCondition where = CatalogueRules::copyState(state);
    // Copies are filtered by the state through CatalogueRules. BookQty counts them and BookSum
    // adds up their BookPrice.
    return {u"select SortCode, count(*) as BookQty, sum(BookPrice) as BookSum from "_s + collection.items +
                where.whereClause() + u" group by SortCode"_s,
            where.params(),
            {u"BookQty"_s, u"BookSum"_s}};
}

ByClass loansByClass(const Collection &collection, const QDate &from, const QDate &to)
{
    SqlCondition where;
    where.dateRange(u"BorrowDate"_s, from, to).fixed(u"State <> '预约'"_s);
    // Reservations are excluded. BookQty counts the remaining loans, which are split into returned
    // (BeQty) and outstanding (NotQty).
    return {u"select SortCode, count(*) as BookQty,"
            " sum(case when State = '已还' then 1 else 0 end) as BeQty,"
            " sum(case when State = '未还' then 1 else 0 end) as NotQty from "_s +
                collection.loans + where.whereClause() + u" group by SortCode"_s,
            where.params(),
            {u"BookQty"_s, u"BeQty"_s, u"NotQty"_s}};
}

// The counts with the key of each class number: the first class with the number.
QString keyed(const ByClass &byClass)
{
    QStringList counts;
    for (const QString &count : byClass.counts)
        counts << u"c."_s + count;
    // A SortCode with no Type row gets a null sKey and so drops out of every level. A SortCode
    // used by several rows counts only under its smallest key.
    return u"select (select min(t.sKey) from Type t where t.SortCode = c.SortCode) as sKey, "_s + counts.join(u", "_s) +
           u" from ("_s + byClass.select + u") c"_s;
}

// A count of whole items stays a whole number on every engine; a sum of money is one.
QString summed(const QString &count, const QString &of)
{
    const QString sum = u"sum("_s + of + u'.' + count + u')';
    return count == u"BookSum" ? sum : u"cast("_s + sum + u" as bigint)"_s;
}

ListQuery levelOf(const ByClass &byClass, const Level &level)
{
    // A child's key is one segment longer than its parent's. Parent 0001 gives length 8, and the
    // empty top parent gives 4.
    const QString length = QString::number(level.parentKey.size() + kSegment);
    const QString prefix = u"substr(k.sKey, 1, "_s + length + u')';
    QStringList inner;
    QStringList outer;
    for (const QString &count : byClass.counts) {
        inner << summed(count, u"k"_s) + u" as "_s + count;
        outer << u"coalesce(g."_s + count + u", 0) as "_s + count;
    }
    // The parameters follow the order of the placeholders: first the count's own, then the
    // parent-prefix filter, then the ParentKey match.
    QVariantList params = byClass.params;
    QString below;
    if (!level.parentKey.isEmpty()) {
        // Keeps only keys under the parent. The top level needs no such filter.
        below = u" where substr(k.sKey, 1, "_s + QString::number(level.parentKey.size()) + u") = ?"_s;
        params << level.parentKey;
    }
    // The empty parent key stands for the top classes, which are the Type rows whose ParentKey is
    // kTop.
    params << (level.parentKey.isEmpty() ? kTop : level.parentKey);
    // The left join keeps classes that have no counts, and coalesce turns their counts into 0. The
    // rows are ordered by ClassKey.
    return {u"select a.SortCode as Sortcode, a.SortName as SortName, "_s + outer.join(u", "_s) +
                u", a.sKey as ClassKey from Type a left join (select "_s + prefix + u" as sKey, "_s +
                inner.join(u", "_s) + u" from ("_s + keyed(byClass) + u") k"_s + below + u" group by "_s + prefix +
                u") g on g.sKey = a.sKey where a.ParentKey = ?"_s,
            params, u"ClassKey"_s, {}};
}

OnClass onClass(Database &db, const ByClass &byClass, const QString &key)
{
    QStringList sums;
    for (const QString &count : byClass.counts)
        sums << u"coalesce("_s + summed(count, u"k"_s) + u", 0)"_s;
    const ResultSet rs =
        db.query(u"select "_s + sums.join(u", "_s) + u" from ("_s + keyed(byClass) + u") k where k.sKey = ?"_s,
                 byClass.params + QVariantList{key});
    OnClass on;
    // Column 0 is the quantity for both kinds. The next columns hold BookSum for holdings, or the
    // returned and outstanding counts for loans.
    on.qty = rs.at(0, 0).toLongLong();
    if (byClass.counts.contains(u"BookSum"_s)) {
        on.sum = rs.at(0, 1).toDouble();
    } else {
        on.returned = rs.at(0, 1).toLongLong();
        on.notReturned = rs.at(0, 2).toLongLong();
    }
    return on;
}

} // namespace

ListQuery holdings(const Collection &collection, const Level &level, const QString &state)
{
    return levelOf(copiesByClass(collection, state), level);
}

ListQuery circulation(const Collection &collection, const Level &level, const QDate &from, const QDate &to)
{
    return levelOf(loansByClass(collection, from, to), level);
}

OnClass holdingsOnClass(Database &db, const Collection &collection, const QString &key, const QString &state)
{
    return onClass(db, copiesByClass(collection, state), key);
}

OnClass circulationOnClass(Database &db, const Collection &collection, const QString &key, const QDate &from,
                           const QDate &to)
{
    return onClass(db, loansByClass(collection, from, to), key);
}

QString keyOf(Database &db, const QString &sortCode)
{
    const QString code = sortCode.trimmed();
    // A blank code gives an empty key without running a query.
    if (code.isEmpty())
        return {};
    // When several Type rows share the code, the smallest key is taken, the same one keyed() uses.
    return db.scalar(u"select min(sKey) from Type where SortCode = ?"_s, {code}).toString();
}

} // namespace tarvo::ClassStatistics
