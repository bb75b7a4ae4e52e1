#pragma once

#include <QStringList>

namespace tarvo {
class Database;
}

namespace tarvo::cli {

// Whether NAME names one of the circulation queries, rankings or daily reports.
bool isCirculationQuery(const QString &name);

// tarvodb query PATH NAME [options]: a circulation query, ranking or daily report
// without a window; args are the options after NAME. Returns the exit status.
int runCirculationQuery(Database &db, const QString &name, const QStringList &args);

// tarvodb query --list: the names and what each takes.
int listCirculationQueries();

} // namespace tarvo::cli
