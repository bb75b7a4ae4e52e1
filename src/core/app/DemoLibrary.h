#pragma once

#include <QDate>

namespace tarvo {

class Database;

// A library to try the program with: books across the classes with plausible
// Chinese titles, authors and publishers, a year of issues of a few dozen
// magazines (current and back issues, several copies each), readers of three types
// in several departments, and a year of loans, renewals, returns and reservations
// made at the two circulation desks day by day up to the business date, with fines
// on, so that every counter is as the desks keep it and some loans are overdue and
// some fines unpaid.
namespace DemoLibrary {

struct Size
{
    int books = 2000;
    int readers = 300;
    int days = 365;
    int visitsPerDay = 12;
    int magazineTitles = 30;
};

// One collection's rows after the year.
struct Circulation
{
    int items = 0;
    int loans = 0;        // loan rows, returned ones included
    int openLoans = 0;
    int overdueLoans = 0; // open and due before the business date
    int reservations = 0;
    int unpaidFines = 0;
};

struct Summary
{
    int readers = 0;
    Circulation books;
    Circulation magazines;
};

// Fills a new, empty delivered database; the same seed gives the same library.
Summary fill(Database &db, const QDate &businessDate, const Size &size = {}, quint32 seed = 2026);

} // namespace DemoLibrary

} // namespace tarvo
