// tarvodb: the library database from the command line.

#include "core/db/ConnectionTarget.h"
#include "core/db/DbError.h"
#include "core/db/DeliveredDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

const char kUsage[] =
    "usage: tarvodb init PATH\n"
    "\n"
    "  init PATH   create a new library database with its tables, views and starting\n"
    "              rows; PATH is a file (SQLite) or a postgresql://user:password@host/db\n"
    "              URI. An existing file, or a database that already has tables, is\n"
    "              left alone and reported as an error.\n";

int usage()
{
    std::fputs(kUsage, stderr);
    return 2;
}

tarvo::ConnectionTarget targetOf(const QString &path)
{
    if (tarvo::isPostgresUri(path))
        return {tarvo::Engine::PostgreSQL, path, true};
    return {tarvo::Engine::SQLite, QDir::current().absoluteFilePath(path), false};
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() != 2 || args.at(0) != u"init")
        return usage();
    try {
        const tarvo::ConnectionTarget target = targetOf(args.at(1));
        tarvo::DeliveredDatabase::create(target);
        std::printf("created %s\n", qPrintable(target.displayLocation()));
    } catch (const tarvo::DbError &e) {
        std::fprintf(stderr, "tarvodb: %s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
