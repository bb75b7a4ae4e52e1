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

// A long list is read by column, not by name.
struct Columns
{
    explicit Columns(const ResultSet &rows)
        : id(rows.fieldIndex(u"Id"))
        , rcode(rows.fieldIndex(u"Rcode"))
        , rname(rows.fieldIndex(u"RName"))
        , department(rows.fieldIndex(u"Department"))
        , telDay(rows.fieldIndex(u"TelDay"))
        , telNight(rows.fieldIndex(u"TelNight"))
        , handTel(rows.fieldIndex(u"HandTel"))
        , code(rows.fieldIndex(u"Code"))
        , name(rows.fieldIndex(u"BName"))
        , orderyear(rows.fieldIndex(u"Orderyear"))
        , periodNo(rows.fieldIndex(u"PeriodNo"))
        , borrowDate(rows.fieldIndex(u"BorrowDate"))
        , returnDate(rows.fieldIndex(u"ReturnDate"))
    {}
    int id, rcode, rname, department, telDay, telNight, handTel, code, name, orderyear, periodNo, borrowDate,
        returnDate;
};

} // namespace

Notices read(Database &db, const Collection &collection, const QDate &date, const Filter &filter)
{
    const SysParams params = Parameters::toSysParams(Parameters::find(db).value_or(AcctInfoRow{}));
    const double perDay = params.*collection.perFine;
    Notices result{date, params.IfFine, {}};

    const ResultSet loans = overdueLoans(db, collection, date, filter);
    const Columns c(loans);
    const auto text = [&](qsizetype row, int column) {
        return column < 0 ? QString() : loans.at(row, column).toString();
    };
    // Two reader rows under one number would list a loan twice.
    QSet<qint64> listed;
    listed.reserve(loans.count());
    for (qsizetype row = 0; row < loans.count(); ++row) {
        const qint64 id = loans.at(row, c.id).toLongLong();
        if (listed.contains(id))
            continue;
        listed.insert(id);
        const QString reader = text(row, c.rcode);
        if (result.readers.isEmpty() || result.readers.last().Rcode.compare(reader, Qt::CaseInsensitive) != 0)
            result.readers << Notice{reader,
                                     text(row, c.rname),
                                     text(row, c.department),
                                     text(row, c.telDay),
                                     text(row, c.telNight),
                                     text(row, c.handTel),
                                     {},
                                     0,
                                     0};
        Notice &notice = result.readers.last();
        Item item{text(row, c.code),
                  text(row, c.name),
                  text(row, c.orderyear),
                  text(row, c.periodNo),
                  ResultSet::toDate(loans.at(row, c.borrowDate)),
                  ResultSet::toDate(loans.at(row, c.returnDate))};
        item.Days = DueDate::overdueDays(item.ReturnDate, date);
        item.Fine = DueDate::fine(item.Days, perDay, params.IfFine);
        notice.totalDays += item.Days;
        notice.items << std::move(item);
    }
    for (Notice &notice : result.readers)
        notice.totalFine = DueDate::fine(notice.totalDays, perDay, params.IfFine);
    return result;
}

} // namespace tarvo::OverdueNotices
