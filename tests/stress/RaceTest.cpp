// Desks racing: several desk processes (not threads: each its own connection, as
// at a real library) serve random visits of a small hot set of copies and readers
// on one database, the SQLite file or, when TARVO_TEST_PG names a server (CTest's
// stress_race_postgresql), one PostgreSQL database. Afterwards every rule of
// InvariantCheck must hold, and every confirmation a desk reported as written must
// be in the rows, and nothing else.
//
// Short by default (4 desks × 150 visits); TARVO_STRESS_LONG=1 runs 4 × 2,500.
// The seed is printed first; TARVO_STRESS_SEED=<seed> repeats the desks' choices.
#include "ChildProcess.h"
#include "DeskLog.h"
#include "InvariantCheck.h"
#include "RoleArguments.h"
#include "StressLibrary.h"
#include "StressSettings.h"

#include "support/TestDatabase.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>

using namespace Qt::StringLiterals;
using namespace tarvo;
using namespace tarvo::stress;

namespace {

constexpr int kDesks = 4;

QString engineName()
{
    return test::testEngine() == Engine::PostgreSQL ? u"postgresql"_s : u"sqlite"_s;
}

// Deadlocks the server found in this database, when it is a PostgreSQL one.
QString serverDeadlocks(Database &db)
{
    if (db.engine() != Engine::PostgreSQL)
        return {};
    const QVariant n = db.scalar(u"select deadlocks from pg_stat_database where datname = current_database()"_s);
    return u"deadlocks found by the server: "_s + n.toString() + u'\n';
}

TEST(StressRace, DesksRacingOnOneDatabaseKeepEveryRule)
{
    if (test::testEngine() == Engine::PostgreSQL && test::postgresServerUri().isEmpty())
        GTEST_SKIP() << "TARVO_TEST_PG is not set";
    const StressSettings settings = StressSettings::fromEnvironment();
    const int visits = settings.sized(150, 2500);
    std::cout << "race on " << engineName().toStdString() << ": " << kDesks << " desks x " << visits << " visits, seed "
              << settings.seed << " (TARVO_STRESS_SEED)" << std::endl;

    test::TestDatabase fresh;
    std::unique_ptr<Database> db = fresh.openAnother();
    StressLibrary::fill(*db);

    QTemporaryDir logs;
    ASSERT_TRUE(logs.isValid());
    QElapsedTimer clock;
    clock.start();
    std::vector<std::unique_ptr<ChildProcess>> desks;
    for (int d = 1; d <= kDesks; ++d) {
        const QStringList arguments = QStringList{u"desk"_s} + RoleArguments::forTarget(fresh.target()) +
                                      QStringList{u"--desk"_s,   QString::number(d),
                                                  u"--first"_s,  u"0"_s,
                                                  u"--visits"_s, QString::number(visits),
                                                  u"--seed"_s,   QString::number(settings.seed + quint64(d))};
        desks.push_back(std::make_unique<ChildProcess>(arguments, logs.filePath(u"desk%1.log"_s.arg(d))));
    }

    DeskLog log;
    Ledger reported;
    for (int d = 0; d < kDesks; ++d) {
        ChildProcess &desk = *desks.at(size_t(d));
        if (!desk.waitForFinished(-1) || !desk.exitedWell())
            log.addFault(u"desk %1 ended badly: %2"_s.arg(d + 1).arg(desk.ending()));
        const DeskLog::Output out = log.read(desk.lines());
        for (const Confirmation &c : out.written)
            reported.add(c);
        if (out.unfinished)
            log.addFault(u"desk %1 stopped inside a confirmation"_s.arg(d + 1));
    }
    const qint64 elapsed = clock.elapsed();

    const InvariantCheck check(*db);
    const QStringList broken = check.brokenRules() + check.unlike(reported);
    std::cout << log.summary().toStdString() << serverDeadlocks(*db).toStdString()
              << InvariantCheck::describe(broken).toStdString();
    std::cout << "desks ran " << elapsed << " ms" << std::endl;

    EXPECT_EQ(log.visits(), kDesks * visits);
    EXPECT_TRUE(broken.isEmpty());
    EXPECT_TRUE(log.faults().isEmpty());
    // A confirmation lost to a deadlock or a busy database is a failure the librarian sees.
    EXPECT_EQ(log.failures(), 0);
}

} // namespace
