// tarvo_benchgen: makes the large benchmark library.

#include "LargeLibrary.h"

#include "core/db/DbError.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    // Either the target alone or the target and three sizes; anything else prints the usage and
    // exits with 2.
    if (args.size() != 1 && args.size() != 4) {
        std::fputs("usage: tarvo_benchgen PATH [COPIES READERS LOANS]\n"
                   "  makes a new SQLite library at PATH, or fills the empty PostgreSQL database a\n"
                   "  postgresql:// URI names (default sizes 1000000 200000 5000000), with 200000\n"
                   "  magazine copies and 1000000 magazine loans\n",
                   stderr);
        return 2;
    }
    const bool server = tarvo::isPostgresUri(args.at(0));
    // Only a SQLite file must be new. A server URI goes straight to ensureLargeLibrary, which
    // fills the database only when it holds no library.
    if (!server && QFileInfo::exists(args.at(0))) {
        std::fprintf(stderr, "tarvo_benchgen: %s exists already\n", qPrintable(args.at(0)));
        return 1;
    }
    tarvo::bench::LibrarySize size;
    if (args.size() == 4)
        size = {args.at(1).toInt(), args.at(2).toInt(), args.at(3).toInt()};
    QElapsedTimer timer;
    timer.start();
    try {
        tarvo::bench::ensureLargeLibrary(
            server ? tarvo::ConnectionTarget{tarvo::Engine::PostgreSQL, args.at(0), true}
                   : tarvo::ConnectionTarget{tarvo::Engine::SQLite, QFileInfo(args.at(0)).absoluteFilePath(), false},
            size);
    } catch (const std::exception &e) {
        // Any exception from generation is printed, and the program exits with 1.
        std::fprintf(stderr, "tarvo_benchgen: %s\n", e.what());
        return 1;
    }
    // The elapsed milliseconds divided by 1000 give seconds, shown with one decimal.
    std::printf("%d copies, %d readers, %d loans, %d magazine copies, %d magazine loans in %.1f s\n", size.copies,
                size.readers, size.loans, size.magazineCopies, size.magazineLoans, timer.elapsed() / 1000.0);
    return 0;
}
