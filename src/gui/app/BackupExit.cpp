/*
 * A modal dialog shown at exit that offers a backup before the program closes. 备份退出 runs
 * Maintenance::backupOnExit with its progress shown in a message window, and 直接退出 just accepts.
 * Both buttons end in accept(), so the exit goes on either way. TFrmMain::closeEvent opens it only
 * for a database that is not on the network.
 */
#include "BackupExit.h"

#include "Guarded.h"
#include "MaintenanceCommands.h"
#include "ShowProcMess.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarvo::gui {

TFrmBackupExit::TFrmBackupExit(WindowContext &context, Maintenance &maintenance, QWidget *parent)
    : TFrmBaseD(context, parent)
    , m_maintenance(maintenance)
    , BtBackup(new QPushButton(u"备份退出"_s, this))
    , BtExit(new QPushButton(u"直接退出"_s, this))
{
    setObjectName(u"FrmBackupExit"_s);
    setWindowTitle(u"备份数据"_s);
    BtBackup->setObjectName(u"BtBackup"_s);
    BtExit->setObjectName(u"BtExit"_s);
    for (QPushButton *button : {BtBackup, BtExit})
        button->setMinimumWidth(96);

    auto *panel = new QWidget(this);
    paint(panel, Qt::white);
    auto *group = new QGroupBox(u"备份提示"_s, panel);
    auto *text = new QLabel(u"    推荐退出此系统时备份当前数据,\n\n以防出现意外情况时,导致数据或账套\n\n"
                            "被破坏或丢失,造成不可弥补的损失."_s,
                            group);
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->setContentsMargins(18, 14, 18, 14);
    groupLayout->addWidget(text);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(16, 14, 16, 14);
    panelLayout->addWidget(group);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 10, 16, 12);
    buttons->addStretch();
    buttons->addWidget(BtBackup);
    buttons->addWidget(BtExit);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panel, 1);
    layout->addLayout(buttons);
    // The dialog is fixed to the size its layout asks for, so it cannot be resized.
    setFixedSize(sizeHint());

    connect(BtBackup, &QPushButton::clicked, this, &TFrmBackupExit::BtBackupClick);
    connect(BtExit, &QPushButton::clicked, this, &TFrmBackupExit::accept);
}

void TFrmBackupExit::BtBackupClick()
{
    // The message window lives on the stack only for this call; its reporter is handed to the
    // maintenance object for the length of the backup.
    TFrmShowProcMess message(u"正在备份数据，请稍候... ..."_s, this);
    m_maintenance.reportProgressTo(message.reporter());
    // The file chooser is parented to this dialog, and today's date is passed along with it.
    Guarded(prompt(), [this] { m_maintenance.backupOnExit(BackupFileDialog(this), QDate::currentDate()); });
    // An empty reporter is set, so the maintenance object keeps no reporter of the message window,
    // which is destroyed when this method returns.
    m_maintenance.reportProgressTo({});
    // The dialog is accepted whatever became of the backup; the exit then goes on to compaction.
    accept();
}

} // namespace tarvo::gui
