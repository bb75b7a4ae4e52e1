/*
 * Exercises query windows built from QueryDefinition entries, against readers, books and loans
 * inserted anew for each slot, with the business date fixed at 2024-03-20. Start runs the
 * condition dialog modally and returns false when it is cancelled. answer prepares the reply to
 * that dialog before Start or a 查询 click opens it. shown reads what the grid displays, so the
 * checks see filtering, sorting and renumbering as the user would.
 */
#include "gui/controls/DataGrid.h"
#include "gui/controls/DateBox.h"
#include "gui/queries/QueryWindow.h"

#include "core/framework/PagedResult.h"
#include "core/queries/QueryDefinition.h"
#include "support/ModalSteps.h"
#include "support/WindowLibrary.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace tarvo;
using namespace tarvo::gui;

class QueryWindowsTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<test::WindowLibrary> m_library;

    // A column of what the grid shows, top to bottom.
    static QStringList shown(TFrmQuery &window, const QString &field)
    {
        // Fields are matched case-insensitively, and the last match wins. An unknown field leaves
        // column at -1, which ends the row loop at once and returns an empty list.
        const GridData data = window.grid()->shownData();
        int column = -1;
        for (int c = 0; c < data.columns.size(); ++c) {
            if (data.columns.at(c).field.compare(field, Qt::CaseInsensitive) == 0)
                column = c;
        }
        QStringList values;
        for (qsizetype r = 0; column >= 0 && r < data.rows->count(); ++r)
            values << data.rows->value(r, column).toString();
        return values;
    }

    // Answers the next condition dialog: fills boxes by name, then 确定 or 取消.
    static void answer(const QHash<QString, QString> &boxes, bool confirm = true)
    {
        // boxes and confirm are captured by value because the handler runs later, when the dialog
        // opens. A DateBox is tried first, then a line edit, then a combo box. A name found in
        // none of them is skipped without error.
        test::onNextModal([boxes, confirm](QWidget *dialog) {
            for (auto it = boxes.cbegin(); it != boxes.cend(); ++it) {
                if (auto *date = dialog->findChild<DateBox *>(it.key()))
                    date->setDate(QDate::fromString(it.value(), Qt::ISODate));
                else if (auto *line = dialog->findChild<QLineEdit *>(it.key()))
                    line->setText(it.value());
                else if (auto *list = dialog->findChild<QComboBox *>(it.key()))
                    list->setCurrentText(it.value());
            }
            dialog->findChild<QPushButton *>(confirm ? u"BtConfirm"_s : u"BtCancel"_s)->click();
        });
    }

private slots:
    void init()
    {
        m_library = std::make_unique<test::WindowLibrary>();
        m_library->state.BusinessDate = QDate(2024, 3, 20);
        m_library->db.exec(u"insert into ReaderInfo (Code, Name, Department, BookQty) values"
                           " ('R1', '张三', '一年级', 1), ('R2', '李四', '二年级', 3), ('R3', '王五', '二年级', 2)"_s);
        m_library->db.exec(u"insert into BookInfo (Code, Name) values ('B1', '红楼梦'), ('B2', '水浒传'),"
                           " ('B3', '西游记')"_s);
        // B1 was due 03-19 and is still out, so it is overdue on the business date. B2 is due on
        // the business date itself. B3 is reserved by R2 and lent to R3. B2's loan to R3 is
        // returned and lies before March.
        m_library->db.exec(u"insert into BorrowInfo (Code, Rcode, State, BorrowDate, ReturnDate) values"
                           " ('B1', 'R1', '未还', '2024-03-01', '2024-03-19'),"
                           " ('B2', 'R2', '未还', '2024-03-05', '2024-03-20'),"
                           " ('B3', 'R2', '预约', '2024-03-06', null),"
                           " ('B3', 'R3', '未还', '2024-03-02', '2024-04-01'),"
                           " ('B2', 'R3', '已还', '2024-02-02', '2024-02-20')"_s);
    }
    void cleanup() { m_library.reset(); }

    // The loans of the period asked; 有预约 narrows them at once; a cancelled 查询
    // keeps the rows, their condition and the check box's work on them.
    void loansWithReservedItems()
    {
        TFrmQuery window(m_library->context, *QueryDefinition::find(u"TFrmQryBorrow"_s));
        // Tab walks the dialog down the form.
        QStringList walked;
        // The first Start only records the Tab order over five steps and then cancels, so Start
        // returns false and nothing is listed.
        test::onNextModal([&walked](QWidget *dialog) {
            for (int i = 0; i < 5 && dialog->focusWidget(); ++i) {
                walked << dialog->focusWidget()->objectName();
                QTest::keyClick(dialog->focusWidget(), Qt::Key_Tab);
            }
            dialog->findChild<QPushButton *>(u"BtCancel"_s)->click();
        });
        QVERIFY(!window.Start());
        QCOMPARE(walked, (QStringList{u"EditRcode"_s, u"EditBcode"_s, u"DateFrom"_s, u"DateTo"_s, u"CmbDepartment"_s}));
        // Only the start date is given, so the end defaults to the business date. The four March
        // loans are listed by borrow date: B1 03-01, B3 03-02, B2 03-05, B3 03-06.
        answer({{u"DateFrom"_s, u"2024-03-01"_s}});
        QVERIFY(window.Start());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.objectName(), u"FrmQryBorrow"_s);
        QCOMPARE(window.windowTitle(), u"借书查询"_s);
        QCOMPARE(shown(window, u"Code"_s), (QStringList{u"B1"_s, u"B3"_s, u"B2"_s, u"B3"_s}));
        QCOMPARE(window.findChild<QLabel *>(u"LbQty"_s)->text(), u"共 4 条记录"_s);
        QCOMPARE(window.findChild<QLabel *>(u"LbCaption"_s)->text(), u"借书日期: 从2024-03-01 到 2024-03-20"_s);

        // The check box keeps both loans of B3, the one book with a 预约 row.
        window.findChild<QCheckBox *>(u"ChkDest"_s)->setChecked(true);
        QCOMPARE(shown(window, u"Code"_s), (QStringList{u"B3"_s, u"B3"_s}));

        // The cancelled condition dialog leaves rows, caption and filter as they were. Unchecking
        // then brings back all four loans.
        answer({}, false);
        window.findChild<QToolButton *>(u"BtFind"_s)->click();
        QCOMPARE(shown(window, u"Code"_s), (QStringList{u"B3"_s, u"B3"_s}));
        window.findChild<QCheckBox *>(u"ChkDest"_s)->setChecked(false);
        QCOMPARE(shown(window, u"Code"_s).size(), 4);
        QCOMPARE(window.findChild<QLabel *>(u"LbCaption"_s)->text(), u"借书日期: 从2024-03-01 到 2024-03-20"_s);
    }

    // Cancelled from the menu, a query opens nothing.
    void cancelledFromTheMenuOpensNothing()
    {
        TFrmQuery window(m_library->context, *QueryDefinition::find(u"TFrmQryLent"_s));
        answer({}, false);
        QVERIFY(!window.Start());
    }

    // The overdue list opens on the business date; 今日到期 and a new date list again,
    // a department takes effect with them.
    void overdueListByDateAndDepartment()
    {
        TFrmQuery window(m_library->context, *QueryDefinition::find(u"TFrmQryBorrowList"_s));
        QVERIFY(window.Start());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // On 03-20 only B1 is past due. Rbt2 lists B2, which is due that very day.
        QCOMPARE(shown(window, u"Code"_s), QStringList{u"B1"_s});
        QCOMPARE(window.findChild<QLabel *>(u"LbCaption"_s)->text(), u"日期: 2024-03-20"_s);
        window.findChild<QRadioButton *>(u"Rbt2"_s)->setChecked(true);
        QCOMPARE(shown(window, u"Code"_s), QStringList{u"B2"_s});
        window.findChild<QComboBox *>(u"CmbDepartment"_s)->setCurrentText(u"一年级"_s);
        // The department takes effect only when Rbt1 lists again. B1's reader R1 is in 一年级.
        window.findChild<QRadioButton *>(u"Rbt1"_s)->setChecked(true);
        QCOMPARE(shown(window, u"Code"_s), QStringList{u"B1"_s});
        auto *date = window.findChild<DateBox *>(u"DTPDate"_s);
        date->setDate(QDate(2024, 4, 5));
        // The signal is emitted by hand, as the end of typing would emit it. On 04-05 B3 of R3 is
        // also overdue, but R3 is in 二年级, so B1 stays alone.
        emit date->editingFinished();
        QCOMPARE(shown(window, u"Code"_s), QStringList{u"B1"_s});
        QCOMPARE(window.findChild<QLabel *>(u"LbCaption"_s)->text(), u"日期: 2024-04-05"_s);
    }

    // A ranking numbers its rows; a title click sorts them and numbers them again;
    // the number boxes take whole numbers only.
    void rankingRenumbersAfterASort()
    {
        TFrmQuery window(m_library->context, *QueryDefinition::find(u"TFrmQryBorrowOrder"_s));
        QString typed;
        test::onNextModal([&typed](QWidget *dialog) {
            auto *loans = dialog->findChild<QLineEdit *>(u"EditQty1"_s);
            loans->clear();
            // The box drops the dot and the letter, so "1.5x" becomes "15". setText then gives it
            // a clean 1 before confirming.
            QTest::keyClicks(loans, u"1.5x"_s);
            typed = loans->text();
            loans->setText(u"1"_s);
            dialog->findChild<DateBox *>(u"DateFrom"_s)->setDate(QDate(2024, 3, 1));
            dialog->findChild<QPushButton *>(u"BtConfirm"_s)->click();
        });
        QVERIFY(window.Start());
        QCOMPARE(typed, u"15"_s);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.findChild<QLabel *>(u"LbCaption1"_s)->text(), u"借阅本数>=1 逾期本数>=0"_s);
        // By the items held now: 李四 3, 王五 2, 张三 1.
        QCOMPARE(shown(window, u"code"_s), (QStringList{u"R2"_s, u"R3"_s, u"R1"_s}));
        QCOMPARE(shown(window, u"OrderId"_s), (QStringList{u"1"_s, u"2"_s, u"3"_s}));

        // The Name column is found by exact field name among the columns the grid shows.
        const QList<GridColumn> columns = window.grid()->shownColumns();
        int name = -1;
        for (int c = 0; c < columns.size(); ++c) {
            if (columns.at(c).field == u"Name")
                name = c;
        }
        QVERIFY(name >= 0);
        // In this data the name order matches the holding order, so the codes stay R2, R3, R1. The
        // check is that OrderId is renumbered from 1 after the sort.
        emit window.grid()->titleClicked(name);
        QCOMPARE(shown(window, u"Name"_s), (QStringList{u"李四"_s, u"王五"_s, u"张三"_s}));
        QCOMPARE(shown(window, u"OrderId"_s), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
        QCOMPARE(shown(window, u"code"_s), (QStringList{u"R2"_s, u"R3"_s, u"R1"_s}));
    }
};

QTEST_MAIN(QueryWindowsTest)
#include "QueryWindowsTest.moc"
