/*
 * The actions behind 数据备份, 数据恢复 and 数据修复, each building a Maintenance from the main window's
 * database, prompt and program folder. Each shows a message window for progress and runs its work
 * under Guarded with the prompt. BackupFileDialog and RestoreFileDialog adapt the file dialogs to
 * Maintenance::ChooseFile, which takes a folder and a proposed name; TFrmBackupExit uses the
 * backup one too.
 */
#include "MaintenanceCommands.h"

#include "Guarded.h"
#include "Main.h"
#include "ShowProcMess.h"
#include "core/app/ProgramFolder.h"
#include "gui/controls/FileDialogs.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace tarvo::gui {

namespace {

Maintenance maintenanceOf(TFrmMain &main)
{
    return Maintenance(main.context().db, main.context().prompt, programFolder());
}

} // namespace

Maintenance::ChooseFile BackupFileDialog(QWidget *parent)
{
    return [parent](const QString &folder, const QString &proposedName) {
        // The save dialog opens on the proposed name inside the folder and shows only .TWB files.
        return chooseFileToSave(parent, u"备份数据"_s, QDir(folder).filePath(proposedName), u"备份文件 (*.TWB)"_s);
    };
}

Maintenance::ChooseFile RestoreFileDialog(QWidget *parent)
{
    // Restoring ignores the proposed name and starts in the folder.
    return [parent](const QString &folder, const QString &) {
        return chooseFileToOpen(parent, u"选择备份文件"_s, folder, u"备份文件 (*.TWB)"_s);
    };
}

void RunBackup(TFrmMain &main)
{
    TFrmShowProcMess message(u"正在备份数据，请稍候... ..."_s, &main);
    // Declared after the message window, the maintenance object is destroyed before it, so its
    // reporter never outlives the window.
    Maintenance maintenance = maintenanceOf(main);
    maintenance.reportProgressTo(message.reporter());
    Guarded(main.context().prompt, [&] { maintenance.backup(BackupFileDialog(&main), QDate::currentDate()); });
}

void RunRestore(TFrmMain &main)
{
    TFrmShowProcMess message(u"正在恢复数据，请稍候... ..."_s, &main);
    Maintenance maintenance = maintenanceOf(main);
    maintenance.reportProgressTo(message.reporter());
    Guarded(main.context().prompt, [&] { maintenance.restore(RestoreFileDialog(&main)); });
}

void RunRepair(TFrmMain &main)
{
    TFrmShowProcMess message(u"正在整理数据，请稍候... ..."_s, &main);
    // Repair receives the reporter directly, together with a callback that closes the message
    // window. The Maintenance object is a temporary that lasts for this one call.
    Guarded(main.context().prompt, [&] { maintenanceOf(main).repair(message.reporter(), [&] { message.close(); }); });
}

} // namespace tarvo::gui
