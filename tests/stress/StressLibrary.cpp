/*
 * Builds the shared stress data in one transaction: one reader type, readers D1–D6 named in turn
 * from kNames, and copies S01–S12, with counts at zero and nothing out. dayOf maps a visit's index
 * to its business day.
 */
#include "StressLibrary.h"

#include "core/db/Database.h"
#include "core/db/Transaction.h"

using namespace Qt::StringLiterals;

namespace tarvo::stress::StressLibrary {

namespace {

const QStringList kNames = {u"赵一"_s, u"钱二"_s, u"孙三"_s, u"李四"_s, u"周五"_s, u"吴六"_s};
constexpr int kCopies = 12;
constexpr int kVisitsPerDay = 6;

} // namespace

QStringList copies()
{
    QStringList codes;
    // Padded to two digits: 1 gives S01 and 12 gives S12.
    for (int i = 1; i <= kCopies; ++i)
        codes << u"S%1"_s.arg(i, 2, 10, QChar(u'0'));
    return codes;
}

QStringList readers()
{
    QStringList codes;
    // One reader per name, so the count follows kNames.
    for (int i = 1; i <= kNames.size(); ++i)
        codes << u"D%1"_s.arg(i);
    return codes;
}

void fill(Database &db)
{
    Transaction transaction(db);
    // The type allows kLimit books, 7 loan days and 2 renewals.
    db.exec(u"insert into ReaderType (Code, CeQty, LimitDay, IsLimit, RenewTime) values ('热门', ?, 7, ?, 2)"_s,
            {kLimit, false});
    const QStringList codes = readers();
    for (int i = 0; i < codes.size(); ++i)
        db.exec(u"insert into ReaderInfo (Code, Name, SortCode, Isstop, Times, BookQty, Overdue)"
                " values (?, ?, '热门', ?, 0, 0, 0)"_s,
                {codes.at(i), kNames.at(i), false});
    for (const QString &code : copies())
        db.exec(u"insert into BookInfo (Code, Name, SortCode, Publisher, BookPrice, IsOut, IsLimit, Times)"
                " values (?, ?, 'I247', '中华书局', 20, '', '', 0)"_s,
                {code, QString(u"热门书"_s + code)});
    // Nothing is committed until every row has been inserted.
    transaction.commit();
}

QDate dayOf(int visit)
{
    // Integer division: visits 0–5 fall on 2024-03-01, 6–11 on the next day, and visit 14 on
    // 2024-03-03.
    return QDate(2024, 3, 1).addDays(visit / kVisitsPerDay);
}

} // namespace tarvo::stress::StressLibrary
