/*
 * Drives the book desk (TFrmBorrowBill) and the magazine desk (TFrmBorrowBill1) with keystrokes,
 * the way an operator works at the counter. Each test gets a fresh WindowLibrary in init, seeded
 * with reader types, readers, books, one loan still out and one reservation. DeskOf opens a desk,
 * types into its boxes by object name and reads its grid. Answers to questions are queued on the
 * scripted prompt before the key that raises them. Each result is checked in the grid, in the
 * boxes and in the database tables.
 */
#include "support/ModalSteps.h"
#include "support/WindowLibrary.h"

#include "gui/circulation/BookDest.h"
#include "gui/circulation/BorrowBill.h"
#include "gui/circulation/BorrowBill1.h"
#include "gui/circulation/MagzDest.h"
#include "gui/circulation/FindHuanDate.h"
#include "gui/controls/DataGrid.h"

#include <QAction>
#include <QBuffer>
#include <QCalendarWidget>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tarvo;
using namespace tarvo::gui;

namespace {

// Becomes the business date in init; due dates are derived from it, so a 30-day limit gives
// 2024-04-04.
const QDate kToday(2024, 3, 5);

// A desk as the operator has it: shown, active, typed into.
template <typename Window>
struct DeskOf
{
    // The window is built from the shared context and shown at once, so tests can wait for it to
    // become active before sending keys.
    explicit DeskOf(WindowContext &context)
        : window(context)
    {
        window.show();
    }
    // Looks a box up by object name; every test addresses the desk's boxes this way.
    QLineEdit *box(const QString &name) { return window.template findChild<QLineEdit *>(name); }
    // Types into a box and presses a key there.
    void type(const QString &boxName, const QString &text, Qt::Key key = Qt::Key_Return)
    {
        // Focus is set first because the tests later check where the desk moves focus after
        // Return.
        QLineEdit *edit = box(boxName);
        edit->setFocus();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, key);
    }
    // Counts every row the desk lists, which includes loans the reader already holds; R2 with one
    // new copy gives 2.
    int rows() { return window.grid()->model()->rowCount(); }
    // Reads the State field of a grid row, which shows how the desk marked that row, such as 新还
    // for a copy being returned.
    QString state(int row) { return window.grid()->model()->fieldValue(row, u"State"_s).toString(); }

    Window window;
};
using Desk = DeskOf<TFrmBorrowBill>;
using MagazineDesk = DeskOf<TFrmBorrowBill1>;

} // namespace

// Each slot opens its own desk on a fresh library, so no test sees rows, loans or prompts left
// over from another.
class BorrowBillTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::WindowLibrary> m_library;

    // Shortcuts into the per-test library: raw SQL for seeding, and the prompt whose queued
    // answers and recorded messages the tests use.
    Database &db() { return m_library->db; }
    test::ScriptedPrompt &prompt() { return m_library->prompt; }

private slots:
    // A new library for every test, so the seed below is the whole starting state.
    void init()
    {
        m_library = std::make_unique<test::WindowLibrary>();
        m_library->state.BusinessDate = kToday;
        m_library->state.OperatorName = u"管理员"_s;
        // 普通 readers may hold 5 copies for 30 days; 一本 readers only 1. Both allow one renewal.
        db().exec(u"insert into ReaderType (Code, CeQty, LimitDay, IsLimit, RenewTime) values"
                  " ('普通', 5, 30, ?, 1), ('一本', 1, 30, ?, 1)"_s,
                  {false, false});
        // R2 starts with BookQty 1 to match the loan of B3 seeded below; R3 is the one-copy
        // reader.
        db().exec(u"insert into ReaderInfo (Code, Name, SortCode, Isstop, Times, BookQty, Overdue) values"
                  " ('R1', '张三', '普通', ?, 0, 0, 0), ('R2', '李四', '普通', ?, 0, 1, 0),"
                  " ('R3', '王五', '一本', ?, 0, 0, 0)"_s,
                  {false, false, false});
        db().exec(u"insert into BookInfo (Code, Name, Publisher, BookPrice, Times) values"
                  " ('B1', '红楼梦', '中华书局', 20, 0), ('B2', '水浒传', '中华书局', 18, 0),"
                  " ('B3', '西游记', '中华书局', 25, 0), ('B4', '三国演义', '中华书局', 22, 0)"_s);
        // R2 holds B3, due 2024-03-20, which is not yet overdue on the business date.
        db().exec(u"insert into BorrowInfo (Code, Rcode, State, BorrowDate, ReturnDate, RenewTimes)"
                  " values ('B3', 'R2', '未还', ?, ?, 0)"_s,
                  {QDate(2024, 2, 20), QDate(2024, 3, 20)});
        // Marks B3 as lent, so in return mode the book alone leads to its borrower.
        db().exec(u"update BookInfo set IsOut = '外借' where Code = 'B3'"_s);
        // R1's reservation of B3 is the waiting reader listed when B3 comes back.
        db().exec(u"insert into BorrowInfo (Code, Rcode, State, BorrowDate) values ('B3', 'R1', '预约', ?)"_s,
                  {QDate(2024, 3, 1)});
    }

    // Destroys the library, and with it the database, after each test.
    void cleanup() { m_library.reset(); }

    // Both ways of confirming a visit must save it: Return on an empty item box, and F2.
    void wholeVisitByKeys_data()
    {
        QTest::addColumn<int>("confirmKey");
        QTest::newRow("Enter on the empty item box") << int(Qt::Key_Return);
        QTest::newRow("F2") << int(Qt::Key_F2);
    }
    void wholeVisitByKeys()
    {
        QFETCH(int, confirmKey);
        Desk desk(m_library->context);
        QVERIFY(QTest::qWaitForWindowActive(&desk.window));
        // Return in the reader box loads the reader and moves on to the book box.
        desk.type(u"EditRCode"_s, u"R1"_s);
        QTRY_VERIFY(desk.box(u"EditBCode"_s)->hasFocus());
        QCOMPARE(desk.box(u"EditRName"_s)->text(), u"张三"_s);
        // EditCeQty shows the limit of the reader's type: 5 for 普通.
        QCOMPARE(desk.box(u"EditCeQty"_s)->text(), u"5"_s);
        desk.type(u"EditBCode"_s, u"B1"_s);
        desk.type(u"EditBCode"_s, u"B2"_s);
        // Each Return adds a row; EditQty counts the copies of this visit only.
        QCOMPARE(desk.rows(), 2);
        QCOMPARE(desk.box(u"EditQty"_s)->text(), u"2"_s);
        QVERIFY(desk.box(u"EditBCode"_s)->text().isEmpty());

        // Empty text followed by the confirm key commits the whole visit.
        desk.type(u"EditBCode"_s, QString(), Qt::Key(confirmKey));

        QCOMPARE(prompt().texts().last(), u"张三借书成功,本次借出2本！"_s);
        // Both loans are due kToday + 30 days = 2024-04-04, and each carries the operator name set
        // in init.
        QCOMPARE(m_library->count(u"select count(*) from BorrowInfo where Rcode = 'R1' and State = '未还'"
                                  " and ReturnDate = ? and Operator = '管理员'"_s,
                                  {kToday.addDays(30)}),
                 2);
        QCOMPARE(m_library->count(u"select count(*) from BookInfo where IsOut = '外借' and Borrowman = '张三'"_s), 2);
        // BookQty goes from 0 to 2, one for each copy, while Times goes up by 1 for the visit.
        QCOMPARE(m_library->count(u"select BookQty from ReaderInfo where Code = 'R1'"_s), 2);
        QCOMPARE(m_library->count(u"select Times from ReaderInfo where Code = 'R1'"_s), 1);
        // Cleared for the next reader.
        QCOMPARE(desk.rows(), 0);
        QVERIFY(desk.box(u"EditRCode"_s)->text().isEmpty());
        QVERIFY(desk.box(u"EditRName"_s)->text().isEmpty());
        QCOMPARE(desk.box(u"EditQty"_s)->text(), u"0"_s);
        QTRY_VERIFY(desk.box(u"EditRCode"_s)->hasFocus());
    }

    // F9, F10 and F11 switch to borrow, renew and return; each checks the radio, loan table code,
    // counter label and starting box of that mode.
    void modeKeysClearTheDesk_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("radio");
        QTest::addColumn<QString>("tableCode");
        QTest::addColumn<QString>("counterLabel");
        QTest::addColumn<QString>("focused");
        QTest::newRow("F9") << int(Qt::Key_F9) << u"Rb1"_s << u"Borrowinfo"_s << u"本次借书:"_s << u"EditRCode"_s;
        QTest::newRow("F10") << int(Qt::Key_F10) << u"Rb2"_s << u"Renewinfo"_s << u"本次续借:"_s << u"EditBCode"_s;
        QTest::newRow("F11") << int(Qt::Key_F11) << u"Rb3"_s << u"Returninfo"_s << u"本次还书:"_s << u"EditBCode"_s;
    }
    void modeKeysClearTheDesk()
    {
        QFETCH(int, key);
        QFETCH(QString, radio);
        QFETCH(QString, tableCode);
        QFETCH(QString, counterLabel);
        QFETCH(QString, focused);
        Desk desk(m_library->context);
        QVERIFY(QTest::qWaitForWindowActive(&desk.window));
        // R2's existing loan plus the new B1 make the two rows.
        desk.type(u"EditRCode"_s, u"R2"_s);
        desk.type(u"EditBCode"_s, u"B1"_s);
        QCOMPARE(desk.rows(), 2);

        // The mode key is pressed in the book box while the visit is unsaved.
        QTest::keyClick(desk.box(u"EditBCode"_s), Qt::Key(key));

        QCOMPARE(desk.rows(), 0);
        QVERIFY(desk.box(u"EditRCode"_s)->text().isEmpty());
        QVERIFY(desk.box(u"EditRName"_s)->text().isEmpty());
        QCOMPARE(desk.window.TableCode, tableCode);
        QVERIFY(desk.window.findChild<QRadioButton *>(radio)->isChecked());
        QCOMPARE(desk.window.findChild<QLabel *>(u"Label6"_s)->text(), counterLabel);
        // The first grid column is 状态 whatever the mode.
        QCOMPARE(desk.window.grid()->model()->columns().first().title, u"状态"_s);
        // Borrowing starts from the reader; renewing and returning start from the book.
        QTRY_VERIFY(desk.box(focused)->hasFocus());
        // Nothing of the dropped visit was written.
        QCOMPARE(m_library->count(u"select count(*) from BorrowInfo where Code = 'B1'"_s), 0);
    }

    // Esc on a desk with rows asks before closing; No keeps everything, Yes closes without saving.
    void escapeWithRowsAsksBeforeClosing()
    {
        Desk desk(m_library->context);
        QVERIFY(QTest::qWaitForWindowActive(&desk.window));
        // Only the loan the reader holds: still a question.
        desk.type(u"EditRCode"_s, u"R2"_s);
        QCOMPARE(desk.rows(), 1);
        // The answer is queued before Esc because the question is modal and the scripted prompt
        // answers it at once.
        prompt().answers << Prompt::Button::No;
        QTest::keyClick(desk.box(u"EditBCode"_s), Qt::Key_Escape);
        QVERIFY(prompt().shown.last().kind == test::ScriptedPrompt::Kind::Question);
        QCOMPARE(prompt().shown.last().text, u"数据未存盘，是否退出？"_s);
        // No keeps the desk open and the row in place.
        QVERIFY(desk.window.isVisible());
        QCOMPARE(desk.rows(), 1);

        prompt().answers << Prompt::Button::Yes;
        QTest::keyClick(desk.box(u"EditBCode"_s), Qt::Key_Escape);
        QVERIFY(!desk.window.isVisible());
        QCOMPARE(prompt().shown.size(), 2); // asked once per Esc
    }

    // An empty desk has nothing to lose, so Esc closes it without a question.
    void escapeWithoutRowsClosesAtOnce()
    {
        Desk desk(m_library->context);
        QVERIFY(QTest::qWaitForWindowActive(&desk.window));
        QTest::keyClick(desk.box(u"EditRCode"_s), Qt::Key_Escape);
        QVERIFY(!desk.window.isVisible());
        QVERIFY(prompt().shown.isEmpty());
    }

    // The next card scanned must not go to a desk without a reader.
    void anUnknownReaderIsSaidAndKeepsTheCursor()
    {
        Desk desk(m_library->context);
        QVERIFY(QTest::qWaitForWindowActive(&desk.window));
        // R9 is not among the seeded readers.
        desk.type(u"EditRCode"_s, u"R9"_s);
        QCOMPARE(prompt().texts(), QStringList{u"没有此读者,请重新输入!"_s});
        QTRY_VERIFY(desk.box(u"EditRCode"_s)->hasFocus());
        // The bad code stays selected, so the next scan replaces it instead of being appended.
        QCOMPARE(desk.box(u"EditRCode"_s)->selectedText(), u"R9"_s);
        desk.type(u"EditRCode"_s, u"R1"_s);
        QTRY_VERIFY(desk.box(u"EditBCode"_s)->hasFocus());
        QCOMPARE(desk.box(u"EditRName"_s)->text(), u"张三"_s);
    }

    // An emptied reader box means no reader: the next copy is not lent to the reader
    // who was there, and what was entered for that reader goes only when agreed.
    void anEmptiedReaderBoxDropsTheReader()
    {
        // The first answer refuses dropping the reader and the second agrees; they are used in
        // that order.
        Desk desk(m_library->context);
        QVERIFY(QTest::qWaitForWindowActive(&desk.window));
        desk.type(u"EditRCode"_s, u"R1"_s);
        desk.type(u"EditBCode"_s, u"B1"_s);
        QCOMPARE(desk.rows(), 1);
        prompt().answers = {Prompt::Button::No, Prompt::Button::Yes};
        // Clearing and then pressing Return is how the operator empties the reader box.
        desk.box(u"EditRCode"_s)->clear();
        desk.type(u"EditRCode"_s, QString());
        QCOMPARE(desk.box(u"EditRCode"_s)->text(), u"R1"_s); // kept: the operator said no
        QCOMPARE(desk.rows(), 1);
        desk.box(u"EditRCode"_s)->clear();
        desk.type(u"EditRCode"_s, QString());
        // After Yes, both the entered copy and the reader's name are gone.
        QCOMPARE(desk.rows(), 0);
        QVERIFY(desk.box(u"EditRName"_s)->text().isEmpty());
        // Earlier questions are cleared so that only the message for the next book is compared.
        prompt().shown.clear();
        desk.type(u"EditBCode"_s, u"B2"_s);
        QCOMPARE(prompt().texts(), QStringList{u"请先输入读者编号!"_s});
        // B1, entered before the reader was dropped, was never lent to R1.
        QCOMPARE(m_library->count(u"select count(*) from BorrowInfo where Rcode = 'R1' and State = '未还'"_s), 0);
    }

    // With R3 (limit 1), the Delete key removes the row yet still counts it against the limit,
    // while 删除明细 also frees its place.
    void deleteKeyKeepsThePlaceAndTheMenuGivesItBack_data()
    {
        QTest::addColumn<bool>("byMenu");
        QTest::addColumn<int>("rowsAfterSecondBook");
        QTest::newRow("Delete key") << false << 0;
        QTest::newRow("删除明细") << true << 1;
    }
    void deleteKeyKeepsThePlaceAndTheMenuGivesItBack()
    {
        QFETCH(bool, byMenu);
        QFETCH(int, rowsAfterSecondBook);
        Desk desk(m_library->context);
        QVERIFY(QTest::qWaitForWindowActive(&desk.window));
        // R3 is of type 一本, limited to one copy.
        desk.type(u"EditRCode"_s, u"R3"_s);
        desk.type(u"EditBCode"_s, u"B1"_s);
        QCOMPARE(desk.rows(), 1);
        // The grid view takes focus so that the key reaches the grid instead of a box.
        QTableView *view = desk.window.grid()->view();
        view->setFocus();
        if (byMenu)
            QTest::keyClick(view, Qt::Key_D, Qt::ControlModifier); // 删除明细's key
        else
            QTest::keyClick(view, Qt::Key_Delete);
        QCOMPARE(desk.rows(), 0);

        // Messages from adding B1 are cleared so that only the refusal, if any, is compared.
        prompt().shown.clear();
        desk.type(u"EditBCode"_s, u"B2"_s);
        QCOMPARE(desk.rows(), rowsAfterSecondBook);
        if (!byMenu)
            QCOMPARE(prompt().texts(), QStringList{u"借书数量超出1本,不能再借!"_s});
    }

    // Double-clicking a new loan opens TFrmFindHuanDate; the chosen date replaces the due date and
    // is saved with the visit.
    void doubleClickChangesTheDueDateOfANewLoan()
    {
        Desk desk(m_library->context);
        QVERIFY(QTest::qWaitForWindowActive(&desk.window));
        desk.type(u"EditRCode"_s, u"R1"_s);
        desk.type(u"EditBCode"_s, u"B1"_s);
        const QDate chosen(2024, 3, 15);
        QString shownDate;
        // The handler runs when the next modal dialog opens; it records the date offered, selects
        // another, and accepts with Return in the calendar's grid.
        test::onNextModal([&](QWidget *modal) {
            auto *dialog = qobject_cast<TFrmFindHuanDate *>(modal);
            QVERIFY(dialog);
            shownDate = dialog->calendar()->selectedDate().toString(Qt::ISODate);
            dialog->calendar()->setSelectedDate(chosen);
            QTest::keyClick(dialog->calendar()->findChild<QTableView *>(), Qt::Key_Return);
        });
        // rowActivated stands in for the double click; emitting it blocks until the handler has
        // closed the dialog.
        emit desk.window.grid()->rowActivated(0);
        // The date offered is the current due date, kToday + 30 days.
        QCOMPARE(shownDate, u"2024-04-04"_s);
        QCOMPARE(desk.window.grid()->model()->fieldValue(0, u"ReturnDate"_s).toDate(), chosen);

        // F2 pressed in the grid saves the visit just as it does from the boxes.
        QTest::keyClick(desk.window.grid()->view(), Qt::Key_F2);
        QCOMPARE(m_library->count(u"select count(*) from BorrowInfo where Code = 'B1' and State = '未还'"
                                  " and ReturnDate = ?"_s,
                                  {chosen}),
                 1);
    }

    void returnShowsTheReadersWaiting()
    {
        Desk desk(m_library->context);
        QVERIFY(QTest::qWaitForWindowActive(&desk.window));
        // F11 switches to return mode before any reader is entered.
        QTest::keyClick(desk.box(u"EditRCode"_s), Qt::Key_F11);
        // The book alone finds its borrower.
        desk.type(u"EditBCode"_s, u"B3"_s);
        // The reader box is filled from B3's open loan to R2.
        QCOMPARE(desk.box(u"EditRCode"_s)->text(), u"R2"_s);
        QCOMPARE(desk.state(0), u"新还"_s);
        QStringList waiting;
        // Collects the readers listed in the reservation window that opens after the return, then
        // closes it so the save can finish.
        test::onNextModal([&](QWidget *modal) {
            auto *window = qobject_cast<TFrmBookDest *>(modal);
            QVERIFY(window);
            for (int row = 0; row < window->grid()->model()->rowCount(); ++row)
                waiting << window->grid()->model()->fieldValue(row, u"Rcode"_s).toString();
            window->close();
        });
        // Confirming saves the return, and that opens the reservation window.
        desk.type(u"EditBCode"_s, QString());
        // Only R1, who reserved B3 in init, is waiting.
        QCOMPARE(waiting, QStringList{u"R1"_s});
        QCOMPARE(m_library->count(u"select count(*) from BorrowInfo where Code = 'B3' and State = '已还'"_s), 1);
        QCOMPARE(desk.rows(), 0);
    }

    // The magazine desk: its own label, limits and loan table; no renew button, and
    // the return confirmation shows the readers waiting for the copy.
    void magazineVisitByKeys()
    {
        // Magazine limits live in their own columns: 2 copies for 7 days for every reader type.
        db().exec(u"update ReaderType set CeQty1 = 2, LimitDay1 = 7"_s);
        // Three issues of one title, so the third copy goes over the limit.
        db().exec(u"insert into MagzInfo (Code, Name, Orderyear, PeriodNo, BookPrice, Times) values"
                  " ('M1', '读者', '2024', '3', 8, 0), ('M2', '读者', '2024', '4', 8, 0), ('M3', '读者', '2024', '5', 8, 0)"_s);
        MagazineDesk desk(m_library->context);
        QVERIFY(QTest::qWaitForWindowActive(&desk.window));
        QCOMPARE(desk.window.windowTitle(), u"借还期刊"_s);
        QCOMPARE(desk.window.TableCode, u"Borrowinfo1"_s);
        // Rb2 (renew) is hidden on the magazine desk, while Rb3 (return) stays visible.
        QVERIFY(!desk.window.findChild<QRadioButton *>(u"Rb2"_s)->isVisible());
        QVERIFY(desk.window.findChild<QRadioButton *>(u"Rb3"_s)->isVisible());
        QStringList titles;
        for (const GridColumn &column : desk.window.grid()->model()->columns())
            titles << column.title;
        QVERIFY(titles.contains(u"期号"_s));

        desk.type(u"EditRCode"_s, u"R1"_s);
        // The limit shown is CeQty1, not the book limit of 5.
        QCOMPARE(desk.box(u"EditCeQty"_s)->text(), u"2"_s);
        for (const QString &copy : {u"M1"_s, u"M2"_s, u"M3"_s})
            desk.type(u"EditBCode"_s, copy);
        // The third issue was refused, so only two rows are listed.
        QCOMPARE(desk.rows(), 2);
        QCOMPARE(prompt().texts().last(), u"借书数量超出2本,不能再借!"_s);
        desk.type(u"EditBCode"_s, QString(), Qt::Key_F2);
        QCOMPARE(prompt().texts().last(), u"张三借书成功,本次借出2本！"_s);
        // Both magazine loans are due kToday + 7 days, in BorrowInfo1.
        QCOMPARE(m_library->count(u"select count(*) from BorrowInfo1 where Rcode = 'R1' and State = '未还'"
                                  " and ReturnDate = ?"_s,
                                  {kToday.addDays(7)}),
                 2);
        // BookQty1 * 10 + BookQty = 20 means BookQty1 is 2 and the book count stayed 0.
        QCOMPARE(m_library->count(u"select BookQty1 * 10 + BookQty from ReaderInfo where Code = 'R1'"_s), 20);

        // R2 reserves M1, so returning it should list R2 as waiting.
        db().exec(u"insert into BorrowInfo1 (Code, Rcode, State, BorrowDate) values ('M1', 'R2', '预约', ?)"_s,
                  {kToday});
        // F11 also switches the loan table, to Returninfo1.
        QTest::keyClick(desk.box(u"EditRCode"_s), Qt::Key_F11);
        QCOMPARE(desk.window.TableCode, u"Returninfo1"_s);
        desk.type(u"EditBCode"_s, u"M1"_s);
        // M1 leads to its borrower R1.
        QCOMPARE(desk.box(u"EditRCode"_s)->text(), u"R1"_s);
        QStringList waiting;
        test::onNextModal([&](QWidget *modal) {
            auto *window = qobject_cast<TFrmMagzDest *>(modal);
            QVERIFY(window);
            for (int row = 0; row < window->grid()->model()->rowCount(); ++row)
                waiting << window->grid()->model()->fieldValue(row, u"Rcode"_s).toString();
            window->close();
        });
        // The return is saved and the TFrmMagzDest window opens.
        desk.type(u"EditBCode"_s, QString());
        QCOMPARE(waiting, QStringList{u"R2"_s});
        // The magazine count drops from 2 to 1.
        QCOMPARE(m_library->count(u"select BookQty1 from ReaderInfo where Code = 'R1'"_s), 1);
    }

    void magazineRenewModeTakesNoNumbers()
    {
        // Times starts at 1, so any renewal would show up as a change.
        db().exec(u"insert into MagzInfo (Code, Name, Times) values ('M1', '读者', 1)"_s);
        // R1's open magazine loan that a renewal would act on.
        db().exec(u"insert into BorrowInfo1 (Code, Rcode, State, BorrowDate, ReturnDate, RenewTimes)"
                  " values ('M1', 'R1', '未还', ?, ?, 0)"_s,
                  {kToday, kToday.addDays(7)});
        MagazineDesk desk(m_library->context);
        QVERIFY(QTest::qWaitForWindowActive(&desk.window));
        // F10 still sets the renew label and button text even though Rb2 is hidden.
        QTest::keyClick(desk.box(u"EditRCode"_s), Qt::Key_F10);
        QCOMPARE(desk.window.findChild<QLabel *>(u"Label6"_s)->text(), u"本次续借:"_s);
        QCOMPARE(desk.window.findChild<QToolButton *>(u"BtSave"_s)->text(), u"确定续借(F2/ENTER)"_s);
        desk.type(u"EditRCode"_s, u"R1"_s);
        // In this mode, neither the reader nor the copy adds a row.
        QCOMPARE(desk.rows(), 0);
        desk.type(u"EditBCode"_s, u"M1"_s);
        QCOMPARE(desk.rows(), 0);
        desk.type(u"EditBCode"_s, QString(), Qt::Key_F2);
        // Confirming changes nothing: RenewTimes stays 0 and Times stays 1.
        QCOMPARE(m_library->count(u"select RenewTimes from BorrowInfo1 where Code = 'M1'"_s), 0);
        QCOMPARE(m_library->count(u"select Times from MagzInfo where Code = 'M1'"_s), 1);
        // F11 brings the working return mode back.
        QTest::keyClick(desk.box(u"EditBCode"_s), Qt::Key_F11);
        desk.type(u"EditBCode"_s, u"M1"_s);
        // The same copy is accepted for return after F11.
        QCOMPARE(desk.state(0), u"新还"_s);
    }

    void readerPanelShowsThePhotoOfEachReader()
    {
        // A small red image is encoded as PNG in memory and stored as R1's photo.
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        db().exec(u"update ReaderInfo set PhotoBmp = ? where Code = 'R1'"_s, {png});
        Desk desk(m_library->context);
        QVERIFY(QTest::qWaitForWindowActive(&desk.window));
        // The photo label, checked after each reader is loaded.
        auto *photo = desk.window.findChild<QLabel *>(u"Image1"_s);
        desk.type(u"EditRCode"_s, u"R1"_s);
        QVERIFY(!photo->pixmap().isNull());
        // Another reader, without a picture.
        desk.box(u"EditRCode"_s)->clear();
        // R2 has no photo; the pixmap is cleared instead of keeping R1's.
        desk.type(u"EditRCode"_s, u"R2"_s);
        QCOMPARE(desk.box(u"EditRName"_s)->text(), u"李四"_s);
        QVERIFY(photo->pixmap().isNull());
    }
};

// Creates the application and runs every private slot, calling init and cleanup around each test.
QTEST_MAIN(BorrowBillTest)
#include "BorrowBillTest.moc"
