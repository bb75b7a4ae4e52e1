/*
 * The MDI main window. The constructor builds the area, menu and status bar, and sends every menu
 * command to RunCommand, which runs it under Guarded with the prompt. InitForm must follow
 * construction. It logs in and sets the operator, business date and parameters in the shared
 * AppState. It then opens the navigator, applies rights, opens the overdue lists and starts the
 * status bar. OpenChild keeps one MDI child per class, sizes and centres new ones, and hands the
 * keyboard back to the opener when they close. closeEvent asks to quit, closes every child, offers
 * a backup for a local database and compacts.
 */
#include "Main.h"

#include "BackupExit.h"
#include "Guarded.h"
#include "Login.h"
#include "MainIDE.h"
#include "MainMenu.h"
#include "MainStatusBar.h"
#include "ShowProcMess.h"
#include "SysDate.h"
#include "core/app/AppState.h"
#include "core/app/Helpers.h"
#include "core/app/Maintenance.h"
#include "core/app/OperatorRights.h"
#include "core/app/Operators.h"
#include "core/app/Parameters.h"
#include "core/app/ProgramFolder.h"
#include "core/app/Prompt.h"
#include "core/db/Database.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace tarvo::gui {

TFrmMain::TFrmMain(WindowContext &context, const QList<Command> &commands, QWidget *parent)
    : QMainWindow(parent)
    , m_context(context)
    , m_mdiArea(new QMdiArea(this))
    , m_menu(new MainMenu(menuBar(), commands, this))
    , m_status(new MainStatusBar(context.state, this))
{
    setObjectName(u"FrmMain"_s);
    setWindowTitle(AppTitle());
    m_mdiArea->setObjectName(u"MdiArea"_s);
    // Activation cycles through the windows in the order they were last active.
    m_mdiArea->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    m_mdiArea->setBackground(QColor(0x8c, 0x96, 0xa0));
    setCentralWidget(m_mdiArea);
    setStatusBar(m_status);
    connect(m_menu, &MainMenu::commandRequested, this, &TFrmMain::RunCommand);
}

bool TFrmMain::InitForm()
{
    AppState &state = m_context.state;
    // An empty code means no log-in. ChangeOperator passes the current code here instead of an
    // empty one.
    const QString code = ShowLogin(m_context, QString(), this);
    if (code.isEmpty())
        return false;
    state.OperatorCode = code;
    state.BusinessDate = ShowSysDate(m_context, this);
    state.OperatorName = Operators(m_context.db).nameOf(code);
    // The parameters are loaded, or created when there are none, and the window title then changes
    // from the program's title to the corporate name.
    state.sysParams = Parameters::toSysParams(Parameters::loadOrCreate(m_context.db));
    setWindowTitle(state.sysParams.CorpName);

    // The navigator is an MDI child like the others, and its clicks go to MainMenu::trigger, so
    // they take the same path as the menu.
    m_navigator = OpenChild<TFrmMainIDE>();
    connect(m_navigator, &TFrmMainIDE::commandClicked, m_menu, &MainMenu::trigger);
    if (QWidget *frame = m_navigator->parentWidget()) {
        // Fixed in size and place, and there for the whole run.
        frame->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint);
        // The flags leave no minimise or maximise box, and they hide the frame, hence the show
        // that follows.
        frame->move(1, 1);
        frame->show();
    }
    // Rights are applied only after the navigator exists, because ApplyRights gates it too.
    ApplyRights();

    if (state.sysParams.IfExcced) {
        for (const CommandRun &open : overdueLists())
            open(*this);
    }
    ShowOperator();
    // The status bar is stopped again in closeEvent.
    m_status->start();
    return true;
}

QWidget *TFrmMain::OpenChild(const std::function<bool(QWidget *)> &isOfClass, const std::function<QWidget *()> &make)
{
    // The scope guard restores the cursor on every return, including the early return for a window
    // that is already open.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    // The opener is taken before a new window changes the active one.
    QMdiSubWindow *opener = m_mdiArea->activeSubWindow();
    for (QMdiSubWindow *frame : m_mdiArea->subWindowList()) {
        // The first existing window whose widget matches the class is reused.
        if (isOfClass(frame->widget())) {
            // To the front as it is: a maximised window stays maximised.
            if (frame->isMinimized())
                frame->showNormal();
            m_mdiArea->setActiveSubWindow(frame);
            return frame->widget();
        }
    }
    QWidget *child = make();
    // The size the window was designed with, unless its contents need more.
    const QSize designed = child->testAttribute(Qt::WA_Resized) ? child->size() : child->sizeHint();
    QMdiSubWindow *frame = m_mdiArea->addSubWindow(child);
    // Closing deletes the frame and its child, which sends destroyed and so triggers
    // ReturnToOpener.
    frame->setAttribute(Qt::WA_DeleteOnClose);
    // Ctrl+F4 is 读者管理 in this program, not the close of a child window.
    if (QMenu *systemMenu = frame->systemMenu()) {
        // Every system-menu action loses its shortcuts, not only the close.
        for (QAction *action : systemMenu->actions())
            action->setShortcuts({});
    }
    // A child dialog that closes itself (Esc, its own 退出) takes its frame with it.
    if (auto *dialog = qobject_cast<QDialog *>(child))
        connect(dialog, &QDialog::finished, frame, &QMdiSubWindow::close);
    const QSize area = m_mdiArea->viewport()->size();
    // The frame's border and title bar are its contents margins.
    const QMargins margins = frame->contentsMargins();
    const QSize decoration(margins.left() + margins.right(), margins.top() + margins.bottom());
    // Example: a designed size of 800×600 and a minimum hint of 640×700 give 800×700. With an 8×30
    // decoration that is 808×730, and bounded to a 1000×650 area the frame is 808×650.
    frame->resize((designed.expandedTo(child->minimumSizeHint()) + decoration).boundedTo(area));
    // With those numbers the frame goes to x = (1000 − 808) / 2 = 96 and y = max(0, 0 / 4) = 0,
    // centred across and a quarter of the spare height down.
    frame->move(qMax(0, (area.width() - frame->width()) / 2), qMax(0, (area.height() - frame->height()) / 4));
    if (opener) {
        // The QPointer becomes null if the opener is destroyed first, and ReturnToOpener then does
        // nothing.
        connect(frame, &QObject::destroyed, this,
                [this, opener = QPointer<QMdiSubWindow>(opener)] { ReturnToOpener(opener); });
    }
    frame->show();
    return child;
}

void TFrmMain::ReturnToOpener(QMdiSubWindow *opener)
{
    // Nothing happens during the exit, when closeEvent closes the windows one after another.
    if (!opener || !opener->isVisible() || m_closing)
        return;
    m_mdiArea->setActiveSubWindow(opener);
    if (QWidget *child = opener->widget()) {
        // This is the box that last had the focus inside that window, so typing resumes where it
        // stopped.
        if (QWidget *box = child->focusWidget())
            box->setFocus(Qt::OtherFocusReason);
    }
}

void TFrmMain::ApplyRights()
{
    // Only the rights present in the stored map are set on the menu. The navigator then follows
    // the menu's enabled state by name, so both stay in step.
    const QHash<int, bool> rights = OperatorRights::stored(m_context.db, m_context.state.OperatorCode);
    for (auto it = rights.cbegin(); it != rights.cend(); ++it)
        m_menu->setRight(it.key(), it.value());
    if (m_navigator)
        m_navigator->setEnabledCommands([this](const QString &name) { return m_menu->isEnabled(name); });
}

void TFrmMain::ShowOperator()
{
    m_status->setOperator(m_context.state.OperatorName);
}

void TFrmMain::ChangeOperator()
{
    AppState &state = m_context.state;
    // A cancelled log-in keeps the current operator, and the business date is never touched.
    const QString code = ShowLogin(m_context, state.OperatorCode, this);
    if (code.isEmpty())
        return;
    state.OperatorCode = code;
    state.OperatorName = Operators(m_context.db).nameOf(code);
    ApplyRights();
    ShowOperator();
}

void TFrmMain::RunCommand(const Command &command)
{
    // Every command, from the menu or the navigator, runs through here.
    Guarded(m_context.prompt, [&] { command.run(*this); });
}

void TFrmMain::keyPressEvent(QKeyEvent *event)
{
    // Only a bare F10 opens the menu, at the first enabled group. With no group enabled, the key
    // is still consumed.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::NoModifier) {
        const QList<QAction *> groups = menuBar()->actions();
        const auto first = std::find_if(groups.begin(), groups.end(), [](QAction *a) { return a->isEnabled(); });
        if (first != groups.end())
            menuBar()->setActiveAction(*first);
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TFrmMain::closeEvent(QCloseEvent *event)
{
    // No operator means InitForm failed at log-in, so the window closes with no question, backup
    // or compaction.
    if (m_context.state.OperatorCode.isEmpty()) {
        event->accept();
        return;
    }
    // Any answer but Yes keeps the program running.
    if (m_context.prompt.question(u"确定退出塔沃图书馆管理系统？"_s, u"提示！"_s,
                                  Prompt::Button::Yes | Prompt::Button::No,
                                  Prompt::Button::Yes) != Prompt::Button::Yes) {
        event->ignore();
        return;
    }
    // Open windows may still hold unsaved work; one that refuses to close keeps the program running.
    m_closing = true;
    // The navigator is skipped because it stays for the whole run. When a window refuses to close,
    // the exit stops and m_closing is reset so later closes return the keyboard again. Windows
    // already closed stay closed.
    for (QMdiSubWindow *frame : m_mdiArea->subWindowList()) {
        if (frame->widget() != m_navigator && !frame->close()) {
            m_closing = false;
            event->ignore();
            return;
        }
    }
    // The status bar stops only once every child is closed.
    m_status->stop();
    Maintenance maintenance(m_context.db, m_context.prompt, programFolder());
    // A database shared with other desks is neither backed up nor compacted here.
    if (!m_context.db.target().onNetwork) {
        // The backup dialog's result is not checked; the exit continues after it either way.
        TFrmBackupExit backup(m_context, maintenance, this);
        backup.exec();
    }
    // Compaction runs for network and local databases alike, with its progress in a message
    // window, and the close is then accepted.
    TFrmShowProcMess compacting(u"正在压缩数据库，请稍候... ..."_s, this);
    maintenance.reportProgressTo(compacting.reporter());
    maintenance.compactAtExit();
    event->accept();
}

} // namespace tarvo::gui
