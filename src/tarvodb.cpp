// tarvodb: the library database from the command line.

#include "core/app/DemoLibrary.h"
#include "core/catalogue/MarcImport.h"
#include "core/db/ConnectionTarget.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/DeliveredDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

const char kUsage[] = "usage: tarvodb init PATH\n"
                      "       tarvodb marc-import PATH FILE [--encoding gbk|utf-8]\n"
                      "       tarvodb demo PATH\n"
                      "\n"
                      "  init PATH   create a new library database with its tables, views and starting\n"
                      "              rows; PATH is a file (SQLite) or a postgresql://user:password@host/db\n"
                      "              URI. An existing file, or a database that already has tables, is\n"
                      "              left alone and reported as an error.\n"
                      "  marc-import PATH FILE\n"
                      "              add each record of the MARC (ISO 2709) file FILE to the pre-catalogue\n"
                      "              of the library database PATH. Text is read as GBK, or as UTF-8 where\n"
                      "              a record says so or its bytes show it, unless --encoding names one.\n"
                      "              Records that are cut off or corrupt are listed and skipped.\n"
                      "  demo PATH   create a new library database as init does and fill it with a demo\n"
                      "              library: 2,000 books, a year of 30 magazines, 300 readers and a year\n"
                      "              of circulation at both desks up to today, with overdue loans,\n"
                      "              reservations and unpaid fines.\n";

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

int init(const QString &path)
{
    const tarvo::ConnectionTarget target = targetOf(path);
    tarvo::DeliveredDatabase::create(target);
    std::printf("created %s\n", qPrintable(target.displayLocation()));
    return 0;
}

int demo(const QString &path)
{
    const tarvo::ConnectionTarget target = targetOf(path);
    tarvo::DemoLibrary::Summary s;
    tarvo::DeliveredDatabase::create(
        target, [&s](tarvo::Database &db) { s = tarvo::DemoLibrary::fill(db, QDate::currentDate()); });
    std::printf("created %s: %d readers\n", qPrintable(target.displayLocation()), s.readers);
    const auto print = [](const char *what, const tarvo::DemoLibrary::Circulation &c) {
        std::printf("  %d %s, %d loans (%d out, %d overdue), %d reservations, %d unpaid fines\n", c.items, what,
                    c.loans, c.openLoans, c.overdueLoans, c.reservations, c.unpaidFines);
    };
    print("books", s.books);
    print("magazine copies", s.magazines);
    return 0;
}

int marcImport(const QStringList &args)
{
    tarvo::MarcEncoding encoding = tarvo::MarcEncoding::Auto;
    if (args.size() == 5 && args.at(3) == u"--encoding" && args.at(4) == u"gbk")
        encoding = tarvo::MarcEncoding::Gbk;
    else if (args.size() == 5 && args.at(3) == u"--encoding" && args.at(4) == u"utf-8")
        encoding = tarvo::MarcEncoding::Utf8;
    else if (args.size() != 3)
        return usage();
    tarvo::Database db;
    db.open(targetOf(args.at(1)));
    const tarvo::MarcImport::Result result = tarvo::MarcImport(db, encoding).importFile(args.at(2));
    for (const tarvo::MarcImport::Skipped &skipped : result.skipped)
        std::fprintf(stderr, "record %lld skipped: %s\n", skipped.record, qPrintable(skipped.reason));
    for (const QString &warning : result.warnings)
        std::fprintf(stderr, "warning: %s\n", qPrintable(warning));
    std::printf("%lld records imported\n", result.imported);
    if (!result.error.isEmpty()) {
        std::fprintf(stderr, "tarvodb: %s\n", qPrintable(result.error));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    try {
        if (args.size() == 2 && args.at(0) == u"init")
            return init(args.at(1));
        if (args.size() == 2 && args.at(0) == u"demo")
            return demo(args.at(1));
        if (!args.isEmpty() && args.at(0) == u"marc-import")
            return marcImport(args);
    } catch (const tarvo::DbError &e) {
        std::fprintf(stderr, "tarvodb: %s\n", qPrintable(e.message()));
        return 1;
    }
    return usage();
}
