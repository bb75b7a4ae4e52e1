/*
 * Drives the main window end to end against a fresh SQLite database in a temporary folder. Each
 * test builds a WindowContext over the database, the state and a scripted prompt. It then starts
 * TFrmMain with the program's command list, some runs swapped for probes, and logs in by pressing
 * Enter through the start-up dialogs. From there it checks menus, shortcuts, MDI child windows,
 * closing and the rights dialog. The probe windows only record that a command ran, or open a child
 * of known size, so the frame's behaviour is tested apart from the real modules.
 */
#include "support/ModalSteps.h"
#include "support/ScriptedPrompt.h"

#include "core/app/AppState.h"
#include "core/app/OperatorRights.h"
#include "core/db/Database.h"
#include "core/db/DeliveredDatabase.h"
#include "gui/app/Main.h"
#include "gui/app/MainIDE.h"
#include "gui/app/MainMenu.h"
#include "gui/app/MainStatusBar.h"
#include "gui/app/RightSet.h"
#include "gui/controls/DataGrid.h"
#include "gui/framework/BaseD.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

using namespace Qt::StringLiterals;
using namespace tarvo;
using namespace tarvo::gui;
using tarvo::test::onNextModal;

namespace {

// A child window of the catalogue's kind, standing in for the real one.
class ProbeWindow : public TFrmBaseD
{
    // findChild tells it from the overdue lists the set-up opens.
    Q_OBJECT
public:
    explicit ProbeWindow(WindowContext &context)
        : TFrmBaseD(context)
    {
        // The fixed size lets windowsKeepTheirSizeAndClosingReturnsToTheOpener check that a child
        // opens at the size it was made with, here 300 × 200.
        resize(300, 200);
    }
};

// A second child window: the window the first one opens.
class OtherProbeWindow : public TFrmBaseD
{
    Q_OBJECT
public:
    explicit OtherProbeWindow(WindowContext &context)
        : TFrmBaseD(context)
    {
        // A size unlike ProbeWindow's (420 × 260), so the two windows cannot be mistaken for each
        // other when sizes are compared.
        resize(420, 260);
    }
};

// Presses Enter on whatever has the focus while a modal dialog is up: the log-in
// and the business date are passed with Enter alone.
void pressEnterThroughDialogs(bool *done)
{
    // Re-arms itself every 30 ms until *done is true, so it keeps working while InitForm sits in
    // the nested event loops of its modal dialogs.
    QTimer::singleShot(30, [done] {
        if (*done)
            return;
        // Return is sent only while a modal dialog is up and something has the focus; between
        // dialogs the tick does nothing and waits for the next one.
        if (QApplication::activeModalWidget() && QApplication::focusWidget())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        pressEnterThroughDialogs(done);
    });
}

} // namespace

class MainWindowTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<Database> m_db;
    // Reset to default in init, so operator and business date never carry over from an earlier
    // test.
    AppState m_state;
    // Records every message shown and hands out queued answers; tests fill answers before an
    // action that asks a question.
    test::ScriptedPrompt m_prompt;
    std::unique_ptr<WindowContext> m_context;
    std::unique_ptr<TFrmMain> m_main;
    // Counts runs of the NBookData probe; a shortcut or menu item whose right is off must leave it
    // unchanged.
    int m_bookDataRuns = 0;

    // The program's commands, with the book catalogue standing in as a probe.
    QList<Command> commands(const CommandRun &bookData) { return commands({{u"NBookData"_s, bookData}}); }
    // Starts from mainCommands and replaces the run of each command named in runs; QHash::value
    // falls back to c.run, so unnamed commands keep their real run. Passing an empty CommandRun
    // blanks that command's run.
    QList<Command> commands(const QHash<QString, CommandRun> &runs)
    {
        QList<Command> list = mainCommands();
        for (Command &c : list)
            c.run = runs.value(c.name, c.run);
        return list;
    }

    void startMain(const QList<Command> &list)
    {
        // The window must be shown and exposed before InitForm, whose log-in dialogs are answered
        // by key presses sent to the focus widget.
        m_main = std::make_unique<TFrmMain>(*m_context, list);
        m_main->resize(1024, 700);
        m_main->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
        bool done = false;
        // Armed before InitForm because InitForm does not return until its dialogs are passed;
        // done is set right after so the chain of timers stops.
        pressEnterThroughDialogs(&done);
        const bool loggedIn = m_main->InitForm();
        done = true;
        QVERIFY(loggedIn);
        // Key clicks in the tests go to the main window, so it has to be the active one before any
        // test begins.
        m_main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
    }

    // Ctrl+F2 is the key that runs NBookData, the command the probes replace, as
    // aShortcutOfAModuleWhoseRightIsOffDoesNothing counts.
    void pressCtrlF2() { QTest::keyClick(m_main.get(), Qt::Key_F2, Qt::ControlModifier); }

private slots:
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        // Each test gets a new folder; the database is created at Data/tarvo.dat under it and then
        // opened.
        qputenv("TARVO_HOME", QFile::encodeName(m_folder->path()));
        const ConnectionTarget target{Engine::SQLite, QDir(m_folder->path()).filePath(u"Data/tarvo.dat"_s), false};
        DeliveredDatabase::create(target);
        m_db = std::make_unique<Database>();
        m_db->open(target);
        m_state = {};
        // Both lists are cleared so messages and unused answers from one test are not seen by the
        // next.
        m_prompt.shown.clear();
        m_prompt.answers.clear();
        m_context = std::make_unique<WindowContext>(WindowContext{*m_db, m_state, m_prompt});
        m_bookDataRuns = 0;
    }

    void cleanup()
    {
        // The window is destroyed before the database it was built over.
        m_main.reset();
        m_db.reset();
    }

    void theSetUpLogsInAndFillsTheStatusBar()
    {
        startMain(mainCommands());
        QCOMPARE(m_state.OperatorCode, u"Admin"_s);
        QCOMPARE(m_state.OperatorName, u"系统管理员"_s);
        QCOMPARE(m_state.BusinessDate, QDate::currentDate());
        QCOMPARE(m_main->windowTitle(), u"塔沃图书馆管理系统7"_s);
        QCOMPARE(m_main->status()->panelText(0), u"塔沃图书馆管理系统普及版7"_s);
        QCOMPARE(m_main->status()->panelText(1), u"管理员：系统管理员"_s);
        QVERIFY(m_main->status()->panelText(2).startsWith(u"今天是 "_s));
        QVERIFY(m_main->navigator());
        QCOMPARE(m_main->navigator()->parentWidget()->pos(), QPoint(1, 1));
        // The timer follows the business date.
        m_state.BusinessDate = QDate(2024, 5, 12);
        // QTRY_COMPARE polls because the panel changes only when the status bar's timer fires, not
        // at the moment the date is assigned.
        QTRY_COMPARE(m_main->status()->panelText(2), u"今天是 2024年5月12日  星期日"_s);
    }

    void aShortcutOfAModuleWhoseRightIsOffDoesNothing()
    {
        startMain(commands([this](TFrmMain &) { ++m_bookDataRuns; }));
        // The operator is inserted after start-up; ApplyRights reads the rights again for whatever
        // OperatorCode now holds.
        db().exec(u"insert into SystemUser (UseCode, UseName, Duty) values ('Lee', '李明', '操作员')"_s);
        OperatorRights::ModuleRights rights{};
        // Only entry 3 is true, so NBookData's menu action and every one of its navigator buttons
        // must be off.
        rights[3] = true; // readers only
        OperatorRights::grant(db(), u"Lee"_s, rights);

        m_state.OperatorCode = u"Lee"_s;
        m_main->ApplyRights();
        QVERIFY(!m_main->menu()->action(u"NBookData"_s)->isEnabled());
        for (QToolButton *button : m_main->navigator()->buttonsOf(u"NBookData"_s))
            QVERIFY(!button->isEnabled());
        // Both the shortcut and a direct menu trigger are tried; neither may reach the probe, so
        // the count stays 0.
        pressCtrlF2();
        m_main->menu()->trigger(u"NBookData"_s);
        QCOMPARE(m_bookDataRuns, 0);

        // The same keys work for an operator who has the right.
        m_state.OperatorCode = u"Admin"_s;
        m_main->ApplyRights();
        // Switching back to Admin and reapplying turns the same command on; the shortcut then runs
        // it once (1) and the last navigator button once more (2).
        QVERIFY(m_main->navigator()->buttonsOf(u"NBookData"_s).first()->isEnabled());
        pressCtrlF2();
        QCOMPARE(m_bookDataRuns, 1);
        m_main->navigator()->buttonsOf(u"NBookData"_s).last()->click();
        QCOMPARE(m_bookDataRuns, 2);
    }

    void aCommandWithoutItsWindowStaysDisabled()
    {
        // Every command of the program has its window now; one is taken away.
        startMain(commands({{u"NQryBorrow"_s, CommandRun()}}));
        // The blanked run disables only that command; NRightSet stays enabled, and NMagzData keeps
        // both its Ctrl+F3 shortcut and its enabled state.
        QVERIFY(!m_main->menu()->action(u"NQryBorrow"_s)->isEnabled());
        QVERIFY(m_main->menu()->action(u"NRightSet"_s)->isEnabled());
        QCOMPARE(m_main->menu()->action(u"NMagzData"_s)->shortcut(), QKeySequence(u"Ctrl+F3"_s));
        QVERIFY(m_main->menu()->action(u"NMagzData"_s)->isEnabled());
    }

    void aChildWindowIsOpenedOnceAndClosesWithItsFrame()
    {
        startMain(commands([](TFrmMain &main) { main.OpenChild<ProbeWindow>(); }));
        // Counts only ProbeWindow frames through dynamic_cast, so the navigator and any overdue
        // lists in the MDI area are not counted.
        const auto probes = [this] {
            int n = 0;
            for (QMdiSubWindow *frame : m_main->mdiArea()->subWindowList())
                n += dynamic_cast<ProbeWindow *>(frame->widget()) != nullptr;
            return n;
        };
        // The navigator, and the overdue lists when the set-up opened them.
        const qsizetype others = m_main->mdiArea()->subWindowList().size();
        // Two presses must still leave one probe: the second brings the open window forward
        // instead of making another.
        pressCtrlF2();
        pressCtrlF2();
        QCOMPARE(probes(), 1);
        auto *probe = m_main->findChild<ProbeWindow *>();
        QVERIFY(probe);
        QCOMPARE(m_main->mdiArea()->activeSubWindow()->widget(), probe);
        QTest::keyClick(probe, Qt::Key_Escape);
        // QTRY_COMPARE because the frame goes away after the key press is handled, not within
        // keyClick.
        QTRY_COMPARE(probes(), 0);
        QCOMPARE(m_main->mdiArea()->subWindowList().size(), others); // the others stay
    }

    // A window opens at the size it was made with, comes back to the front as it was
    // (maximised stays maximised), and closing a window returns to its opener.
    void windowsKeepTheirSizeAndClosingReturnsToTheOpener()
    {
        startMain(commands({{u"NBookData"_s, [](TFrmMain &main) { main.OpenChild<ProbeWindow>(); }},
                            {u"NReaderData"_s, [](TFrmMain &main) { main.OpenChild<OtherProbeWindow>(); }}}));
        pressCtrlF2();
        auto *probe = m_main->findChild<ProbeWindow *>();
        QVERIFY(probe);
        QCOMPARE(probe->size(), QSize(300, 200));
        QMdiSubWindow *probeFrame = m_main->mdiArea()->activeSubWindow();
        // Ctrl+F4 runs NReaderData, which here opens OtherProbeWindow from over the probe.
        QTest::keyClick(probe, Qt::Key_F4, Qt::ControlModifier);
        auto *other = m_main->findChild<OtherProbeWindow *>();
        QVERIFY(other);
        QCOMPARE(other->size(), QSize(420, 260));
        // Taken with both probes open, so closing the second must leave exactly one fewer frame.
        const qsizetype open = m_main->mdiArea()->subWindowList().size();
        QTest::keyClick(other, Qt::Key_Escape);
        QTRY_COMPARE(m_main->mdiArea()->subWindowList().size(), open - 1);
        QTRY_COMPARE(m_main->mdiArea()->activeSubWindow(), probeFrame);
        // The second round checks that a maximised opener comes back still maximised after its
        // child was opened over it.
        probeFrame->showMaximized();
        QTest::keyClick(probe, Qt::Key_F4, Qt::ControlModifier);
        pressCtrlF2();
        QCOMPARE(m_main->mdiArea()->activeSubWindow(), probeFrame);
        QVERIFY(probeFrame->isMaximized());
    }

    void f10OpensTheMenuWhenNoWindowTakesTheKey()
    {
        startMain(mainCommands());
        // No menu is active at the start, so the check after F10 shows that the key itself opened
        // the first menu.
        QVERIFY(!m_main->menuBar()->activeAction());
        QTest::keyClick(m_main.get(), Qt::Key_F10);
        QTRY_VERIFY(m_main->menuBar()->activeAction());
        QCOMPARE(m_main->menuBar()->activeAction(), m_main->menuBar()->actions().first());
        // The popup is closed so an open menu does not stay up and take the keys of later steps.
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    }

    void theFramesKeysReachTheirCommandsOverAnActiveChild()
    {
        QStringList ran;
        // NBookData opens the probe so that the Ctrl+F keys below are pressed while a child window
        // has the focus.
        QHash<QString, CommandRun> runs{{u"NBookData"_s, [](TFrmMain &main) { main.OpenChild<ProbeWindow>(); }}};
        const std::pair<QString, Qt::Key> keyed[] = {{u"NMagzData"_s, Qt::Key_F3},
                                                     {u"NReaderData"_s, Qt::Key_F4},
                                                     {u"NBorrowBill"_s, Qt::Key_F5},
                                                     {u"NBorrowBill1"_s, Qt::Key_F6},
                                                     {u"NQryBorrow"_s, Qt::Key_F7}};
        // Each probe appends its own name, so ran shows both which commands ran and in which order
        // the keys reached them.
        for (const auto &[name, key] : keyed)
            runs.insert(name, [&ran, name](TFrmMain &) { ran << name; });
        startMain(commands(runs));
        pressCtrlF2();
        auto *probe = m_main->findChild<ProbeWindow *>();
        QVERIFY(probe);
        for (const auto &[name, key] : keyed)
            QTest::keyClick(probe, key, Qt::ControlModifier);
        QCOMPARE(ran,
                 (QStringList{u"NMagzData"_s, u"NReaderData"_s, u"NBorrowBill"_s, u"NBorrowBill1"_s, u"NQryBorrow"_s}));
        QVERIFY(m_main->findChild<ProbeWindow *>()); // Ctrl+F4 ran 读者管理; it closed nothing
    }

    void closingAsksFirstThenOffersTheBackup()
    {
        startMain(mainCommands());
        // The first close is answered No: the window must stay visible, the question is asked once
        // with Yes and No, and the database is still open.
        m_prompt.answers = {Prompt::Button::No};
        m_main->close();
        QVERIFY(m_main->isVisible());
        QCOMPARE(m_prompt.texts(), QStringList{u"确定退出塔沃图书馆管理系统？"_s});
        QCOMPARE(m_prompt.shown.first().caption, u"提示！"_s);
        QCOMPARE(m_prompt.shown.first().buttons, Prompt::Button::Yes | Prompt::Button::No);
        QVERIFY(m_db->isOpen());

        QString offered;
        // The backup window, once it is the modal one (not a dialog still on its way up).
        std::function<void(QWidget *)> leaveBackup = [&](QWidget *modal) {
            auto *exit = modal->findChild<QPushButton *>(u"BtExit"_s);
            if (!exit) {
                onNextModal(leaveBackup);
                return;
            }
            offered = modal->windowTitle();
            exit->click();
        };
        onNextModal(leaveBackup);
        // The second close is answered Yes; the backup window is left with BtExit, after which the
        // main window hides and the database connection is closed.
        m_prompt.answers = {Prompt::Button::Yes};
        m_main->close();
        QCOMPARE(offered, u"备份数据"_s);
        QVERIFY(!m_main->isVisible());
        // Compacted on the way out: the connection is closed, no temporary copy is left.
        QVERIFY(!m_db->isOpen());
        QVERIFY(!QFileInfo::exists(QDir(m_folder->path()).filePath(u"Data/DBtmp.mdb"_s)));
        QVERIFY(QFileInfo::exists(QDir(m_folder->path()).filePath(u"Data/tarvo.dat"_s)));
    }

    void theRightsDialogGrantsWhatItsBoxesShow()
    {
        // Built straight on the context, with no main window; the grid lists the one user, Admin.
        TFrmRightSet dialog(*m_context);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *grid = dialog.findChild<DataGrid *>(u"DBGrid1"_s);
        QCOMPARE(grid->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), u"用户编码"_s);
        QCOMPARE(grid->model()->rowCount(), 1);
        QCOMPARE(dialog.findChild<QTabWidget *>(u"PageControl1"_s)
                     ->tabText(dialog.findChild<QTabWidget *>(u"PageControl1"_s)->currentIndex()),
                 u"系统管理"_s);
        auto *backup = dialog.findChild<QCheckBox *>(u"CheckBox19"_s);
        QVERIFY(backup->isChecked()); // Admin has every right

        // BtNone clears every box, then only CheckBox19 is ticked, so after BtGrant entry 19 is
        // the only right granted from a box.
        dialog.findChild<QPushButton *>(u"BtNone"_s)->click();
        backup->setChecked(true);
        dialog.findChild<QToolButton *>(u"BtGrant"_s)->click();

        OperatorRights::ModuleRights expected{};
        expected[19] = true;
        expected[8] = expected[11] = true; // no box: kept as loaded
        QCOMPARE(OperatorRights::load(db(), u"Admin"_s), expected);
        QCOMPARE(db().scalar(u"select count(*) from UserModule where UseCode = 'Admin'"_s).toInt(), 35);
        // Granting shows no message at all.
        QVERIFY(m_prompt.shown.isEmpty());
    }

    void escapeDoesNotCloseTheMainWindow()
    {
        startMain(mainCommands());
        // Escape on the main window neither closes it nor asks the exit question.
        QTest::keyClick(m_main.get(), Qt::Key_Escape);
        QVERIFY(m_main->isVisible());
        QVERIFY(m_prompt.shown.isEmpty());
    }

private:
    Database &db() { return *m_db; }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
