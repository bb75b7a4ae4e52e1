#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace tarvo {

class Database;
struct Collection;

// 催还通知单: for each reader with overdue loans, the loans and what they cost so far,
// to be sent to the reader or, a department's together, to its class teacher.
namespace OverdueNotices {

// One overdue copy on a notice.
struct Item
{
    QString Code;
    QString Name;
    QString Orderyear; // magazines: the issue
    QString PeriodNo;
    QDate BorrowDate;
    QDate ReturnDate; // due on
    int Days = 0;     // overdue on the notice's date
    double Fine = 0;  // Days × the collection's daily fine; 0 when fines are off
};

// One reader's notice.
struct Notice
{
    QString Rcode;
    QString RName;
    QString Department;
    QString TelDay;
    QString TelNight;
    QString HandTel;
    QList<Item> items; // earliest due first
    int totalDays = 0;
    double totalFine = 0;
};

struct Notices
{
    QDate date;                // overdue on this day
    bool finesCharged = false; // AcctInfo.IfFine: without it every fine is 0
    QList<Notice> readers;     // by department, then by name in pinyin order
};

// Which readers' notices are made.
struct Filter
{
    QString department; // exactly this department; empty: every one
    QString reader;     // only this reader's number; empty: every reader
};

// The notices of every reader with a loan of the collection still out ("未还") and due
// before `date`: the overdue list's loans on that day. A loan due on the day itself is
// not yet overdue.
Notices read(Database &db, const Collection &collection, const QDate &date, const Filter &filter = {});

} // namespace OverdueNotices
} // namespace tarvo
