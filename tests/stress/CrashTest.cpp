// Processes killed mid-work: one at a time, a process confirms desk visits in a
// loop, or runs 数据修复, 数据备份 or 数据恢复 over and over, on the library's SQLite
// file, and is killed (SIGKILL) at a random moment. After each kill the file must
// pass PRAGMA integrity_check, every rule of InvariantCheck must hold, the rows
// must hold exactly the confirmations reported as written (a confirmation cut by
// the kill wholly or not at all, a restore cut by it with the backup's data or
// the data before it), and a repair, a backup with its restore and the compaction
// at exit must then work.
//
// Short by default (20 kills); TARVO_STRESS_LONG=1 runs 300. The seed is printed
// first; TARVO_STRESS_SEED=<seed> repeats the roles and the moments of the kills.
#include "ChildProcess.h"
#include "DeskLog.h"
#include "InvariantCheck.h"
#include "RoleArguments.h"
#include "StressLibrary.h"
#include "StressPrompt.h"
#include "StressSettings.h"

#include "core/app/Maintenance.h"
#include "core/db/DbError.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iostream>

using namespace Qt::StringLiterals;
using namespace tarvo;
using namespace tarvo::stress;

namespace {

enum class Role { Desk, Repair, Backup, Restore };
const QStringList kRoleNames = {u"desk"_s, u"repair"_s, u"backup"_s, u"restore"_s};
const QStringList kStepTags = {u"VISIT"_s, u"REPAIR"_s, u"BACKUP"_s, u"RESTORE"_s};

// A process lives up to this long before it is killed; it needs about a tenth of
// it to start and open the file, so most kills land inside its work.
constexpr int kLongestLifeMs = 600;

class StressCrash : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (test::testEngine() != Engine::SQLite)
            GTEST_SKIP() << "maintenance works on SQLite files";
        fresh = std::make_unique<test::TestDatabase>();
        Database db;
        db.open(fresh->target());
        StressLibrary::fill(db);
        ASSERT_TRUE(QDir().mkpath(backupFolder()));
    }

    QString programFolder() const { return QFileInfo(fresh->target().location).dir().absoluteFilePath(u".."_s); }
    QString backupFolder() const { return QDir(programFolder()).absoluteFilePath(u"Backup"_s); }

    // One process started in a random role and killed at a random moment, then the file checked.
    void killOne(int kill);
    // The file after a kill: sound, keeping every rule, holding one of the ledgers
    // (which becomes the one reported), and fit for the maintenance commands.
    // Returns the index of the ledger the rows hold, or -1.
    int checkFile(const QList<Ledger> &possible);
    void checkMaintenance(Database &db);
    void checkRows(Database &db, const Ledger &reported);
    void breaks(const QString &what) { broken << where + what; }
    QString summary() const;

    const StressSettings settings = StressSettings::fromEnvironment();
    Dice dice{settings.seed};
    std::unique_ptr<test::TestDatabase> fresh;
    QTemporaryDir logs;
    Ledger reported;
    struct Backup
    {
        QString file;
        Ledger ledger;
    };
    QList<Backup> backups;
    DeskLog deskLog;
    int visitsSoFar = 0;
    QMap<QString, int> kills;    // by role
    QMap<QString, int> steps;    // finished before the kill, by role
    QMap<QString, int> outcomes; // of the work the kill cut
    QString where;
    QStringList broken;
};

void StressCrash::killOne(int kill)
{
    Role role = Role(dice.below(100) < 40 ? 0 : dice.between(1, 3));
    if (role == Role::Restore && backups.isEmpty())
        role = Role::Backup;
    QStringList arguments = QStringList{kRoleNames.at(int(role))} + RoleArguments::forTarget(fresh->target());
    const Backup *restored = nullptr;
    switch (role) {
    case Role::Desk:
        arguments << u"--desk"_s << u"1"_s << u"--first"_s << QString::number(visitsSoFar) << u"--visits"_s
                  << u"1000000"_s << u"--seed"_s << QString::number(settings.seed + quint64(kill));
        break;
    case Role::Backup:
        arguments << u"--file"_s << QDir(backupFolder()).filePath(u"Bck%1.TWB"_s.arg(kill));
        break;
    case Role::Restore:
        restored = &backups.at(dice.below(int(backups.size())));
        arguments << u"--file"_s << restored->file;
        break;
    case Role::Repair:
        break;
    }
    const int life = dice.between(0, kLongestLifeMs);
    where = u"kill %1 (%2 after %3 ms): "_s.arg(kill).arg(kRoleNames.at(int(role))).arg(life);
    ++kills[kRoleNames.at(int(role))];

    ChildProcess child(arguments, logs.filePath(u"kill%1.log"_s.arg(kill)));
    if (child.waitForFinished(life))
        breaks(u"the process ended before it was killed: "_s + child.ending());
    child.kill();
    const QStringList lines = child.lines();

    QList<Ledger> possible{reported};
    if (role == Role::Desk) {
        const DeskLog::Output out = deskLog.read(lines);
        for (const Confirmation &c : out.written)
            possible.first().add(c);
        if (out.unfinished) {
            possible << possible.first();
            possible.last().add(out.unfinished->writtenWhole());
        }
        visitsSoFar += int(lines.filter(u"VISIT"_s).size());
        steps[u"desk visits"_s] += int(lines.filter(u"VISIT"_s).size());
        const int held = checkFile(possible);
        if (out.unfinished && held >= 0)
            ++outcomes[held == 1 ? u"confirmation cut: written"_s : u"confirmation cut: not written"_s];
        return;
    }
    for (const QString &line : lines) {
        const QStringList f = line.split(u'\t');
        if (f.size() == 2 && f.first() == kStepTags.at(int(role)) && f.last() == u"ok")
            ++steps[kRoleNames.at(int(role))];
        else
            breaks(u"it said: "_s + line);
    }
    if (restored)
        possible << restored->ledger;
    const int held = checkFile(possible);
    if (role == Role::Backup && QFileInfo::exists(arguments.last()))
        backups << Backup{arguments.last(), reported};
    if (restored && held >= 0) {
        const bool same = restored->ledger == possible.first();
        ++outcomes[same        ? u"restore cut: backup held the same data"_s
                   : held == 1 ? u"restore cut: backup in place"_s
                               : u"restore cut: data before it"_s];
    }
}

int StressCrash::checkFile(const QList<Ledger> &possible)
{
    Database db;
    try {
        db.open(fresh->target());
    } catch (const DbError &e) {
        breaks(u"the file does not open: "_s + e.message());
        return -1;
    }
    const QString integrity = db.scalar(u"PRAGMA integrity_check"_s).toString();
    if (integrity != u"ok")
        breaks(u"integrity_check: "_s + integrity);
    int held = -1;
    {
        const InvariantCheck check(db);
        for (const QString &rule : check.brokenRules())
            breaks(rule);
        for (int i = 0; i < possible.size() && held < 0; ++i) {
            if (check.unlike(possible.at(i)).isEmpty())
                held = i;
        }
        if (held < 0) {
            for (const QString &difference : check.unlike(possible.first()))
                breaks(difference);
        } else {
            reported = possible.at(held);
        }
    }
    checkMaintenance(db);
    return held;
}

// The next repair, backup and restore, and compaction, each succeeding on what the kill left.
void StressCrash::checkMaintenance(Database &db)
{
    StressPrompt prompt;
    prompt.answer = [](const QString &, Prompt::Button) { return Prompt::Button::Ok; };
    Maintenance maintenance(db, prompt, programFolder());
    const QString file = logs.filePath(u"check.TWB"_s);
    const auto choose = [&file](const QString &, const QString &) { return file; };
    const auto expect = [&](const QString &command, const QStringList &told) {
        if (prompt.told != told)
            breaks(command + u" said: "_s + prompt.told.join(u" / "_s));
        prompt.told.clear();
    };
    maintenance.repair([](int) {}, [] {});
    expect(u"数据修复"_s, {u"数据整理成功！"_s});
    maintenance.backupOnExit(choose, QDate(2024, 3, 1));
    expect(u"备份退出"_s, {});
    maintenance.restore(choose);
    expect(u"数据恢复"_s, {u"恢复成功！"_s});
    maintenance.compactAtExit();
    if (QFileInfo::exists(maintenance.compactionFile()))
        breaks(u"the compaction at exit left "_s + maintenance.compactionFile());
    try {
        db.open(fresh->target());
        checkRows(db, reported);
    } catch (const DbError &e) {
        breaks(u"after the maintenance: "_s + e.message());
    }
}

void StressCrash::checkRows(Database &db, const Ledger &ledger)
{
    const QString integrity = db.scalar(u"PRAGMA integrity_check"_s).toString();
    if (integrity != u"ok")
        breaks(u"integrity_check after the maintenance: "_s + integrity);
    const InvariantCheck check(db);
    for (const QString &line : check.brokenRules() + check.unlike(ledger))
        breaks(u"after the maintenance: "_s + line);
}

QString StressCrash::summary() const
{
    const auto counts = [](const QMap<QString, int> &map) {
        QStringList parts;
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            parts << it.key() + u' ' + QString::number(it.value());
        return parts.join(u", "_s);
    };
    QString s;
    s += u"kills: "_s + counts(kills) + u'\n';
    s += u"finished before the kills: "_s + counts(steps) + u'\n';
    for (auto it = outcomes.cbegin(); it != outcomes.cend(); ++it)
        s += it.key() + u": "_s + QString::number(it.value()) + u'\n';
    s += u"backups made: "_s + QString::number(backups.size()) + u'\n';
    return s + deskLog.summary();
}

TEST_F(StressCrash, KilledWorkLeavesASoundLibrary)
{
    const int killCount = settings.sized(20, 300);
    std::cout << "crash on sqlite: " << killCount << " kills, seed " << settings.seed << " (TARVO_STRESS_SEED)"
              << std::endl;
    ASSERT_TRUE(logs.isValid());
    QElapsedTimer clock;
    clock.start();
    for (int kill = 1; kill <= killCount && broken.isEmpty(); ++kill)
        killOne(kill);

    std::cout << summary().toStdString() << InvariantCheck::describe(broken).toStdString();
    std::cout << "ran " << clock.elapsed() << " ms" << std::endl;
    EXPECT_TRUE(broken.isEmpty());
    EXPECT_TRUE(deskLog.faults().isEmpty());
    EXPECT_EQ(deskLog.failures(), 0);
}

} // namespace
