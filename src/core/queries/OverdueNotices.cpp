/*
 * Builds overdue notices. One SQL query over the overdue list, joined to reader details and sorted
 * by department, reader name and reader number, is walked once and cut into one Notice per run of
 * rows with the same reader number. Each item's overdue days and fine come from DueDate, counted
 * against the notice date and using the collection's daily fine from the system parameters. A
 * reader's total fine is worked out from the summed days after all rows are read.
 */
#include "OverdueNotices.h"

#include "core/app/Parameters.h"
#include "core/catalogue/Collection.h"
#include "core/circulation/DueDate.h"
#include "core/circulation/OverdueList.h"
#include "core/db/Database.h"
#include "core/db/PinyinOrder.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace tarvo::OverdueNotices {

namespace {

// The overdue list's loans on the day, with their readers, in the order the notices
// are printed: one statement for every reader, a reader's loans one after another.
ResultSet overdueLoans(Database &db, const Collection &collection, const QDate &date, const Filter &filter)
{
    // The overdue list's own query becomes subquery o. Its params are copied first so they bind
    // before the filters' placeholders added below.
    const ListQuery overdue = OverdueList::overdue(collection, date);
    QString select = u"select o.Id, o.Rcode, o.Code, o.BName, o.BorrowDate, o.ReturnDate"_s;
    for (const QString &column : collection.issueColumns)
        select += u", o."_s + column;
    // The left join keeps a loan whose reader number has no ReaderInfo row, with its reader fields
    // null. The where 1 = 1 lets each filter append with "and".
    select += u", r.Name as RName, r.Department, r.TelDay, r.TelNight, r.HandTel from ("_s + overdue.select +
              u") o left join ReaderInfo r on r.Code = o.Rcode where 1 = 1"_s;
    QVariantList params = overdue.params;
    if (!filter.department.isEmpty()) {
        select += u" and r.Department = ?"_s;
        params << filter.department;
    }
    if (!filter.reader.isEmpty()) {
        select += u" and o.Rcode = ?"_s;
        params << filter.reader;
    }
    // Empty and missing sort alike on both engines (PostgreSQL puts nulls last).
    select += u" order by "_s + PinyinOrder::collated(u"coalesce(r.Department, '')"_s) + u", "_s +
              PinyinOrder::collated(u"coalesce(r.Name, '')"_s) + u", o.Rcode, o.ReturnDate, o.Id"_s;
    return db.query(select, params);
}

// A long list is read by column, not by name.
enum Column {
    Id,
    Rcode,
    RName,
    Department,
    TelDay,
    TelNight,
    HandTel,
    Code,
    BName,
    Orderyear,
    PeriodNo,
    BorrowDate,
    ReturnDate,
    ColumnCount
};
// The names must stay in Column order, entry for entry; ColumnCount sizes both this array and the
// index array in read().
const QStringView kColumnNames[ColumnCount] = {u"Id",       u"Rcode",      u"RName",     u"Department", u"TelDay",
                                               u"TelNight", u"HandTel",    u"Code",      u"BName",      u"Orderyear",
                                               u"PeriodNo", u"BorrowDate", u"ReturnDate"};

} // namespace

Notices read(Database &db, const Collection &collection, const QDate &date, const Filter &filter)
{
    // Without an AcctInfo row, the parameters of a default row apply.
    const SysParams params = Parameters::toSysParams(Parameters::find(db).value_or(AcctInfoRow{}));
    // perFine is a pointer to the SysParams member that holds this collection's daily fine.
    const double perDay = params.*collection.perFine;
    Notices result{date, params.IfFine, {}};

    const ResultSet loans = overdueLoans(db, collection, date, filter);
    // Each column position is looked up once. fieldIndex is negative for a name the query lacks,
    // such as Orderyear and PeriodNo for books, and text() then reads that field as empty.
    int columns[ColumnCount];
    for (int c = 0; c < ColumnCount; ++c)
        columns[c] = loans.fieldIndex(kColumnNames[c]);
    // Books have no issue columns.
    const auto text = [&](qsizetype row, Column c) {
        return columns[c] < 0 ? QString() : loans.at(row, columns[c]).toString();
    };
    // Two reader rows under one number would list a loan twice.
    QSet<qint64> listed;
    listed.reserve(loans.count());
    for (qsizetype row = 0; row < loans.count(); ++row) {
        const qint64 id = loans.at(row, columns[Id]).toLongLong();
        if (listed.contains(id))
            continue;
        listed.insert(id);
        const QString reader = text(row, Rcode);
        // A new notice starts when the reader number differs from the previous row's, ignoring
        // case. The order by keeps a reader's rows next to each other.
        if (result.readers.isEmpty() || result.readers.last().Rcode.compare(reader, Qt::CaseInsensitive) != 0)
            result.readers << Notice{reader,
                                     text(row, RName),
                                     text(row, Department),
                                     text(row, TelDay),
                                     text(row, TelNight),
                                     text(row, HandTel),
                                     {},
                                     0,
                                     0};
        Notice &notice = result.readers.last();
        Item item{text(row, Code),
                  text(row, BName),
                  text(row, Orderyear),
                  text(row, PeriodNo),
                  ResultSet::toDate(loans.at(row, columns[BorrowDate])),
                  ResultSet::toDate(loans.at(row, columns[ReturnDate]))};
        // Days are counted against the notice date. The fine comes from those days, the daily fine
        // and IfFine.
        item.Days = DueDate::overdueDays(item.ReturnDate, date);
        item.Fine = DueDate::fine(item.Days, perDay, params.IfFine);
        notice.totalDays += item.Days;
        notice.items << std::move(item);
    }
    // The total is the fine of the summed days. For example, items 3 and 5 days overdue give
    // fine(8 days), not the sum of the two item fines.
    for (Notice &notice : result.readers)
        notice.totalFine = DueDate::fine(notice.totalDays, perDay, params.IfFine);
    return result;
}

} // namespace tarvo::OverdueNotices
