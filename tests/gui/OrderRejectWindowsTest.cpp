/*
 * Drives the order list and the discard list through their edit dialogs by keyboard, against a
 * WindowLibrary holding a database, state and prompt. init fixes the business date and seeds two
 * books, one reader and an order A1, so duplicate codes, looked-up names and date stamps have
 * known values. Each test opens a list and registers an onNextModal handler to fill in the edit
 * dialog that BtAdd opens. It then checks the saved rows, the list's current row, and what a
 * second button does to both.
 */
#include "support/ModalSteps.h"
#include "support/WindowLibrary.h"

#include "core/framework/PagedResult.h"
#include "gui/catalogue/OrderCond.h"
#include "gui/catalogue/OrderData.h"
#include "gui/catalogue/OrderDataEdit.h"
#include "gui/catalogue/RejectData.h"
#include "gui/catalogue/RejectDataEdit.h"
#include "gui/controls/DataGrid.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace tarvo;
using namespace tarvo::gui;
using tarvo::test::onNextModal;

class OrderRejectWindowsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::WindowLibrary> m_library;

    QString text(const QString &sql) { return m_library->text(sql); }
    int count(const QString &sql) { return m_library->count(sql); }
    // Types into the box that has the focus (Chinese as an input method gives it, at
    // once), then presses Enter.
    void typeAndEnter(const QString &typed)
    {
        // QVERIFY returns from this helper at once when the focus is not a line edit, so nothing
        // is typed anywhere else.
        auto *box = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(box);
        box->insert(typed);
        QTest::keyClick(box, Qt::Key_Return);
    }
    // Gives an empty name when nothing has the focus, so a comparison fails instead of
    // dereferencing null.
    QString focusName() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }

private slots:
    void initTestCase()
    {
        // Set once for all tests, pointing at the resources folder of the source tree.
        qputenv("TARVO_HOME", QFile::encodeName(QDir(QStringLiteral(TARVO_SOURCE_DIR)).filePath(u"resources"_s)));
    }

    void init()
    {
        m_library = std::make_unique<test::WindowLibrary>();
        // Fixed so the RegDate stamped on a new order can be checked as 2024-05-06.
        m_library->state.BusinessDate = QDate(2024, 5, 6);
        m_library->db.exec(u"insert into BookInfo (Code, Name, Publisher, BookPrice) values"
                           " ('0001', '红楼梦', '人民文学出版社', 45.5), ('0002', '水浒传', '中华书局', 30)"_s);
        m_library->db.exec(u"insert into ReaderInfo (Code, Name) values ('R001', '张三')"_s);
        // Its RegQty equals its BeBuy; the list holds two orders after A2 is added and one after
        // BtClear.
        m_library->db.exec(u"insert into BookShort (Code, Name, RegQty, BeBuy) values ('A1', '旧订单', 2, 2)"_s);
    }
    void cleanup() { m_library.reset(); }

    // An order line by keys: number, title, and the amount as quantity × price;
    // 清除购齐 then removes the delivered line only.
    void anOrderByKeys()
    {
        TFrmBookShortData list(m_library->context);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        onNextModal([&](QWidget *modal) {
            QVERIFY(qobject_cast<TFrmBookShortDataEdit *>(modal));
            QTRY_COMPARE(focusName(), u"EditCode"_s);
            // A1 already exists, so the duplicate message comes up; the focus is then put back on
            // EditCode before the new code is typed.
            typeAndEnter(u"A1"_s); // taken
            QCOMPARE(m_library->prompt.texts(), QStringList{u"该编号已有重码！请重新录入"_s});
            modal->findChild<QLineEdit *>(u"EditCode"_s)->setFocus();
            typeAndEnter(u"A2"_s);
            QCOMPARE(focusName(), u"EditName"_s);
            typeAndEnter(u"围城"_s);
            modal->findChild<QLineEdit *>(u"EditPrice"_s)->setFocus();
            // 12.5 as price and 3 as quantity give 12.5 × 3 = 37.5 in EditSum, which is also the
            // BookSum saved.
            typeAndEnter(u"12.5"_s);
            QCOMPARE(focusName(), u"EditQty"_s);
            typeAndEnter(u"3"_s);
            QCOMPARE(modal->findChild<QLineEdit *>(u"EditSum"_s)->text(), u"37.5"_s);
            // Alt+S saves the order from the dialog.
            QTest::keyClick(modal, Qt::Key_S, Qt::AltModifier);
        });
        list.findChild<QToolButton *>(u"BtAdd"_s)->click();
        QCOMPARE(text(u"select BookSum from BookShort where Code = 'A2'"_s), u"37.5"_s);
        QCOMPARE(text(u"select RegDate from BookShort where Code = 'A2'"_s), u"2024-05-06"_s);
        // After saving, the list's current row is the new order.
        QCOMPARE(list.data()->value(list.grid()->currentRow(), u"Code"_s).toString(), u"A2"_s);

        list.findChild<QToolButton *>(u"BtClear"_s)->click();
        QCOMPARE(count(u"select count(*) from BookShort"_s), 1);
        QCOMPARE(list.data()->count(), 1);
    }

    // A discard by keys: the reader and the copy shown on leaving their boxes, the
    // price as the amount; saved, the copy is 报废; deleted, it is back on the shelf.
    void aDiscardByKeys()
    {
        TFrmBookRejectData list(m_library->context);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        onNextModal([&](QWidget *modal) {
            QVERIFY(qobject_cast<TFrmBookRejectDataEdit *>(modal));
            QTRY_COMPARE(focusName(), u"EditRCode"_s);
            typeAndEnter(u"R001"_s);
            // Leaving EditRCode with Enter fills in the reader's name, here 张三 for R001.
            QCOMPARE(modal->findChild<QLineEdit *>(u"EditRName"_s)->text(), u"张三"_s);
            QCOMPARE(focusName(), u"EditCode"_s);
            typeAndEnter(u"0001"_s);
            QCOMPARE(modal->findChild<QLineEdit *>(u"EditCopyName"_s)->text(), u"红楼梦"_s);
            QCOMPARE(modal->findChild<QLineEdit *>(u"EditCopyPublisher"_s)->text(), u"人民文学出版社"_s);
            // The book's price 45.5 shows with two decimals as 45.50 and is saved as 45.5.
            QCOMPARE(modal->findChild<QLineEdit *>(u"EditFinesum"_s)->text(), u"45.50"_s);
            QCOMPARE(focusName(), u"EditFinesum"_s);
            QTest::keyClick(modal, Qt::Key_S, Qt::AltModifier);
        });
        list.findChild<QToolButton *>(u"BtAdd"_s)->click();
        QCOMPARE(text(u"select IsOut from BookInfo where Code = '0001'"_s), u"报废"_s);
        QCOMPARE(text(u"select Finesum from BookReject where Code = '0001'"_s), u"45.5"_s);
        QCOMPARE(list.data()->value(list.grid()->currentRow(), u"BName"_s).toString(), u"红楼梦"_s);
        // The save shows no message.
        QVERIFY(m_library->prompt.shown.isEmpty());

        // Ok is queued to confirm the delete; afterwards the discard row is gone and IsOut is
        // empty again.
        m_library->prompt.answers = {Prompt::Button::Ok};
        list.findChild<QToolButton *>(u"BtDelete"_s)->click();
        QCOMPARE(count(u"select count(*) from BookReject"_s), 0);
        QCOMPARE(text(u"select IsOut from BookInfo where Code = '0001'"_s), QString());
    }
};

QTEST_MAIN(OrderRejectWindowsTest)
#include "OrderRejectWindowsTest.moc"
