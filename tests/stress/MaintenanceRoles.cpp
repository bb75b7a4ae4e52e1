/*
 * Runs one maintenance command without end on the database named by --db, answering every question
 * with Ok. After each pass it writes the tag and "ok" when the told text equals the expected
 * success text exactly, and otherwise the told text itself. Backup and restore get the --file path
 * through the ChooseFile callback.
 */
#include "MaintenanceRoles.h"

#include "RoleArguments.h"
#include "StressPrompt.h"

#include "core/app/Maintenance.h"
#include "core/db/Database.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace tarvo::stress {

namespace {

using Step = std::function<void(Maintenance &, const Maintenance::ChooseFile &)>;

// Runs one command forever; `done` is what the operator is told when it worked.
int repeat(const RoleArguments &arguments, const QString &tag, const QString &done, const Step &step)
{
    Database db;
    db.open(arguments.target());
    StressPrompt prompt;
    prompt.answer = [](const QString &, Prompt::Button) { return Prompt::Button::Ok; };
    // Maintenance is given the folder above the one that holds the database file.
    const QString dataFolder = QFileInfo(db.target().location).absolutePath();
    Maintenance maintenance(db, prompt, QDir(dataFolder).absoluteFilePath(u".."_s));
    const QString file = arguments.text(u"file"_s);
    // Both arguments are ignored: every file choice answers with the --file value, and file
    // outlives the endless loop that uses it.
    const Maintenance::ChooseFile choose = [&file](const QString &, const QString &) { return file; };
    for (;;) {
        // Cleared on each pass, so the comparison sees only this pass's text.
        prompt.told.clear();
        step(maintenance, choose);
        const QString said = prompt.told.join(u'\n');
        writeLine({tag, said == done ? u"ok"_s : said});
    }
}

} // namespace

int runRepairs(const RoleArguments &arguments)
{
    // Repair's progress and finishing callbacks are left empty.
    return repeat(arguments, u"REPAIR"_s, u"数据整理成功！"_s,
                  [](Maintenance &m, const Maintenance::ChooseFile &) { m.repair([](int) {}, [] {}); });
}

int runBackups(const RoleArguments &arguments)
{
    // The backup of 备份退出 says nothing when it worked.
    return repeat(arguments, u"BACKUP"_s, QString(), [](Maintenance &m, const Maintenance::ChooseFile &choose) {
        m.backupOnExit(choose, QDate(2024, 3, 1));
    });
}

int runRestores(const RoleArguments &arguments)
{
    return repeat(arguments, u"RESTORE"_s, u"恢复成功！"_s,
                  [](Maintenance &m, const Maintenance::ChooseFile &choose) { m.restore(choose); });
}

} // namespace tarvo::stress
