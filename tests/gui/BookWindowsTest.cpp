/*
 * Drives the catalogue windows through Qt Test: the book list, its editor, the pre-catalogue list,
 * the search dialog, the lookups, the server list and online copy cataloguing. Each test works
 * against a WindowLibrary that init builds fresh for every test function and cleanup destroys. A
 * test opens a real window and works it by focus changes, key clicks and button clicks, then
 * checks both the widgets and the database rows through the text and count helpers. A modal dialog
 * is answered by a handler registered with onNextModal before the click that opens it.
 * Confirmations are answered ahead of time by queuing buttons on m_library->prompt, whose shown
 * texts are compared afterwards.
 */
#include "support/LocalZServer.h"
#include "support/ModalSteps.h"
#include "support/WindowLibrary.h"

#include "core/catalogue/CatalogueServers.h"
#include "core/framework/EditRecord.h"
#include "gui/catalogue/BookCond.h"
#include "gui/catalogue/BookData.h"
#include "gui/catalogue/BookDataEdit.h"
#include "gui/catalogue/BookMemo.h"
#include "gui/catalogue/BookPreData.h"
#include "gui/catalogue/CatalogueServerSet.h"
#include "gui/catalogue/FindPublish.h"
#include "gui/catalogue/OnlineCatalogue.h"
#include "gui/catalogue/SortSet.h"
#include "gui/controls/DataGrid.h"
#include "gui/framework/FindBookSet.h"
#include "gui/framework/FindSupplier.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <tuple>

using namespace Qt::StringLiterals;
using namespace tarvo;
using namespace tarvo::gui;
using tarvo::test::onNextModal;

// Test class run by QTEST_MAIN; each private slot other than initTestCase, init and cleanup is one
// test function, bracketed by init and cleanup.
class BookWindowsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::WindowLibrary> m_library;

    // Returns the value of an SQL query as a string, so rows written by the windows can be checked
    // directly.
    QString text(const QString &sql) { return m_library->text(sql); }
    // Returns an SQL query's value as an int. It is also used to fetch a single Id that sets an
    // editor's RecordId.
    int count(const QString &sql) { return m_library->count(sql); }
    // Reads the Code field of the row the list's grid has current. This tells which record a list
    // moved to after an add or a search.
    QString currentCode(TMDIBaseData &list)
    {
        // The row index comes from the grid, while the value comes from the list's data model, so
        // the two must stay in step.
        return list.data()->value(list.grid()->currentRow(), u"Code"_s).toString();
    }

private slots:
    // Runs once before all test functions.
    void initTestCase()
    {
        // Points TARVO_HOME at the source tree's resources directory. Tests that need their own
        // home swap it for a temporary directory and restore this value with a scope guard.
        qputenv("TARVO_HOME", QFile::encodeName(QDir(QStringLiteral(TARVO_SOURCE_DIR)).filePath(u"resources"_s)));
    }

    // Runs before every test function, so each test starts from the same three catalogue rows and
    // none sees another's writes.
    void init()
    {
        m_library = std::make_unique<test::WindowLibrary>();
        // The business date is what a newly added copy gets as its RegDate, as
        // addingACopyNumbersItWithinItsClass checks.
        m_library->state.BusinessDate = QDate(2024, 5, 6);
        m_library->state.sysParams.InDay = 30;
        // Three books in classes K2, K1 and O17, one copy each. Their prices sum to 20.5 + 30 +
        // 12.25 = 62.75, and the next copy numbers in K2 start from 2 because K2/1 is taken.
        m_library->db.exec(u"insert into BookInfo (Code, Name, SortCode, SortNum, Scode, BookPrice, Py) values "
                           "('0001', '中国历史', 'K2', '1', 'K2/1', 20.5, 'zgls'), "
                           "('0002', '世界历史', 'K1', '1', 'K1/1', 30, 'sjls'), "
                           "('0003', '数学分析', 'O17', '3', 'O17/3', 12.25, 'sxfx')"_s);
    }

    // Destroying the library after each test drops its database and state before init builds the
    // next one.
    void cleanup() { m_library.reset(); }

    // Checks the list's quick search boxes and the quantity and price totals they update.
    void quickSearchAndTotals()
    {
        TFrmBookData list(m_library->context);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        auto *qty = list.findChild<QLineEdit *>(u"EditQty"_s);
        auto *sum = list.findChild<QLineEdit *>(u"EditSum"_s);
        auto *code = list.findChild<QLineEdit *>(u"Editcode"_s);
        auto *sort = list.findChild<QLineEdit *>(u"EditSort"_s);
        // With no search, all three rows are listed, and the sum shows 62.75 from the prices
        // inserted in init. The sum is polled with QTRY_COMPARE rather than read at once.
        QCOMPARE(qty->text(), u"3"_s);
        QTRY_COMPARE(sum->text(), u"62.75"_s);

        code->setFocus();
        code->setText(u"ls"_s); // not the start of an initials code
        QTest::keyClick(code, Qt::Key_Return);
        // No Py value starts with "ls", so nothing is listed. This shows the initials search
        // matches from the start of the code, not anywhere in it.
        QCOMPARE(qty->text(), u"0"_s);
        code->setText(u"sjls"_s);
        QTest::keyClick(code, Qt::Key_Return);
        // Only 0002 has Py "sjls", so one row is listed and the sum is its price, 30.
        QCOMPARE(qty->text(), u"1"_s);
        QTRY_COMPARE(sum->text(), u"30"_s);

        // The class box empties the other box and searches alone.
        sort->setFocus();
        // Moving focus into the class box is what clears the initials box.
        QVERIFY(code->text().isEmpty());
        sort->setText(u"K"_s);
        QTest::keyClick(sort, Qt::Key_Return);
        // "K" matches the start of K2 and K1 but not O17, so two rows are listed.
        QCOMPARE(qty->text(), u"2"_s);
        code->setFocus();
        // Focus back in the initials box clears the class box in turn, so only one box ever holds
        // a search.
        QVERIFY(sort->text().isEmpty());
    }

    // Adds a copy through the editor opened by BtAdd, checks the duplicate-code refusal and the
    // numbering within a class.
    void addingACopyNumbersItWithinItsClass()
    {
        TFrmBookData list(m_library->context);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // The handler must be registered before the BtAdd click, because the editor opens modally
        // from that click.
        onNextModal([&](QWidget *modal) {
            auto *editor = qobject_cast<TFrmBookDataEdit *>(modal);
            QVERIFY(editor);
            auto *code = editor->findChild<QLineEdit *>(u"EditCode"_s);
            auto *sort = editor->findChild<QLineEdit *>(u"EditSort"_s);
            QTRY_VERIFY(code->hasFocus());
            code->setText(u"0002"_s); // taken
            sort->setFocus();
            // Leaving the code box with a code already in BookInfo raises one prompt and empties
            // the box.
            QTRY_COMPARE(m_library->prompt.texts(), QStringList{u"该图书已有重码！请重新录入"_s});
            QVERIFY(code->text().isEmpty());
            code->setFocus();
            code->setText(u"0004"_s);
            sort->setFocus();
            sort->setText(u"K2"_s);
            editor->findChild<QLineEdit *>(u"EditName"_s)->setFocus();
            // K2 already holds K2/1 from init, so the next number in the class is 2 and the
            // combined code is K2/2. Both appear once focus leaves the class box.
            QCOMPARE(editor->findChild<QLineEdit *>(u"EditSortNum"_s)->text(), u"2"_s);
            QCOMPARE(editor->findChild<QLineEdit *>(u"EditScode"_s)->text(), u"K2/2"_s);
            editor->findChild<QLineEdit *>(u"EditName"_s)->setText(u"实变函数"_s);
            editor->findChild<QPushButton *>(u"BtSaveExit"_s)->click();
        });
        list.findChild<QToolButton *>(u"BtAdd"_s)->click();
        // The saved row keeps the combined class code, the business date from init as RegDate, and
        // the initials derived from the title.
        QCOMPARE(text(u"select Scode from BookInfo where Code = '0004'"_s), u"K2/2"_s);
        QCOMPARE(text(u"select RegDate from BookInfo where Code = '0004'"_s), u"2024-05-06"_s);
        QCOMPARE(text(u"select Py from BookInfo where Code = '0004'"_s), u"sbhs"_s);
        // After the save the list has moved to the new row and its quantity has gone from 3 to 4.
        QCOMPARE(currentCode(list), u"0004"_s);
        QCOMPARE(list.findChild<QLineEdit *>(u"EditQty"_s)->text(), u"4"_s);
    }

    // After a class the cursor goes on to the title; a copy saved while the cursor is
    // still in the class box (Alt+A) is numbered all the same, with no false refusal.
    void theClassBoxHandsTheCursorOnAndASaveByKeyNumbersTheCopy()
    {
        // Opens the editor directly and without an EditMode set, so it starts on a new copy.
        TFrmBookDataEdit editor(m_library->context);
        editor.show();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        auto *code = editor.findChild<QLineEdit *>(u"EditCode"_s);
        auto *sort = editor.findChild<QLineEdit *>(u"EditSort"_s);
        auto *name = editor.findChild<QLineEdit *>(u"EditName"_s);
        QTRY_VERIFY(code->hasFocus());
        code->setText(u"0005"_s);
        sort->setFocus();
        sort->setText(u"K2"_s);
        QTest::keyClick(sort, Qt::Key_Return);
        // Return in the class box moves the cursor to the title and fills the copy number: K2/1
        // exists, so K2/2.
        QTRY_VERIFY(name->hasFocus());
        QCOMPARE(editor.findChild<QLineEdit *>(u"EditScode"_s)->text(), u"K2/2"_s);
        name->setText(u"近代史"_s);
        auto *saveAdd = editor.findChild<QPushButton *>(u"BtSaveAdd"_s);
        saveAdd->click(); // as Alt+A does: the cursor stays where it is
        // A save made while the class is already numbered raises no prompt at all.
        QCOMPARE(m_library->prompt.texts(), QStringList());
        QCOMPARE(text(u"select Scode from BookInfo where Code = '0005'"_s), u"K2/2"_s);
        // After saving and adding, the cursor returns to the code box for the next copy.
        QTRY_VERIFY(code->hasFocus());

        code->setText(u"0006"_s);
        name->setFocus();
        name->setText(u"现代史"_s);
        sort->setFocus();
        // The class is typed last and focus stays in the class box, so numbering has not yet been
        // triggered by leaving it. The save still writes K2/3 because 0005 now holds K2/2.
        sort->setText(u"K2"_s);
        saveAdd->click();
        QCOMPARE(text(u"select Scode from BookInfo where Code = '0006'"_s), u"K2/3"_s);
        QTRY_VERIFY(code->hasFocus());
        QVERIFY(m_library->prompt.shown.isEmpty());

        // A class that does not exist, and is not added when offered, takes the stale
        // numbering with it.
        code->setText(u"0007"_s);
        sort->setFocus();
        sort->setText(u"K2"_s);
        name->setFocus();
        // With 0005 and 0006 saved in K2, the next copy number is 4.
        QCOMPARE(editor.findChild<QLineEdit *>(u"EditSortNum"_s)->text(), u"4"_s);
        sort->setFocus();
        sort->setText(u"X99"_s);
        // One "No" is queued for the offer to add the unknown class. The second prompt, a plain
        // notice, follows it.
        m_library->prompt.answers = {Prompt::Button::No};
        QTest::keyClick(sort, Qt::Key_Return);
        QCOMPARE(m_library->prompt.texts(), (QStringList{u"无此分类号！是否将X99加入X9之下？"_s, u"无此分类号!"_s}));
        QVERIFY(sort->hasFocus());
        // After the refusal the number 4 computed for K2 is cleared with the combined code, so it
        // cannot be saved against X99.
        QVERIFY(editor.findChild<QLineEdit *>(u"EditSortNum"_s)->text().isEmpty());
        QVERIFY(editor.findChild<QLineEdit *>(u"EditScode"_s)->text().isEmpty());

        // Added when offered: the copy is numbered in its new class at once.
        m_library->prompt.shown.clear();
        // No answer is queued this time, and the assertions below show the class being added under
        // the parent named in the prompt.
        sort->setText(u"K242.4"_s);
        QTest::keyClick(sort, Qt::Key_Return);
        QCOMPARE(m_library->prompt.texts(), QStringList{u"无此分类号！是否将K242.4加入K2之下？"_s});
        // A class just created has no copies yet, so its first copy is number 1.
        QCOMPARE(editor.findChild<QLineEdit *>(u"EditScode"_s)->text(), u"K242.4/1"_s);
        // Exactly one Type row for K242.4 exists, and its ParentKey is the sKey of K2.
        QCOMPARE(count(u"select count(*) from Type where SortCode = 'K242.4' and ParentKey ="
                       " (select sKey from Type where SortCode = 'K2')"_s),
                 1);
    }

    // An old copy edited without touching its empty 登记日期 does not become a new book.
    void anEmptyDateStaysEmptyWhenAnOldCopyIsSaved()
    {
        // Opens row 0001 for editing; init inserted it with no RegDate.
        TFrmBookDataEdit editor(m_library->context);
        // EditMode 2 together with RecordId loads an existing row instead of starting a new one.
        editor.EditMode = 2;
        // count returns the query's single value as an int, which here is the row's Id.
        editor.RecordId = m_library->count(u"select Id from BookInfo where Code = '0001'"_s);
        editor.show();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        QCOMPARE(editor.findChild<QLineEdit *>(u"EditName"_s)->text(), u"中国历史"_s);
        editor.findChild<QPushButton *>(u"BtSaveExit"_s)->click();
        // Saving unchanged closes the editor as accepted and raises no prompt.
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        // The row still has a null RegDate instead of being given the business date.
        QCOMPARE(m_library->count(u"select count(*) from BookInfo where Code = '0001' and RegDate is null"_s), 1);
        QVERIFY(m_library->prompt.shown.isEmpty());
    }

    // A copy deleted at another desk while its editor was being opened: the editor says
    // so and closes, and nothing is added in its place.
    void anEditorOfAVanishedCopyClosesWithoutAdding()
    {
        // Opens the editor on an Id that no row in BookInfo has.
        TFrmBookDataEdit editor(m_library->context);
        editor.EditMode = 2;
        editor.RecordId = 99999;
        editor.show();
        // The editor hides itself after showing the record-gone message, so its visibility is
        // polled.
        QTRY_VERIFY(!editor.isVisible());
        QCOMPARE(m_library->prompt.texts(), QStringList{EditRecord::kRecordGone});
        // Still three rows, the ones from init: nothing was inserted in place of the missing
        // record.
        QCOMPARE(m_library->count(u"select count(*) from BookInfo"_s), 3);
    }

    // Tab walks the boxes in the order of the form; each box holds no more than its
    // column, the prices take four decimals, and what is typed is what is saved.
    void theEditorsBoxesWalkInFormOrderAndKeepToTheirColumns()
    {
        // Edits 0001 so the boxes start filled; a prompt during the Tab walk would show in
        // prompt.shown.
        TFrmBookDataEdit editor(m_library->context);
        editor.EditMode = 2;
        editor.RecordId = count(u"select Id from BookInfo where Code = '0001'"_s);
        editor.show();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        auto *code = editor.findChild<QLineEdit *>(u"EditCode"_s);
        QTRY_VERIFY(code->hasFocus());
        // The expected focus order, from the code box through the memos to the three buttons.
        const QStringList form{
            u"EditCode"_s,       u"EditCodeSet"_s,  u"EditIsbn"_s,    u"EditSort"_s,      u"EditSortNum"_s,
            u"EditScode"_s,      u"EditName"_s,     u"EditYName"_s,   u"EditPublisher"_s, u"EditWriter"_s,
            u"EditTranslator"_s, u"CmbPosi"_s,      u"CmbLang"_s,     u"CmbPrint"_s,      u"CmbSize"_s,
            u"CmbGrade"_s,       u"CmbAttach"_s,    u"EditPubDate"_s, u"EditRegDate"_s,   u"EditPrice"_s,
            u"EditAvePrice"_s,   u"EditPage"_s,     u"EditPubNum"_s,  u"CmbLimit"_s,      u"EditSupplier"_s,
            u"MemoRemarks"_s,    u"MemoRemarks1"_s, u"BtSaveAdd"_s,   u"BtSaveExit"_s,    u"BtCancelExit"_s};
        // Starts from the box holding focus on open, then presses Tab once for each remaining
        // name, recording where focus lands each time.
        QStringList walked{QApplication::focusWidget()->objectName()};
        while (walked.size() < form.size()) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walked << QApplication::focusWidget()->objectName();
        }
        // Comparing whole lists shows both the order and that no box was skipped or visited twice.
        QCOMPARE(walked, form);
        QVERIFY(m_library->prompt.shown.isEmpty());

        // Each box's maxLength limits what can be typed, so nothing longer than the column reaches
        // the save.
        QCOMPARE(code->maxLength(), 30);
        QCOMPARE(editor.findChild<QLineEdit *>(u"EditCodeSet"_s)->maxLength(), 20);
        QCOMPARE(editor.findChild<QLineEdit *>(u"EditName"_s)->maxLength(), 100);
        // For the combo boxes the limit is on their editable line edit.
        QCOMPARE(editor.findChild<QComboBox *>(u"CmbPosi"_s)->lineEdit()->maxLength(), 30);
        QCOMPARE(editor.findChild<QComboBox *>(u"CmbLang"_s)->lineEdit()->maxLength(), 20);
        auto *price = editor.findChild<QLineEdit *>(u"EditPrice"_s);
        QVERIFY(price->alignment() & Qt::AlignRight);
        price->setFocus();
        price->clear();
        // keyClicks types character by character, so the price box's input rules apply to each
        // key.
        QTest::keyClicks(price, u"1,000"_s);
        QCOMPARE(price->text(), u"1000"_s); // a group separator is never part of a price
        price->clear();
        QTest::keyClicks(price, u"12.34567"_s);
        // A fifth decimal is refused as it is typed, so 12.34567 keeps only 12.3456.
        QCOMPARE(price->text(), u"12.3456"_s);
        auto *cost = editor.findChild<QLineEdit *>(u"EditAvePrice"_s);
        cost->setFocus();
        QTest::keyClicks(cost, u"x9.5"_s);
        // The leading "x" is refused, leaving the digits and point that follow.
        QCOMPARE(cost->text(), u"9.5"_s);
        editor.findChild<QComboBox *>(u"CmbGrade"_s)->setCurrentText(u"珍本"_s);
        editor.findChild<QPlainTextEdit *>(u"MemoRemarks1"_s)->setPlainText(u"摘要一行"_s);
        editor.findChild<QPushButton *>(u"BtSaveExit"_s)->click();
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        // The saved values equal what the boxes showed, with no rounding beyond the four decimals.
        QCOMPARE(text(u"select BookPrice from BookInfo where Code = '0001'"_s), u"12.3456"_s);
        QCOMPARE(text(u"select AvePrice from BookInfo where Code = '0001'"_s), u"9.5"_s);
        QCOMPARE(text(u"select Grade from BookInfo where Code = '0001'"_s), u"珍本"_s);
        QCOMPARE(text(u"select Remarks1 from BookInfo where Code = '0001'"_s), u"摘要一行"_s);
    }

    // The class, publisher and supplier lookups each open on their button and on F5 in
    // their box; what is chosen is the box's and the record's, and the cursor is back.
    void theEditorsLookupsOpenOnTheirButtonsAndOnF5()
    {
        // Edits 0001 so the class, publisher and supplier boxes start with its values, which must
        // survive a lookup that is cancelled.
        TFrmBookDataEdit editor(m_library->context);
        editor.EditMode = 2;
        editor.RecordId = count(u"select Id from BookInfo where Code = '0001'"_s);
        editor.show();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        QTRY_VERIFY(editor.findChild<QLineEdit *>(u"EditCode"_s)->hasFocus());
        // Each entry names a box, its lookup button and the class name of the dialog that both
        // should open.
        const QList<std::tuple<QString, QString, QString>> lookups{
            {u"EditSort"_s, u"BtSort"_s, QString::fromLatin1(TFrmSortSet::staticMetaObject.className())},
            {u"EditPublisher"_s, u"BtPublisher"_s, QString::fromLatin1(TFrmFindPublish::staticMetaObject.className())},
            {u"EditSupplier"_s, u"BtSupplier"_s, QString::fromLatin1(TFrmFindSupplier::staticMetaObject.className())}};
        for (const auto &[boxName, buttonName, lookup] : lookups) {
            auto *box = editor.findChild<QLineEdit *>(boxName);
            const QString before = box->text();
            // Each lookup is opened twice: first by F5 in its box, then by its button.
            for (const bool byKey : {true, false}) {
                QString opened;
                // The handler records which dialog opened and rejects it, so nothing is chosen.
                onNextModal([&opened](QWidget *modal) {
                    opened = QString::fromLatin1(modal->metaObject()->className());
                    static_cast<QDialog *>(modal)->reject();
                });
                box->setFocus();
                if (byKey)
                    QTest::keyClick(box, Qt::Key_F5);
                else
                    editor.findChild<QToolButton *>(buttonName)->click();
                QCOMPARE(opened, lookup);
                // Back in the box (offscreen, no window is activated again after a
                // modal one: the editor's own focus is what can be seen).
                QCOMPARE(editor.focusWidget(), box);
                QCOMPARE(box->text(), before); // nothing chosen
            }
        }

        // Second part: a supplier is really chosen, through F5 and the lookup's confirm button.
        auto *supplier = editor.findChild<QLineEdit *>(u"EditSupplier"_s);
        QString chosen;
        onNextModal([&chosen](QWidget *modal) {
            auto *lookup = qobject_cast<TFrmFindSupplier *>(modal);
            QVERIFY(lookup);
            // Row 1 is made current and its Code is read before confirming, so the test knows what
            // the editor should receive.
            lookup->grid()->setCurrentRow(1);
            chosen = lookup->grid()->model()->fieldValue(1, u"Code"_s).toString();
            lookup->findChild<QPushButton *>(u"BtConfirm"_s)->click();
        });
        QTest::keyClick(supplier, Qt::Key_F5);
        QVERIFY(!chosen.isEmpty());
        QCOMPARE(supplier->text(), chosen);
        // The choice reaches both the box and the editor's record field Supplier.
        QCOMPARE(editor.AdoqEdit().text(u"Supplier"_s), chosen);
        QCOMPARE(editor.focusWidget(), supplier);
        QVERIFY(m_library->prompt.shown.isEmpty());
        editor.reject();
    }

    // A double click on a memo opens it larger under its own caption; 确定 brings the
    // text back into the form.
    void aDoubleClickOpensAMemoLarger()
    {
        // A new copy's editor; each memo is filled with a known text before its larger view opens.
        TFrmBookDataEdit editor(m_library->context);
        editor.show();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        // Each memo is paired with the caption its larger view must show.
        const QList<std::pair<QString, QString>> memos{{u"MemoRemarks"_s, u"图书简介"_s},
                                                       {u"MemoRemarks1"_s, u"图书摘要"_s}};
        for (const auto &[name, caption] : memos) {
            auto *memo = editor.findChild<QPlainTextEdit *>(name);
            memo->setPlainText(u"旧"_s);
            QString shown;
            QString title;
            // The handler records the larger view's caption and starting text, replaces the text
            // and accepts.
            onNextModal([&](QWidget *modal) {
                auto *larger = qobject_cast<TFrmBookMemo *>(modal);
                QVERIFY(larger);
                title = larger->windowTitle();
                auto *text = larger->findChild<QPlainTextEdit *>(u"Memo1"_s);
                shown = text->toPlainText();
                text->setPlainText(caption + u"的正文"_s);
                larger->accept();
            });
            // The double click goes to the viewport because a QPlainTextEdit receives mouse events
            // there.
            QTest::mouseDClick(memo->viewport(), Qt::LeftButton);
            QCOMPARE(title, caption);
            // The larger view opened with the memo's own text, "旧" as set above.
            QCOMPARE(shown, u"旧"_s);
            // Accepting copied the replaced text back into the memo on the form.
            QCOMPARE(memo->toPlainText(), caption + u"的正文"_s);
        }
        editor.reject();
    }

    // Return in the ISBN box with copy cataloguing on offers the pre-catalogue rows sharing that
    // ISBN. With it off, the ISBN's prefix fills the publisher.
    void isbnStepFindsThePublisherAndCopiesTheChosenDescription()
    {
        // Two pre-catalogue descriptions share one ISBN, so a chooser must appear instead of a
        // direct copy.
        m_library->db.exec(
            u"insert into BookInfoPre (Name, SortCode, BookIsbn, Writer) values "
            "('围城', 'I24', '9787020000001', '钱钟书'), ('围城(插图本)', 'I24', '9787020000001', '钱锺书')"_s);
        TFrmBookDataEdit editor(m_library->context);
        editor.show();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        auto *isbn = editor.findChild<QLineEdit *>(u"EditIsbn"_s);
        editor.findChild<QLineEdit *>(u"EditCode"_s)->setText(u"0100"_s);
        isbn->setFocus();
        // The ISBN is typed with hyphens and still matches 9787020000001 stored without them.
        isbn->setText(u"978-7-02-000000-1"_s);
        onNextModal([](QWidget *modal) {
            auto *chooser = qobject_cast<TFrmFindBookSet *>(modal);
            QVERIFY(chooser);
            QCOMPARE(chooser->windowTitle(), u"图书套录"_s);
            QCOMPARE(chooser->grid()->model()->rowCount(), 2);
            // Row 1 is chosen with Return on the grid's view, just as a keyboard user would do it.
            chooser->grid()->setCurrentRow(1);
            QTest::keyClick(chooser->grid()->view(), Qt::Key_Return);
        });
        QTest::keyClick(isbn, Qt::Key_Return);
        // The title and writer come from row 1, the illustrated edition, while the code typed
        // beforehand is kept.
        QCOMPARE(editor.findChild<QLineEdit *>(u"EditName"_s)->text(), u"围城(插图本)"_s);
        QCOMPARE(editor.findChild<QLineEdit *>(u"EditWriter"_s)->text(), u"钱锺书"_s);
        QCOMPARE(editor.findChild<QLineEdit *>(u"EditCode"_s)->text(), u"0100"_s);
        // The description copied brings its own publisher, empty here; without
        // copy cataloguing the ISBN's prefix names it.
        QVERIFY(editor.findChild<QLineEdit *>(u"EditPublisher"_s)->text().isEmpty());
        // Unchecking ChkSet turns copy cataloguing off, so the next Return only looks up the
        // publisher.
        editor.findChild<QCheckBox *>(u"ChkSet"_s)->setChecked(false);
        isbn->setFocus();
        QTest::keyClick(isbn, Qt::Key_Return);
        QCOMPARE(editor.findChild<QLineEdit *>(u"EditPublisher"_s)->text(), u"人民文学出版社"_s);
        // This second step fills the publisher without overwriting the title copied earlier.
        QCOMPARE(editor.findChild<QLineEdit *>(u"EditName"_s)->text(), u"围城(插图本)"_s);
        editor.reject();
    }

    // 联机套录 from the ISBN box, by keys, over YAZ's test server; a server that
    // refuses leaves the record as it was and says so.
    void onlineCopyCataloguingFillsTheEditorFromTheServer()
    {
        // The test is skipped, not failed, where the local Z39.50 test server cannot be started.
        if (!test::LocalZServer::available())
            QSKIP("yaz-ztest is not installed (Debian package yaz)");
        test::LocalZServer server;
        QVERIFY2(server.start(), qPrintable(server.error()));
        // The server list is read from TARVO_HOME, so it is pointed at a temporary directory and
        // restored by the scope guard even when a check fails.
        QTemporaryDir home; // the server list is kept beside the program
        const QByteArray resources = qgetenv("TARVO_HOME");
        qputenv("TARVO_HOME", QFile::encodeName(home.path()));
        const auto restore = qScopeGuard([&] { qputenv("TARVO_HOME", resources); });
        CatalogueServer local;
        local.name = u"本机"_s;
        local.host = u"127.0.0.1"_s;
        local.port = server.port();
        local.database = u"Default"_s;
        local.syntax = CatalogueServer::Syntax::Marc21;
        // A copy of the working server, differing only in name and a port nothing listens on.
        CatalogueServer refusing = local;
        refusing.name = u"不通"_s;
        refusing.port = test::closedPort();
        // An empty error string means the list was saved; at first it holds only the refusing
        // server.
        QCOMPARE(CatalogueServers::save(home.path(), {refusing}), QString());

        TFrmBookDataEdit editor(m_library->context);
        editor.show();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        auto *isbn = editor.findChild<QLineEdit *>(u"EditIsbn"_s);
        auto *name = editor.findChild<QLineEdit *>(u"EditName"_s);
        editor.findChild<QLineEdit *>(u"EditCode"_s)->setText(u"0100"_s);
        isbn->setText(u"978-7-02-000220-7"_s);
        name->setText(u"待查"_s);

        // A search against the refusing server alone shows one prompt naming it; Escape then
        // closes the dialog.
        onNextModal([&](QWidget *modal) {
            auto *online = qobject_cast<TFrmOnlineCatalogue *>(modal);
            QVERIFY(online);
            QTest::keyClick(online->findChild<QLineEdit *>(u"EditText"_s), Qt::Key_Return);
            QTRY_COMPARE(m_library->prompt.texts().size(), 1);
            QVERIFY(m_library->prompt.texts().first().startsWith(u"无法连接联机编目服务器“不通”"_s));
            QTest::keyClick(online, Qt::Key_Escape);
        });
        editor.findChild<QPushButton *>(u"BtOnline"_s)->click();
        // A failed search leaves the title as typed, "待查".
        QCOMPARE(name->text(), u"待查"_s);

        // Now both servers are listed, so a search still gets results from the local one despite
        // the refusing one.
        QCOMPARE(CatalogueServers::save(home.path(), {refusing, local}), QString());
        QString title;
        QString writer;
        onNextModal([&](QWidget *modal) {
            auto *online = qobject_cast<TFrmOnlineCatalogue *>(modal);
            QVERIFY(online);
            QCOMPARE(online->windowTitle(), u"联机套录"_s);
            auto *text = online->findChild<QLineEdit *>(u"EditText"_s);
            // The dialog opens with the editor's ISBN already in its search box.
            QCOMPARE(text->text(), u"978-7-02-000220-7"_s);
            QTRY_VERIFY(text->hasFocus());
            QTest::keyClick(text, Qt::Key_Return);
            auto *grid = online->findChild<QTableWidget *>(u"GridResult"_s);
            // Results arrive asynchronously, so the row count is polled.
            QTRY_VERIFY(grid->rowCount() >= 2);
            // Down in the search box moves focus into the result grid, and a second Down moves to
            // row 1.
            QTest::keyClick(text, Qt::Key_Down);
            QVERIFY(grid->hasFocus());
            QTest::keyClick(grid, Qt::Key_Down);
            QCOMPARE(grid->currentRow(), 1);
            title = grid->item(1, 0)->text();
            writer = grid->item(1, 1)->text();
            // Column 5 names the server a result came from.
            QCOMPARE(grid->item(1, 5)->text(), u"本机"_s);
            // Return on the grid copies the current result into the editor and closes the dialog.
            QTest::keyClick(grid, Qt::Key_Return);
        });
        editor.findChild<QPushButton *>(u"BtOnline"_s)->click();
        QVERIFY(!title.isEmpty());
        // Title and writer come from row 1, and the code typed before the search is kept.
        QCOMPARE(name->text(), title);
        QCOMPARE(editor.findChild<QLineEdit *>(u"EditWriter"_s)->text(), writer);
        QCOMPARE(editor.findChild<QLineEdit *>(u"EditCode"_s)->text(), u"0100"_s);
        editor.reject();
    }

    void theServerListIsAddedToCheckedAndKept()
    {
        // The server list is written to this temporary home, with TARVO_HOME restored by the scope
        // guard when the test ends.
        QTemporaryDir home;
        const QByteArray resources = qgetenv("TARVO_HOME");
        qputenv("TARVO_HOME", QFile::encodeName(home.path()));
        const auto restore = qScopeGuard([&] { qputenv("TARVO_HOME", resources); });
        {
            TFrmCatalogueServerSet servers(m_library->context);
            servers.show();
            QVERIFY(QTest::qWaitForWindowExposed(&servers));
            servers.findChild<QPushButton *>(u"BtAdd"_s)->click();
            servers.findChild<QLineEdit *>(u"EditName"_s)->setText(u"国图"_s);
            servers.findChild<QPushButton *>(u"BtOk"_s)->click();
            // OK with a server that has a name but no host is refused with a prompt, and the
            // dialog stays open.
            QCOMPARE(m_library->prompt.texts(), QStringList{u"服务器“国图”的地址必须填写！"_s});
            QVERIFY(servers.isVisible());
            servers.findChild<QLineEdit *>(u"EditHost"_s)->setText(u"opac.example.cn"_s);
            servers.findChild<QSpinBox *>(u"SpinPort"_s)->setValue(2100);
            servers.findChild<QLineEdit *>(u"EditDatabase"_s)->setText(u"UCS01U"_s);
            // BtAdd starts a second entry after the filled one, and BtDelete removes that new one
            // again.
            servers.findChild<QPushButton *>(u"BtAdd"_s)->click();
            servers.findChild<QPushButton *>(u"BtDelete"_s)->click(); // the one just added
            servers.findChild<QPushButton *>(u"BtOk"_s)->click();
            QVERIFY(!servers.isVisible());
        }
        // Reading back shows one server with exactly the values filled in before the extra entry.
        const QList<CatalogueServer> kept = CatalogueServers::load(home.path());
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept[0].name, u"国图"_s);
        QCOMPARE(kept[0].host, u"opac.example.cn"_s);
        QCOMPARE(kept[0].port, 2100);
        QCOMPARE(kept[0].database, u"UCS01U"_s);
    }

    // The search dialog joins its entries so a row must meet all of them.
    void theSearchDialogListsWhatMeetsEveryEntry()
    {
        TFrmBookData list(m_library->context);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        onNextModal([](QWidget *modal) {
            QVERIFY(qobject_cast<TFrmBookCond *>(modal));
            modal->findChild<QLineEdit *>(u"EditName"_s)->setText(u"历史"_s);
            modal->findChild<QLineEdit *>(u"EditSort"_s)->setText(u"K2"_s);
            modal->findChild<QPushButton *>(u"BtConfirm"_s)->click();
        });
        list.findChild<QToolButton *>(u"BtFind"_s)->click();
        // "历史" matches 0001 and 0002, but only 0001 is in K2, so one row is listed and made
        // current.
        QCOMPARE(list.findChild<QLineEdit *>(u"EditQty"_s)->text(), u"1"_s);
        QCOMPARE(currentCode(list), u"0001"_s);
    }

    void theSearchDialogsLookupsOpenOnTheirButtonsAndOnF5()
    {
        // Opens the search dialog directly for the catalogue table, outside any list.
        TFrmBookCond dialog(m_library->context, BookTable::Catalogue);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto *publisher = dialog.findChild<QLineEdit *>(u"EditPublisher"_s);
        QString chosen;
        onNextModal([&chosen](QWidget *modal) {
            auto *lookup = qobject_cast<TFrmFindPublish *>(modal);
            QVERIFY(lookup);
            // Row 0 is taken, and its Code is read before confirming.
            lookup->grid()->setCurrentRow(0);
            chosen = lookup->grid()->model()->fieldValue(0, u"Code"_s).toString();
            lookup->findChild<QPushButton *>(u"BtConfirm"_s)->click();
        });
        publisher->setFocus();
        QTest::keyClick(publisher, Qt::Key_F5);
        QVERIFY(!chosen.isEmpty());
        // The chosen publisher code is placed in the search box.
        QCOMPARE(publisher->text(), chosen);

        auto *sort = dialog.findChild<QLineEdit *>(u"EditSort"_s);
        bool picker = false;
        // The class picker is only checked for having opened, then rejected.
        onNextModal([&picker](QWidget *modal) {
            picker = qobject_cast<TFrmSortSet *>(modal) != nullptr;
            static_cast<QDialog *>(modal)->reject();
        });
        dialog.findChild<QToolButton *>(u"BtSort"_s)->click();
        QVERIFY(picker);
        // After the picker closes, focus is back in the class box, the box the button belongs to.
        QCOMPARE(dialog.focusWidget(), sort);
        dialog.reject();
    }

    // Transfer moves a pre-catalogue row into the catalogue under a code typed in an input dialog;
    // bulk delete removes every row the list shows.
    void transferAndBulkDeleteInThePreCatalogue()
    {
        // Three pre-catalogue rows, all in K2; two names start with "甲".
        m_library->db.exec(u"insert into BookInfoPre (Name, SortCode, Scode) values ('甲书', 'K2', 'K2/9'), "
                           "('乙书', 'K2', 'K2/8'), ('甲集', 'K2', 'K2/7')"_s);
        TFrmBookPreData list(m_library->context);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // The pre-catalogue list shows only BookInfoPre rows, not the three catalogue rows from
        // init.
        QCOMPARE(list.findChild<QLineEdit *>(u"EditQty"_s)->text(), u"3"_s);

        // ChkKeep is unchecked so the transferred row leaves the pre-catalogue, which the count
        // below shows.
        list.findChild<QCheckBox *>(u"ChkKeep"_s)->setChecked(false);
        onNextModal([](QWidget *modal) {
            auto *input = qobject_cast<QInputDialog *>(modal);
            QVERIFY(input);
            QCOMPARE(input->windowTitle(), u"请输入图书编号(条码号)"_s);
            input->setTextValue(u"0500"_s);
            input->accept();
        });
        list.findChild<QToolButton *>(u"BtTransfer"_s)->click();
        // The current row, 甲书, is now in BookInfo under code 0500, and the pre-catalogue drops
        // from 3 rows to 2.
        QCOMPARE(text(u"select Name from BookInfo where Code = '0500'"_s), u"甲书"_s);
        QCOMPARE(count(u"select count(*) from BookInfoPre"_s), 2);
        QCOMPARE(list.findChild<QLineEdit *>(u"EditQty"_s)->text(), u"2"_s);

        auto *code = list.findChild<QLineEdit *>(u"Editcode"_s);
        code->setText(u"甲"_s);
        // After the transfer only 甲集 starts with "甲", so the list shows one row.
        QTest::keyClick(code, Qt::Key_Return);
        // Ok is queued for the delete confirmation, whose text states how many rows will go.
        m_library->prompt.answers = {Prompt::Button::Ok};
        list.findChild<QToolButton *>(u"BtBulkDelete"_s)->click();
        QCOMPARE(m_library->prompt.texts().last(), u"是否删除显示的全部记录？\n共 1 条记录将被删除。"_s);
        // Only the listed row was deleted; 乙书, which the search hid, remains.
        QCOMPARE(count(u"select count(*) from BookInfoPre"_s), 1);
        QCOMPARE(text(u"select Name from BookInfoPre"_s), u"乙书"_s);
    }

    // 导出Marc writes what the list shows, in the format and encoding of the file type
    // chosen; an empty list is said, not written.
    void theListedRowsAreExportedToMarc()
    {
        // Pre-catalogue rows for export; two names start with "甲", which decides what each search
        // lists.
        m_library->db.exec(u"insert into BookInfoPre (Name, Writer, SortCode) values ('甲书', '张三', 'K2'), "
                           "('乙书', '李四', 'K2'), ('甲集', '王五', 'I2')"_s);
        // One export run: which list, what to search, which file type to choose, and bytes that
        // must or must not appear in the file.
        struct Case
        {
            const char *what;
            bool preCatalogue;
            QString search;
            QString type;
            QString file;
            QByteArray expected;
            QByteArray absent;
        };
        const Case cases[] = {
            {"catalogue, UTF-8", false, u"sjls"_s, u"CNMARC UTF-8 (*.iso *.mrc)"_s, u"books.iso"_s,
             u"世界历史"_s.toUtf8(), u"中国历史"_s.toUtf8()},
            {"pre-catalogue, GBK", true, u"甲"_s, u"CNMARC GBK (*.iso *.mrc)"_s, u"pre.iso"_s, "\xBC\xD7\xCA\xE9",
             u"乙书"_s.toUtf8()}, // 甲书 in GBK
            {"pre-catalogue, MARCXML", true, u"甲"_s, u"MARCXML (*.xml)"_s, u"pre.xml"_s,
             u"<subfield code=\"a\">甲集</subfield>"_s.toUtf8(), "\xBC\xD7"},
        };
        for (const Case &c : cases) {
            // Both list classes are held as TMDIBaseData, so one loop body drives either.
            std::unique_ptr<TMDIBaseData> list;
            if (c.preCatalogue)
                list = std::make_unique<TFrmBookPreData>(m_library->context);
            else
                list = std::make_unique<TFrmBookData>(m_library->context);
            list->show();
            QVERIFY(QTest::qWaitForWindowExposed(list.get()));
            auto *code = list->findChild<QLineEdit *>(u"Editcode"_s);
            code->setText(c.search);
            // The search decides what is exported, because the export writes the rows the list
            // shows.
            QTest::keyClick(code, Qt::Key_Return);

            const QString path = m_library->filePath(c.file);
            // The handler checks the file dialog's title, picks the case's file type and chooses
            // the path.
            onNextModal([&](QWidget *modal) {
                auto *files = qobject_cast<QFileDialog *>(modal);
                QVERIFY(files);
                QCOMPARE(files->windowTitle(), u"导出Marc"_s);
                files->selectNameFilter(c.type);
                test::chooseFile(files, path);
            });
            list->findChild<QToolButton *>(u"BtMarcOut"_s)->click();
            // A prompt starting with "导出 " is taken as the export's report; c.what names the
            // failing case.
            QVERIFY2(m_library->prompt.texts().last().startsWith(u"导出 "_s), c.what);
            QFile written(path);
            QVERIFY2(written.open(QIODevice::ReadOnly), c.what);
            const QByteArray bytes = written.readAll();
            QVERIFY2(bytes.contains(c.expected), c.what);
            // The absent bytes check that rows the search hid were not written.
            QVERIFY2(!bytes.contains(c.absent), c.what);
        }

        TFrmBookPreData list(m_library->context);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        auto *code = list.findChild<QLineEdit *>(u"Editcode"_s);
        // Two listed, "否": only the record chosen in the list.
        code->setText(u"甲"_s);
        QTest::keyClick(code, Qt::Key_Return);
        const QString chosen = m_library->filePath(u"chosen.iso"_s);
        // With two rows listed the export first asks whether to write all of them; "No" is queued
        // so only the current row is written.
        m_library->prompt.answers = {Prompt::Button::No};
        onNextModal([&](QWidget *modal) { test::chooseFile(qobject_cast<QFileDialog *>(modal), chosen); });
        list.findChild<QToolButton *>(u"BtMarcOut"_s)->click();
        QVERIFY(m_library->prompt.texts().contains(u"导出列表中的全部2条记录？\n选“否”只导出当前选中的记录。"_s));
        QFile one(chosen);
        QVERIFY(one.open(QIODevice::ReadOnly));
        const QByteArray record = one.readAll();
        // Exactly one of the two listed titles is in the file: the comparison with != is true only
        // when one is present and the other is not.
        QVERIFY(record.contains(u"甲书"_s.toUtf8()) != record.contains(u"甲集"_s.toUtf8()));

        code->setText(u"没有这本书"_s);
        QTest::keyClick(code, Qt::Key_Return);
        // With the list empty, a prompt is shown instead of a file dialog, so no onNextModal
        // handler is registered here.
        list.findChild<QToolButton *>(u"BtMarcOut"_s)->click();
        QCOMPARE(m_library->prompt.texts().last(), u"列表中没有记录可导出！"_s);
    }
};

// Expands to a main that creates the application object and runs every test function in order.
QTEST_MAIN(BookWindowsTest)
#include "BookWindowsTest.moc"
