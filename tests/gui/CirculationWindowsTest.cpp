/*
 * Opens single circulation windows, and the main window, against an SQLite file built fresh in a
 * temporary folder for each test: the fine window, the overdue list, the overdue lists placed at
 * start-up, and the reservation list. init makes the file from the delivered schema, seeds two
 * readers and two books, and builds a WindowContext over the database, the application state and a
 * scripted prompt. Each test adds the loans it needs, drives the window with keys or mouse clicks,
 * and checks the grid, the boxes and the database.
 */
#include "support/ScriptedPrompt.h"

#include "core/app/AppState.h"
#include "core/db/Database.h"
#include "core/db/DeliveredDatabase.h"
#include "gui/app/Commands.h"
#include "gui/app/Main.h"
#include "gui/circulation/BookDest.h"
#include "gui/circulation/BookExceedList.h"
#include "gui/circulation/MagzExceedList.h"
#include "gui/circulation/ReaderFine.h"
#include "gui/controls/DataGrid.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tarvo;
using namespace tarvo::gui;

// Holds its own database, state and prompt rather than using WindowLibrary, so the main window can
// be opened too.
class CirculationWindowsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<Database> m_db;
    AppState m_state;
    test::ScriptedPrompt m_prompt;
    // Refers to the database, state and prompt above, so cleanup destroys it first.
    std::unique_ptr<WindowContext> m_context;

    // setText replaces the whole content before Return, unlike typing key by key.
    static void type(QLineEdit *box, const QString &text)
    {
        box->setFocus();
        box->setText(text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    // Sends the full mouse sequence to the viewport so that the view produces its double-click
    // handling as it would for a real mouse.
    static void doubleClickRow(DataGrid *grid, int row)
    {
        QTableView *view = grid->view();
        const QRect cell = view->visualRect(view->model()->index(row, 0));
        // As the mouse makes it: press, release, the double click, release.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // Reads the header text that the user sees, not the field names.
    static QStringList titles(DataGrid *grid)
    {
        QStringList out;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            out << grid->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        return out;
    }

private slots:
    // A new folder and database file for every test.
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        const ConnectionTarget target{Engine::SQLite, m_folder->filePath(u"tarvo.dat"_s), false};
        // Creates the file with the delivered schema before it is opened.
        DeliveredDatabase::create(target);
        m_db = std::make_unique<Database>();
        m_db->open(target);
        m_db->exec(u"insert into ReaderInfo (Code, Name, Sax) values ('R1', '张三', '男'), ('R2', '李四', '女')"_s);
        m_db->exec(u"insert into BookInfo (Code, Name) values ('B1', '红楼梦'), ('B2', '水浒传')"_s);
        m_state.BusinessDate = QDate(2024, 3, 5);
        // A fine of 0.10 per overdue day, so 4 days cost 0.40.
        m_state.sysParams.PerFine = 0.10;
        m_context = std::make_unique<WindowContext>(WindowContext{*m_db, m_state, m_prompt});
        // Clears whatever the prompt recorded earlier, so each test counts only its own messages.
        m_prompt.shown.clear();
    }

    void cleanup()
    {
        // The context goes before the database it refers to, and the database is closed before its
        // folder is removed.
        m_context.reset();
        m_db.reset();
        m_folder.reset();
    }

    void fineWithDeductionIsCollected()
    {
        // A returned loan, 4 days late, with 0.40 still unpaid.
        m_db->exec(u"insert into BorrowInfo (Code, Rcode, State, ExceedDay, ExceedFund, IsPay)"
                   " values ('B1', 'R1', '已还', 4, 0.40, 0)"_s);
        TFrmReaderFine window(*m_context);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto box = [&](const QString &name) { return window.findChild<QLineEdit *>(name); };

        type(box(u"EditCode"_s), u"R1"_s);
        QCOMPARE(box(u"EditName"_s)->text(), u"张三"_s);
        QCOMPARE(window.grid()->model()->rowCount(), 1);
        QCOMPARE(titles(window.grid()).first(), u"图书编号"_s);
        // Double-clicking the loan fills the book code and amount boxes.
        doubleClickRow(window.grid(), 0);
        QCOMPARE(box(u"EditBCode"_s)->text(), u"B1"_s);
        QCOMPARE(box(u"EditExceedFund"_s)->text(), u"0.40"_s);

        // More days than overdue: refused, nothing waived.
        type(box(u"EditMinDay"_s), u"5"_s);
        // Waits for the refusal message to be shown.
        QTRY_COMPARE(m_prompt.shown.size(), 1);
        QCOMPARE(box(u"EditRealFund"_s)->text(), u"0.40"_s);
        QCOMPARE(box(u"EditMinDay"_s)->text(), QString());
        QTRY_VERIFY(box(u"EditMinDay"_s)->hasFocus()); // for the correction

        type(box(u"EditMinDay"_s), u"1"_s);
        // One day waived: 0.40 − 1 × 0.10 = 0.30 to pay, and 0.10 shown as the deduction.
        QTRY_COMPARE(box(u"EditRealFund"_s)->text(), u"0.30"_s);
        QCOMPARE(box(u"EditMinFund"_s)->text(), u"0.10"_s);
        // After an accepted deduction the save button has focus, so Return collects the fine.
        QVERIFY(window.findChild<QPushButton *>(u"BtSave"_s)->hasFocus());

        // Enter presses the focused 罚款(&O).
        QTest::keyClick(window.findChild<QPushButton *>(u"BtSave"_s), Qt::Key_Return);
        QCOMPARE(m_prompt.texts().last(), u"罚款成功!"_s);
        // The total collected this session, with the detail boxes and the list cleared for the
        // next loan.
        QCOMPARE(box(u"EditTotal"_s)->text(), u"0.30"_s);
        QCOMPARE(box(u"EditBCode"_s)->text(), QString());
        QCOMPARE(window.grid()->model()->rowCount(), 0);
        // The stored amount becomes the reduced fund, and the loan is marked paid.
        QCOMPARE(m_db->scalar(u"select ExceedFund from BorrowInfo where IsPay = 1"_s).toDouble(), 0.30);
    }

    void overdueListShowsLoansDueBeforeTheBusinessDate()
    {
        // B1 was due the day before the business date; B2 is due on it and does not count as
        // overdue.
        m_db->exec(u"insert into BorrowInfo (Code, Rcode, State, ReturnDate) values"
                   " ('B1', 'R1', '未还', '2024-03-04'), ('B2', 'R2', '未还', '2024-03-05')"_s);
        TFrmBookExceedList window(*m_context);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(titles(window.grid()), (QStringList{u"读者姓名"_s, u"应还日"_s, u"图书编号"_s, u"图书名称"_s}));
        QCOMPARE(window.grid()->model()->rowCount(), 1);
        QCOMPARE(window.grid()->model()->index(0, 0).data().toString(), u"张三"_s);
        // The first row is selected when the list opens.
        QCOMPARE(window.grid()->currentRow(), 0);
    }

    void startUpOpensBothOverdueListsSideBySide()
    {
        TFrmMain main(*m_context);
        // Wide enough for the two lists to fit side by side.
        main.resize(1200, 700);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        // Runs each command that start-up uses for the overdue lists.
        for (const CommandRun &open : overdueLists())
            open(main);
        QMdiSubWindow *books = nullptr;
        QMdiSubWindow *magazines = nullptr;
        // Finds each list's frame by the type of widget it holds.
        for (QMdiSubWindow *frame : main.mdiArea()->subWindowList()) {
            if (qobject_cast<TFrmBookExceedList *>(frame->widget()))
                books = frame;
            if (qobject_cast<TFrmMagzExceedList *>(frame->widget()))
                magazines = frame;
        }
        QVERIFY(books && magazines);
        // The book list's right edge does not reach past the magazine list's left edge.
        QVERIFY(books->geometry().right() <= magazines->geometry().left());
    }

    void reservationSearchAndDelete()
    {
        // Two reservations of B1, by R2 and R1, and one of B2.
        m_db->exec(u"insert into BorrowInfo (Code, Rcode, State, BorrowDate) values"
                   " ('B1', 'R2', '预约', '2024-03-02'), ('B1', 'R1', '预约', '2024-03-01'),"
                   " ('B2', 'R1', '预约', '2024-03-01')"_s);
        TFrmBookDest window(*m_context);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.grid()->model()->rowCount(), 3);
        QCOMPARE(window.grid()->currentRow(), 0);
        // The title fragment 红楼 matches only B1's two reservations.
        type(window.findChild<QLineEdit *>(u"EditCode"_s), u"红楼"_s);
        QCOMPARE(window.grid()->model()->rowCount(), 2);
        // R1's reservation from 03-01 comes before R2's from 03-02.
        QCOMPARE(window.grid()->model()->index(0, 1).data().toString(), u"张三"_s);
        // Deletes the selected reservation, which is R1's.
        QTest::mouseClick(window.findChild<QPushButton *>(u"BtDelete"_s), Qt::LeftButton);
        QCOMPARE(window.grid()->model()->rowCount(), 1);
        QCOMPARE(window.grid()->model()->index(0, 1).data().toString(), u"李四"_s);
        // The row is removed from the database as well, leaving 2 of the 3.
        QCOMPARE(m_db->scalar(u"select count(*) from BorrowInfo"_s).toInt(), 2);
    }
};

QTEST_MAIN(CirculationWindowsTest)
#include "CirculationWindowsTest.moc"
