/*
 * Tests the generic list, edit, query, lookup, layout and report windows against a SQLite database
 * created once in a temporary folder. TypeEdit and TypeList bind a dialog and a list window to the
 * ReaderType table, so that simulated clicks and keys can drive the framework's add, edit, delete,
 * sort and layout paths. A ScriptedPrompt records every text shown and hands back queued answers
 * in place of message boxes. onNextModal lets a test act inside the next modal dialog before its
 * exec returns. Each test gets a fresh, shown TypeList, but the rows persist across tests, so
 * counts are read before acting rather than assumed.
 */
#include "support/ModalSteps.h"
#include "support/ScriptedPrompt.h"

#include "core/app/AppState.h"
#include "core/db/Database.h"
#include "core/db/DeliveredDatabase.h"
#include "core/db/SeedData.h"
#include "core/db/Transaction.h"
#include "core/framework/PagedResult.h"
#include "gui/controls/DataGrid.h"
#include "gui/controls/DateBox.h"
#include "gui/controls/FooterBar.h"
#include "gui/framework/BaseDataEdit.h"
#include "gui/framework/FindReader.h"
#include "gui/framework/MDIBaseData.h"
#include "gui/framework/MDIBaseQuery.h"
#include "gui/framework/ReportDesigner.h"
#include "gui/framework/SetInterface.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

using namespace Qt::StringLiterals;
using namespace tarvo;
using namespace tarvo::gui;
using tarvo::test::onNextModal;

namespace {

// A small edit dialog and list window over the reader types, built only for these tests.
class TypeEdit : public TFrmBaseDataEdit
{
public:
    // The three widgets are parented to Panel1, so the dialog owns them. Each Bind call ties a
    // widget to a ReaderType column by name.
    explicit TypeEdit(WindowContext &context)
        : TFrmBaseDataEdit(context, u"ReaderType"_s)
        , code(new QLineEdit(Panel1))
        , books(new QSpinBox(Panel1))
        , days(new QSpinBox(Panel1))
    {
        setObjectName(u"TypeEdit"_s);
        code->setObjectName(u"EditCode"_s);
        // QSpinBox caps at 99 by default. Raising the cap lets day limits of 100 or more be
        // entered.
        days->setMaximum(999);
        auto *layout = new QVBoxLayout(Panel1);
        layout->addWidget(code);
        layout->addWidget(books);
        layout->addWidget(days);
        Bind(code, u"Code"_s);
        Bind(books, u"CeQty"_s);
        Bind(days, u"LimitDay"_s);
    }

    QLineEdit *code;
    QSpinBox *books;
    QSpinBox *days;

protected:
    // Trimming means a code made only of spaces counts as empty. Returning false after the prompt
    // is what keeps the dialog open with its input intact, as refusedInputStaysInTheDialog checks.
    bool CheckData() override
    {
        if (!code->text().trimmed().isEmpty())
            return true;
        prompt().info(u"类型名称必须填写！"_s);
        return false;
    }
};

class TypeList : public TMDIBaseData
{
public:
    explicit TypeList(WindowContext &context)
        : TMDIBaseData(context)
    {
        setObjectName(u"FrmTypeList"_s);
    }

protected:
    // The base setup runs first, and when it reports a stop the table is never named or opened.
    // Otherwise every ReaderType row is loaded.
    void InitForm() override
    {
        TMDIBaseData::InitForm();
        if (SetUpStopped())
            return;
        Panel2->setText(u"读者类别"_s);
        DataTable = u"ReaderType"_s;
        OpenData({u"select * from ReaderType"_s, {}, u"Code"_s, {}});
    }
    // The dialog runs modally to completion before the base handler runs. The add test relies on
    // this, because the grid shows the new row once the click returns.
    void BtAddClick() override
    {
        TypeEdit dialog(context());
        dialog.EditMode = 1;
        dialog.exec();
        TMDIBaseData::BtAddClick();
    }
    // Does nothing when no data is loaded or the list is empty. The key is captured before the
    // dialog opens, so the requery can return to the same Code whether the dialog saved or
    // discarded its changes.
    void BtEditClick() override
    {
        if (!data() || data()->count() == 0)
            return;
        CurrentKey = CurrentValue(u"Code"_s).toString();
        TypeEdit dialog(context());
        dialog.EditMode = 2;
        dialog.KeyField = u"Code"_s;
        dialog.KeyValue = CurrentKey;
        dialog.exec();
        Requery(u"Code"_s, CurrentKey);
    }
};

// Naming ExceedFund in SumFields is what gives the footer a total for that column. For example,
// 1.5 + 2.25 shows as 3.75 in queryWindowCountsAndSums.
class LoanQuery : public TMDIBaseQuery
{
public:
    explicit LoanQuery(WindowContext &context)
        : TMDIBaseQuery(context)
    {
        setObjectName(u"FrmLoanQuery"_s);
        SumFields = {u"ExceedFund"_s};
    }
};

} // namespace

// Members are destroyed in reverse order. m_list and m_context therefore go before the database,
// state and prompt they refer to, and the temporary folder holding the database file goes last.
class ListWindowTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    Database m_db;
    AppState m_state;
    test::ScriptedPrompt m_prompt;
    std::unique_ptr<WindowContext> m_context;
    std::unique_ptr<TypeList> m_list;

    // Also reads single integer values such as LimitDay or CeQty, not only counts.
    int count(const QString &sql) { return m_db.scalar(sql).toInt(); }
    QTableView *view() { return m_list->grid()->view(); }
    // Reads the display header, so the text includes any sort marker.
    QString title(int column)
    {
        return view()->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    }
    // Clicks 5 pixels into the section, halfway down, in viewport coordinates.
    // sectionViewportPosition already accounts for horizontal scrolling.
    void clickTitle(int column)
    {
        QHeaderView *header = view()->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    }

private slots:
    // Runs once for the whole class. The layout loaded in this transaction lists four columns with
    // RenewTime hidden, which is why the grid shows three columns and the layout dialog shows four
    // rows.
    void initTestCase()
    {
        const ConnectionTarget target{Engine::SQLite, m_folder.filePath(u"tarvo.dat"_s), false};
        DeliveredDatabase::create(target);
        m_db.open(target);
        Transaction t(m_db);
        // Rows are tab separated. The module line names FrmTypeList, the same name the list window
        // sets as its object name, and Code is marked as the key.
        SeedData::loadLayout(m_db, u"TypeList"_s,
                             u"modules\tFrmTypeList\nCode\t类别\t100\tshown\tkey\nCeQty\t借书册数\t80\tshown\n"
                             "LimitDay\t借书天数\t80\tshown\nRenewTime\t续借次数\t80\thidden\n"_s);
        t.commit();
        m_state.BusinessDate = QDate(2024, 5, 6);
        m_context = std::make_unique<WindowContext>(WindowContext{m_db, m_state, m_prompt});
    }

    // Clearing the recorded prompts lets each test compare texts() against only its own messages.
    // Waiting for exposure gives the header real geometry before clickTitle needs it.
    void init()
    {
        m_prompt.shown.clear();
        m_list = std::make_unique<TypeList>(*m_context);
        m_list->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_list.get()));
    }

    void cleanup() { m_list.reset(); }

    // What is typed replaces the date shown; only a real date between 1900 and 2100 is one.
    void aDateIsTypedWhole_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("holdsDate");
        // The with-separators and digits-only rows both type 29 February of a leap year, and both
        // must give the same date.
        QTest::newRow("with separators") << u"2024-02-29"_s << QDate(2024, 2, 29) << true;
        QTest::newRow("digits only") << u"20240229"_s << QDate(2024, 2, 29) << true;
        QTest::newRow("30 February") << u"2024-02-30"_s << QDate() << false;
        QTest::newRow("before 1900") << u"1789-02-03"_s << QDate() << false;
        QTest::newRow("half a date") << u"2024-0"_s << QDate() << false;
        // A null string makes the test press Delete instead of typing. An emptied box has no date
        // but still counts as holding one.
        QTest::newRow("emptied") << QString() << QDate() << true;
    }
    // Focusing the box selects its whole text, so typed keys replace the old date instead of
    // inserting into it. QTRY_COMPARE waits until that selection has happened.
    void aDateIsTypedWhole()
    {
        QFETCH(QString, typed);
        QFETCH(QDate, date);
        QFETCH(bool, holdsDate);
        DateBox box;
        box.setDate(QDate(2020, 1, 1));
        box.show();
        box.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        box.setFocus();
        QTRY_COMPARE(box.selectedText(), u"2020-01-01"_s);
        if (typed.isEmpty())
            QTest::keyClick(&box, Qt::Key_Delete);
        else
            QTest::keyClicks(&box, typed);
        QCOMPARE(box.date(), date);
        QCOMPARE(box.holdsDate(), holdsDate);
    }

    // TableCode and the width of 100 come from the layout seeded in initTestCase. There are three
    // columns because RenewTime is hidden.
    void listsTheTableWithItsLayout()
    {
        QCOMPARE(m_list->TableCode, u"TypeList"_s);
        QCOMPARE(m_list->KeyField, u"Code"_s);
        QCOMPARE(view()->model()->columnCount(), 3);
        QCOMPARE(title(1), u"借书册数"_s);
        QCOMPARE(view()->model()->rowCount(), count(u"select count(*) from ReaderType"_s));
        QCOMPARE(view()->columnWidth(0), 100);
    }

    // A failing QVERIFY inside the lambda only returns from the lambda. The Enter-moves-focus
    // result is therefore stored in walked and checked after the click returns.
    void addsThroughTheDialogWithEnterWalkingTheFields()
    {
        const int before = count(u"select count(*) from ReaderType"_s);
        bool walked = false;
        onNextModal([&](QWidget *modal) {
            auto *dialog = dynamic_cast<TypeEdit *>(modal);
            QVERIFY(dialog);
            QTRY_VERIFY(dialog->code->hasFocus());
            dialog->code->setText(u"研究生"_s);
            QTest::keyClick(dialog->code, Qt::Key_Return);
            walked = dialog->books->hasFocus();
            dialog->books->setValue(8);
            dialog->days->setValue(45);
            dialog->findChild<QPushButton *>(u"BtSaveExit"_s)->click();
        });
        m_list->findChild<QToolButton *>(u"BtAdd"_s)->click();
        QVERIFY(walked);
        QCOMPARE(count(u"select count(*) from ReaderType"_s), before + 1);
        QCOMPARE(count(u"select CeQty from ReaderType where Code = '研究生'"_s), 8);
        QCOMPARE(view()->model()->rowCount(), before + 1);
        QVERIFY(m_prompt.shown.isEmpty());
    }

    // Save-and-add with an empty code must show exactly the CheckData prompt, leave the dialog
    // visible and keep the entered 12. The count is read before the click, and it must not change
    // once the dialog is cancelled.
    void refusedInputStaysInTheDialog()
    {
        onNextModal([&](QWidget *modal) {
            auto *dialog = dynamic_cast<TypeEdit *>(modal);
            dialog->days->setValue(12);
            dialog->findChild<QPushButton *>(u"BtSaveAdd"_s)->click();
            QCOMPARE(m_prompt.texts(), QStringList{u"类型名称必须填写！"_s});
            QVERIFY(dialog->isVisible());
            QCOMPARE(dialog->days->value(), 12);
            dialog->findChild<QPushButton *>(u"BtCancelExit"_s)->click();
        });
        const int before = count(u"select count(*) from ReaderType"_s);
        m_list->findChild<QToolButton *>(u"BtAdd"_s)->click();
        QCOMPARE(count(u"select count(*) from ReaderType"_s), before);
    }

    // The dialog must open on the current row's code. Pressing Escape after changing the day limit
    // must leave the stored value as it was and show no confirmation.
    void escapeDiscardsAnEditWithoutAsking()
    {
        m_list->grid()->setCurrentRow(0);
        const QString code = m_list->grid()->model()->fieldValue(0, u"Code"_s).toString();
        const int days = count(u"select LimitDay from ReaderType where Code = '"_s + code + u"'"_s);
        onNextModal([&](QWidget *modal) {
            auto *dialog = dynamic_cast<TypeEdit *>(modal);
            QCOMPARE(dialog->code->text(), code);
            dialog->days->setValue(days + 1);
            QTest::keyClick(dialog->days, Qt::Key_Escape);
        });
        m_list->findChild<QToolButton *>(u"BtEdit"_s)->click();
        QCOMPARE(count(u"select LimitDay from ReaderType where Code = '"_s + code + u"'"_s), days);
        QVERIFY(m_prompt.shown.isEmpty());
    }

    // The Ok answer is queued before the click, so the delete confirmation returns it. Afterwards,
    // with 5 rows for example, row 4 is deleted and row 3 becomes current.
    void deletesTheCurrentRowAfterAsking()
    {
        const int before = count(u"select count(*) from ReaderType"_s);
        m_list->grid()->setCurrentRow(before - 1);
        const QString last = m_list->grid()->model()->fieldValue(before - 1, u"Code"_s).toString();
        m_prompt.answers = {Prompt::Button::Ok};
        m_list->findChild<QToolButton *>(u"BtDelete"_s)->click();
        QCOMPARE(m_prompt.texts(), QStringList{u"是否删除此记录？"_s});
        QCOMPARE(count(u"select count(*) from ReaderType"_s), before - 1);
        QCOMPARE(count(u"select count(*) from ReaderType where Code = '"_s + last + u"'"_s), 0);
        // The new last row is current.
        QCOMPARE(m_list->grid()->currentRow(), before - 2);
    }

    // Each click cycles the same column from ascending to descending and back to ascending; there
    // is no unsorted step. Order is checked only by comparing the first and last rows.
    void titleClicksSortUpDownUp()
    {
        clickTitle(1);
        QVERIFY(title(1).endsWith(u"▲"_s));
        const auto books = [&](int row) { return m_list->grid()->model()->fieldValue(row, u"CeQty"_s).toInt(); };
        const int rows = view()->model()->rowCount();
        QVERIFY(books(0) <= books(rows - 1));
        clickTitle(1);
        QVERIFY(title(1).endsWith(u"▼"_s));
        QVERIFY(books(0) >= books(rows - 1));
        clickTitle(1);
        QCOMPARE(title(1), u"借书册数▲"_s);
        clickTitle(2); // another column takes the marker over
        QCOMPARE(title(1), u"借书册数"_s);
        QCOMPARE(title(2), u"借书天数▲"_s);
        // What is printed or exported carries no marker.
        const GridData shown = m_list->grid()->shownData();
        QCOMPARE(shown.columns.at(2).title, u"借书天数"_s);
    }

    // The dialog lists all four layout rows, hidden one included. Unchecking the first and then
    // cancelling must leave both the grid and the stored visible count at three.
    void layoutDialogCancelChangesNothing()
    {
        onNextModal([](QWidget *modal) {
            auto *dialog = qobject_cast<TFrmSetInterface *>(modal);
            QVERIFY(dialog);
            QCOMPARE(dialog->grid()->rowCount(), 4);
            dialog->grid()->item(0, 1)->setCheckState(Qt::Unchecked);
            dialog->findChild<QPushButton *>(u"BtCancel"_s)->click();
        });
        // Opens the layout dialog through the N2 action of the list's first menu.
        m_list->findChild<QMenu *>()->findChild<QAction *>(u"N2"_s)->trigger();
        QCOMPARE(view()->model()->columnCount(), 3);
        QCOMPARE(count(u"select count(*) from TableStructure where TableCode = 'TypeList' and IsVisible = 1"_s), 3);
    }

    // The inclusive range from 1 to 31 May matches Q1 and Q2, since the 31st counts, but not Q3 on
    // 1 June. That gives 2 records and a total of 1.5 + 2.25 = 3.75.
    void queryWindowCountsAndSums()
    {
        m_db.exec(u"insert into BorrowInfo (Code, Rcode, State, BorrowDate, ExceedFund) values"
                  " ('Q1', 'R1', '已还', '2024-05-01', 1.5), ('Q2', 'R1', '已还', '2024-05-31', 2.25),"
                  " ('Q3', 'R2', '已还', '2024-06-01', 9)"_s);
        LoanQuery query(*m_context);
        query.show();
        QVERIFY(QTest::qWaitForWindowExposed(&query));
        query.OpenQuery(u"select * from BorrowInfo"_s,
                        SqlCondition().dateRange(u"BorrowDate"_s, QDate(2024, 5, 1), QDate(2024, 5, 31)),
                        u"BorrowDate"_s);
        QCOMPARE(query.findChild<QLabel *>(u"LbQty"_s)->text(), u"共 2 条记录"_s);
        const QStringList footer = query.findChild<FooterBar *>()->texts();
        QVERIFY(footer.contains(u"3.75"_s));
        // Grabbing the window forces a paint with the footer beside the grid.
        QVERIFY(!query.grab().isNull()); // the footer paints beside the grid
        query.OpenQuery(u"select * from BorrowInfo"_s, SqlCondition().equals(u"Code"_s, u"none"_s), u"Id"_s);
        QCOMPARE(query.findChild<QLabel *>(u"LbQty"_s)->text(), u"共 0 条记录"_s);
    }

    // The preset ResultCode "20" acts as the first filter, matching 2001 and 2002 but not 3001.
    // Typing 2002 narrows the list to one row, and Return in the grid chooses it, filling both
    // code and name.
    void lookupNarrowsAndChooses()
    {
        m_db.exec(u"insert into ReaderInfo (Code, Name, Py) values ('2001', '张三', 'zs'), ('2002', '李四', 'ls'),"
                  " ('3001', '王五', 'ww')"_s);
        TFrmFindReader lookup(*m_context);
        lookup.ResultCode = u"20"_s;
        onNextModal([&](QWidget *) {
            QCOMPARE(lookup.grid()->model()->rowCount(), 2);
            lookup.searchBox()->setText(u"200"_s);
            lookup.searchBox()->setText(u"2002"_s);
            QCOMPARE(lookup.grid()->model()->rowCount(), 1);
            QTest::keyClick(lookup.searchBox(), Qt::Key_Return); // into the grid
            QTest::keyClick(lookup.grid()->view(), Qt::Key_Return);
        });
        lookup.exec();
        QCOMPARE(lookup.ResultCode, u"2002"_s);
        QCOMPARE(lookup.ResultName, u"李四"_s);

        // Escape in the search box closes the lookup and leaves ResultCode empty rather than
        // keeping the preset.
        TFrmFindReader cancelled(*m_context);
        cancelled.ResultCode = u"20"_s;
        onNextModal([&](QWidget *) { QTest::keyClick(cancelled.searchBox(), Qt::Key_Escape); });
        cancelled.exec();
        QVERIFY(cancelled.ResultCode.isEmpty());
    }

    // No template file exists at the path yet, so the template's title comes from the caption
    // passed in. The button is found by its text because it is not looked up by object name.
    void designerSavesWhatTheFormShows()
    {
        const QString path = m_folder.filePath(u"report/TypeList.rmf"_s);
        TFrmReportDesigner designer(*m_context, path, u"读者类别"_s, m_list->grid()->shownData());
        designer.show();
        QCOMPARE(designer.currentTemplate().title, u"读者类别"_s); // no template yet: the caption
        const auto buttons = designer.findChildren<QPushButton *>();
        for (QPushButton *b : buttons) {
            if (b->text() == u"按表格重排"_s)
                b->click();
        }
        QCOMPARE(designer.currentTemplate().columns.size(), 3);
        // The saved file must load back with the grid's three shown columns in grid order, and a
        // single confirmation must be shown.
        QVERIFY(designer.Save());
        const auto saved = report::ListTemplate::load(path);
        QVERIFY(saved.has_value());
        QCOMPARE(saved->title, u"读者类别"_s);
        QCOMPARE(saved->columns.size(), 3);
        QCOMPARE(saved->columns.at(1).title, u"借书册数"_s);
        QCOMPARE(m_prompt.texts(), QStringList{u"报表已保存。"_s});
    }

    // Declared last, so the layout change it makes is seen by no later test. Unchecking Code and
    // checking RenewTime leaves three columns, CeQty, LimitDay and RenewTime, in that order.
    void layoutDialogConfirmRebuildsTheGrid()
    {
        onNextModal([](QWidget *modal) {
            auto *dialog = qobject_cast<TFrmSetInterface *>(modal);
            dialog->grid()->item(0, 1)->setCheckState(Qt::Unchecked);
            dialog->grid()->item(3, 1)->setCheckState(Qt::Checked);
            dialog->grid()->setCurrentCell(3, 0); // leaving row 0 writes it
            dialog->findChild<QPushButton *>(u"BtOk"_s)->click();
        });
        // Every menu is searched, and N2 is triggered in whichever menu holds it.
        const auto menus = m_list->findChildren<QMenu *>();
        for (QMenu *menu : menus) {
            if (QAction *action = menu->findChild<QAction *>(u"N2"_s))
                action->trigger();
        }
        QCOMPARE(view()->model()->columnCount(), 3);
        QCOMPARE(title(0), u"借书册数"_s);
        QCOMPARE(title(2), u"续借次数"_s);
    }
};

// Creates the QApplication and runs the private slots in declaration order.
QTEST_MAIN(ListWindowTest)
#include "ListWindowTest.moc"
