#pragma once

#include <QString>

namespace tarvo {

class Database;
class DbError;

// What a librarian can act on when a write failed: the disk is full, the file is
// read-only, another desk holds the database, a value does not fit its field (named
// as the windows name it), the database is damaged. Empty when the engine's text
// says nothing of the kind.
// table, when known, is the table that was written: its field is meant first.
QString failureReason(Database &db, const DbError &error, const QString &table = {});

// The system's own text, then the reason on the next line when there is one.
QString withReason(const QString &text, Database &db, const DbError &error, const QString &table = {});

} // namespace tarvo
