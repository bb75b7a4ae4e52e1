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
    const ListQuery overdue = OverdueList::overdue(collection, date);
    QString select = u"select o.Id, o.Rcode, o.Code, o.BName, o.BorrowDate, o.ReturnDate"_s;
    for (const QString &column : collection.issueColumns)
        select += u", o."_s + column;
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

Notice noticeOf(const ResultSet &row)
{
    Notice notice;
    notice.Rcode = row.text(u"Rcode");
    notice.RName = row.text(u"RName");
    notice.Department = row.text(u"Department");
    notice.TelDay = row.text(u"TelDay");
    notice.TelNight = row.text(u"TelNight");
    notice.HandTel = row.text(u"HandTel");
    return notice;
}

} // namespace

Notices read(Database &db, const Collection &collection, const QDate &date, const Filter &filter)
{
    const SysParams params = Parameters::toSysParams(Parameters::find(db).value_or(AcctInfoRow{}));
    const double perDay = params.*collection.perFine;
    Notices result{date, params.IfFine, {}};

    ResultSet loans = overdueLoans(db, collection, date, filter);
    // Two reader rows under one number would list a loan twice.
    QSet<qint64> listed;
    for (loans.first(); !loans.eof(); loans.next()) {
        if (listed.contains(loans.integer(u"Id")))
            continue;
        listed.insert(loans.integer(u"Id"));
        const QString reader = loans.text(u"Rcode");
        if (result.readers.isEmpty() || result.readers.last().Rcode.compare(reader, Qt::CaseInsensitive) != 0)
            result.readers << noticeOf(loans);
        Notice &notice = result.readers.last();
        Item item{loans.text(u"Code"),
                  loans.text(u"BName"),
                  loans.valueIfPresent(u"Orderyear").toString(),
                  loans.valueIfPresent(u"PeriodNo").toString(),
                  loans.date(u"BorrowDate"),
                  loans.date(u"ReturnDate")};
        item.Days = DueDate::overdueDays(item.ReturnDate, date);
        item.Fine = DueDate::fine(item.Days, perDay, params.IfFine);
        notice.totalDays += item.Days;
        notice.items << item;
    }
    for (Notice &notice : result.readers)
        notice.totalFine = DueDate::fine(notice.totalDays, perDay, params.IfFine);
    return result;
}

} // namespace tarvo::OverdueNotices
