#pragma once

#include <QSqlDatabase>
#include <QStringList>

namespace tarvo::SqliteRescue {

// What PRAGMA integrity_check finds wrong in the open file (unique indexes
// included); empty when it is sound. A check the engine cannot finish because of
// the damage is itself a finding.
QStringList integrityProblems(const QSqlDatabase &db);

// The same for a file no connection of this program has open.
QStringList fileProblems(const QString &file);

// Rebuilds a damaged database in a new file: the schema as it stands, every row
// that can still be read table by table (a damaged stretch of a table is stepped
// over and the rows after it are read on), then the indexes and triggers. Full-text
// indexes are left out: the program builds them again when it opens the file.
// Returns what could not be saved, one line per table or index; empty when
// nothing was lost. Throws DbError when not even the schema could be read.
QStringList copyReadableRows(const QSqlDatabase &damaged, const QString &newFile);

} // namespace tarvo::SqliteRescue
