#pragma once

#include <QDate>
#include <QStringList>

namespace tarvo {
class Database;
}

namespace tarvo::stress {

// The small library every desk of a stress run fights over: 12 copies and 6
// readers of one type that may hold 3 books for 7 days and renew twice, so that
// desks keep meeting on the same rows and limits, due dates and renewals bite.
namespace StressLibrary {

inline constexpr int kLimit = 3;

QStringList copies();
QStringList readers();
// Adds the type, the readers and the copies to a delivered database.
void fill(Database &db);
// The business day of a desk's visit: a few visits a day, so loans fall due.
QDate dayOf(int visit);

} // namespace StressLibrary

} // namespace tarvo::stress
