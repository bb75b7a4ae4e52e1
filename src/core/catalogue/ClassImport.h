#pragma once

#include <QString>
#include <QStringList>

namespace tarvo {

class Database;

// A classification table a library owns, read from a text file into the scheme: one
// class a line, its number then its name (separated by a tab, spaces or a comma).
// Each class goes under the class whose number is the longest beginning of its own
// (a number no class begins is a top-level class); classes the scheme has are kept
// as they are. All or nothing, in one transaction.
namespace ClassImport {

struct Result
{
    int added = 0;
    int kept = 0;
    QStringList refused; // lines not read as a class, and classes with no key left
};

Result importLines(Database &db, const QStringList &lines);
// The file's text as UTF-8, or as GBK when it is not UTF-8. Throws DbError when the
// file cannot be read.
Result importFile(Database &db, const QString &path);

} // namespace ClassImport

} // namespace tarvo
