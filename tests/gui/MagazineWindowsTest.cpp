/*
 * Tests the magazine catalogue windows, namely the list, the copy editor, the search dialog, the
 * class picker and the contents memo dialog, through simulated focus changes, keys and clicks.
 * Each test gets a new WindowLibrary bundling database, state, prompt and window context, which
 * init seeds with a three-level class tree G, G2, G21 and four MagzInfo copies. Many editor steps
 * run when focus leaves a box, such as the duplicate-code check, class numbering and the ISSN
 * copy. The tests therefore move focus explicitly instead of only setting text. Results are read
 * back from the database through the text and count helpers.
 */
#include "support/ModalSteps.h"
#include "support/WindowLibrary.h"

#include "gui/catalogue/BookMemo.h"
#include "gui/catalogue/MagzCond.h"
#include "gui/catalogue/MagzData.h"
#include "gui/catalogue/MagzDataEdit.h"
#include "gui/catalogue/SortSet.h"
#include "gui/controls/DataGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace tarvo;
using namespace tarvo::gui;
using tarvo::test::onNextModal;

class MagazineWindowsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::WindowLibrary> m_library;

    // Returns the first column of the query's first row as text.
    QString text(const QString &sql) { return m_library->text(sql); }
    int count(const QString &sql) { return m_library->count(sql); }
    // Reads the code from the loaded data at the grid's current row, so grid rows and data rows
    // must share indexes.
    QString currentCode(TMDIBaseData &list)
    {
        return list.data()->value(list.grid()->currentRow(), u"Code"_s).toString();
    }
    // Keeps the loaded order, so comparisons also check the sort order.
    QStringList listedCodes(TMDIBaseData &list)
    {
        QStringList codes;
        for (int row = 0; row < list.data()->count(); ++row)
            codes << list.data()->value(row, u"Code"_s).toString();
        return codes;
    }
    // Defaults to QLineEdit. A missing widget aborts the whole run, so callers never dereference
    // null.
    template <class Box = QLineEdit> Box *box(QWidget &window, const QString &name)
    {
        auto *found = window.findChild<Box *>(name);
        if (!found)
            qFatal("no box %s", qPrintable(name));
        return found;
    }
    // The editor of a stored copy, shown and waiting in its number box.
    std::unique_ptr<TFrmMagzDataEdit> editorOf(const QString &code)
    {
        // EditMode 2 opens an existing record. The Id is read through the integer scalar helper.
        auto editor = std::make_unique<TFrmMagzDataEdit>(m_library->context);
        editor->EditMode = 2;
        editor->RecordId = count(u"select Id from MagzInfo where Code = '"_s + code + u"'"_s);
        editor->show();
        // The editor must be active before focus-driven steps can run. qFatal is used because
        // QVERIFY cannot return a value from this function.
        if (!QTest::qWaitForWindowActive(editor.get()))
            qFatal("the editor did not show");
        return editor;
    }

private slots:
    void initTestCase()
    {
        // Points TARVO_HOME at the source tree's resources folder before any window is built.
        qputenv("TARVO_HOME", QFile::encodeName(QDir(QStringLiteral(TARVO_SOURCE_DIR)).filePath(u"resources"_s)));
    }

    void init()
    {
        m_library = std::make_unique<test::WindowLibrary>();
        // The clock says another year: the business date's year is the one that counts.
        m_library->state.BusinessDate = QDate(2019, 12, 30);
        // G2 is a child of G, and G21 a child of G2. The class box's "contains" search relies on
        // this tree, where G2 is a prefix of G21.
        m_library->db.exec(u"insert into Type (sKey, ParentKey, SortCode) values ('G', '', 'G'), ('G2', 'G', 'G2'),"
                           " ('G21', 'G2', 'G21')"_s);
        // The rows are inserted out of code order to show that the list sorts them. Their prices
        // sum to 8.5 + 8.5 + 6 + 5.25 = 28.25. Q0003 and Q0001 share an ISSN, with Q0003 stored
        // first.
        m_library->db.exec(
            u"insert into MagzInfo (Code, Name, SortCode, SortNum, Scode, BookIsbn, Orderyear, PeriodNo, ZPeriodNo,"
            " IsNew, BookPrice, Py, Pubfreq) values "
            "('Q0003', '读者', 'G2', '12', 'G2/12', '1000-1234', '2018', '3', '303', 1, 8.5, 'dz', '半月刊'),"
            "('Q0001', '读者', 'G2', '1', 'G2/1', '1000-1234', '2018', '1', '301', 0, 8.5, 'dz', '半月刊'),"
            "('Q0002', '青年文摘', 'G2', '5', 'G2/5', '1000-5678', '2018', '1', '88', 0, 6, 'qnwz', '月刊'),"
            "('Q0004', '知识窗', 'G21', '40', 'G21/40', '1000-9999', '2019', '2', '12', 1, 5.25, 'zsc', '月刊')"_s);
    }

    void cleanup() { m_library.reset(); }

    // The list is ordered by number; the totals follow every search; the class box
    // searches alone, and closing its picker without a class searches all the same.
    void theCatalogueListsByNumberWithTotals()
    {
        TFrmMagzData list(m_library->context);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QCOMPARE(list.windowTitle(), u"期刊编目"_s);
        QCOMPARE(listedCodes(list), (QStringList{u"Q0001"_s, u"Q0002"_s, u"Q0003"_s, u"Q0004"_s}));
        auto *qty = box(list, u"EditQty"_s);
        auto *sum = box(list, u"EditSum"_s);
        QCOMPARE(qty->text(), u"4"_s);
        // The total is filled in after the list loads, hence the waiting comparison.
        QTRY_COMPARE(sum->text(), u"28.25"_s);

        auto *code = box(list, u"Editcode"_s);
        code->setFocus();
        // "dz" matches the Py column, so Q0001 and Q0003 are found and the total becomes 8.5 + 8.5
        // = 17.
        code->setText(u"dz"_s);
        QTest::keyClick(code, Qt::Key_Return);
        QCOMPARE(listedCodes(list), (QStringList{u"Q0001"_s, u"Q0003"_s}));
        QTRY_COMPARE(sum->text(), u"17"_s);
        // The same box also matches a full call number, here only Q0004's.
        code->setText(u"G21/40"_s);
        QTest::keyClick(code, Qt::Key_Return);
        QCOMPARE(listedCodes(list), QStringList{u"Q0004"_s});

        auto *sort = box(list, u"EditSort"_s);
        sort->setFocus();
        // Moving focus into the class box empties the code box, so the two searches never combine.
        QVERIFY(code->text().isEmpty());
        sort->setText(u"G2"_s);
        onNextModal([](QWidget *modal) {
            QVERIFY(qobject_cast<TFrmSortSet *>(modal));
            static_cast<QDialog *>(modal)->reject();
        });
        list.findChild<QToolButton *>(u"BtSortPick"_s)->click();
        QCOMPARE(qty->text(), u"4"_s); // G2 is in G21 too: "contains"
        QCOMPARE(list.focusWidget(), sort);
    }

    // A new copy: numbered from the call numbers of its class (G21/40 takes no part),
    // subscribed in the business date's year, saved as a current issue when 现刊 is chosen;
    // the list then stands on it.
    void addingACopyNumbersItAndTakesTheIssueKind()
    {
        // The list is shown first so that saving can move its current row onto the new copy.
        TFrmMagzData list(m_library->context);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        onNextModal([&](QWidget *modal) {
            auto *editor = qobject_cast<TFrmMagzDataEdit *>(modal);
            QVERIFY(editor);
            QCOMPARE(editor->windowTitle(), u"期刊信息"_s);
            auto *code = box(*editor, u"EditCode"_s);
            QTRY_VERIFY(code->hasFocus());
            // The year starts as the business date's year from init, not the clock's year.
            QCOMPARE(box(*editor, u"EditYear"_s)->text(), u"2019"_s);
            // 过刊 at first: the missing issues, not the running number.
            QVERIFY(box<QRadioButton>(*editor, u"RbOld"_s)->isChecked());
            QVERIFY(box(*editor, u"EditPeriodSt"_s)->isVisible());
            QVERIFY(!box(*editor, u"EditZPeriodNo"_s)->isVisible());

            // Typing the taken code Q0001 triggers the duplicate prompt only when focus leaves the
            // box, and the box is then emptied.
            code->setText(u"Q0001"_s); // taken
            auto *sort = box(*editor, u"EditSort"_s);
            sort->setFocus();
            QTRY_COMPARE(m_library->prompt.texts(), QStringList{u"该图书已有重码！请重新录入"_s});
            QVERIFY(code->text().isEmpty());
            code->setFocus();
            code->setText(u"Q0005"_s);
            sort->setFocus();
            sort->setText(u"G2"_s);
            // Enter on class G2 numbers the copy from that class's numbers 12, 1 and 5, giving 13
            // and call number G2/13. G21/40 belongs to another class and is ignored. Focus then
            // moves on to the name box.
            QTest::keyClick(sort, Qt::Key_Return);
            QTRY_VERIFY(box(*editor, u"EditName"_s)->hasFocus());
            QCOMPARE(box(*editor, u"EditSortNum"_s)->text(), u"13"_s);
            QCOMPARE(box(*editor, u"EditScode"_s)->text(), u"G2/13"_s);
            box(*editor, u"EditName"_s)->setText(u"读者"_s);
            // Choosing RbNew swaps the visible box from the missing issues to the running number.
            box<QRadioButton>(*editor, u"RbNew"_s)->click();
            QVERIFY(box(*editor, u"EditZPeriodNo"_s)->isVisible());
            QVERIFY(!box(*editor, u"EditPeriodSt"_s)->isVisible());
            box(*editor, u"EditZPeriodNo"_s)->setText(u"304"_s);
            box<QPushButton>(*editor, u"BtSaveExit"_s)->click();
        });
        list.findChild<QToolButton *>(u"BtAdd"_s)->click();
        QCOMPARE(text(u"select Scode from MagzInfo where Code = 'Q0005'"_s), u"G2/13"_s);
        QCOMPARE(text(u"select Orderyear from MagzInfo where Code = 'Q0005'"_s), u"2019"_s);
        // The registration date is the business date, and IsNew 1 records the RbNew choice.
        QCOMPARE(text(u"select RegDate from MagzInfo where Code = 'Q0005'"_s), u"2019-12-30"_s);
        QCOMPARE(count(u"select count(*) from MagzInfo where Code = 'Q0005' and IsNew = 1"_s), 1);
        QCOMPARE(text(u"select ZPeriodNo from MagzInfo where Code = 'Q0005'"_s), u"304"_s);
        // After saving, the list stands on the new copy and the count rises to 5.
        QCOMPARE(currentCode(list), u"Q0005"_s);
        QCOMPARE(box(list, u"EditQty"_s)->text(), u"5"_s);

        // An unknown class: "无此类别!", the class box emptied.
        TFrmMagzDataEdit editor(m_library->context);
        editor.show();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        auto *sort = box(editor, u"EditSort"_s);
        sort->setFocus();
        sort->setText(u"无此类"_s);
        // Earlier prompts are cleared so that only the unknown-class message is compared.
        m_library->prompt.shown.clear();
        QTest::keyClick(sort, Qt::Key_Return);
        QCOMPARE(m_library->prompt.texts(), QStringList{u"无此类别!"_s});
        QVERIFY(sort->text().isEmpty());
        editor.reject();
    }

    // A current issue opens as one and stays one when saved untouched; a back issue
    // opens with its missing issues shown.
    void aStoredCopyOpensWithItsIssueKind()
    {
        // Q0003 is stored with IsNew 1. Saving it untouched must keep IsNew at 1 and keep
        // Orderyear 2018 instead of taking the business date's year.
        auto current = editorOf(u"Q0003"_s);
        QVERIFY(box<QRadioButton>(*current, u"RbNew"_s)->isChecked());
        QVERIFY(box(*current, u"EditZPeriodNo"_s)->isVisible());
        QCOMPARE(box(*current, u"EditZPeriodNo"_s)->text(), u"303"_s);
        box<QPushButton>(*current, u"BtSaveExit"_s)->click();
        QCOMPARE(current->result(), int(QDialog::Accepted));
        QCOMPARE(count(u"select count(*) from MagzInfo where Code = 'Q0003' and IsNew = 1"_s), 1);
        QCOMPARE(text(u"select Orderyear from MagzInfo where Code = 'Q0003'"_s), u"2018"_s);

        // Q0002 is stored with IsNew 0, so it opens on RbOld with the missing-issues box shown.
        auto back = editorOf(u"Q0002"_s);
        QVERIFY(box<QRadioButton>(*back, u"RbOld"_s)->isChecked());
        QVERIFY(box(*back, u"EditPeriodSt"_s)->isVisible());
        QVERIFY(!box(*back, u"EditZPeriodNo"_s)->isVisible());
        back->reject();
        QVERIFY(m_library->prompt.shown.isEmpty());
    }

    // Leaving the ISSN box copies the first issue with that ISSN over the record;
    // cancelling the editor keeps the stored copy as it was.
    void theIssnStepOverwritesAndCancelDiscards()
    {
        auto editor = editorOf(u"Q0002"_s);
        auto *isbn = box(*editor, u"EditIsbn"_s);
        isbn->setFocus();
        isbn->setText(u"1000-1234"_s);
        // Moving focus out of the ISSN box does the copy. Two copies share 1000-1234, and Q0003's
        // G2/12 wins over Q0001's G2/1 because Q0003 is stored first.
        box(*editor, u"EditPubNo"_s)->setFocus();
        QCOMPARE(box(*editor, u"EditName"_s)->text(), u"读者"_s);
        QCOMPARE(box(*editor, u"EditScode"_s)->text(), u"G2/12"_s);
        QCOMPARE(box<QComboBox>(*editor, u"CmbPubfreq"_s)->currentText(), u"半月刊"_s);
        QCOMPARE(box(*editor, u"EditCode"_s)->text(), u"Q0002"_s); // never the number
        // Cancelling must leave the stored name as it was before the ISSN step.
        box<QPushButton>(*editor, u"BtCancelExit"_s)->click();
        QCOMPARE(text(u"select Name from MagzInfo where Code = 'Q0002'"_s), u"青年文摘"_s);
    }

    // The issue radios are one stop of the walk, on the chosen radio; an arrow key
    // chooses the other, and Enter goes on to the box the choice shows.
    void theIssueRadiosAreChosenByKeys()
    {
        TFrmMagzDataEdit editor(m_library->context);
        editor.show();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        auto *periodNo = box(editor, u"EditPeriodNo"_s);
        periodNo->setFocus();
        // Enter on the period box lands on the checked radio, RbOld in a new editor, not on the
        // first radio.
        QTest::keyClick(periodNo, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), box<QRadioButton>(editor, u"RbOld"_s));
        // Left both moves focus to RbNew and checks it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        QCOMPARE(QApplication::focusWidget(), box<QRadioButton>(editor, u"RbNew"_s));
        QVERIFY(box<QRadioButton>(editor, u"RbNew"_s)->isChecked());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), box(editor, u"EditZPeriodNo"_s));
        // Backtab returns to RbNew, the chosen radio, so the pair is a single stop.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), box<QRadioButton>(editor, u"RbNew"_s));
        // Space on RbNew switches the choice back to RbOld, and Tab then reaches the
        // missing-issues box the choice shows.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(box<QRadioButton>(editor, u"RbOld"_s)->isChecked());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), box(editor, u"EditPeriodSt"_s));
        editor.reject();
    }

    // "新增时是否复制上一本书信息": the next copy starts as the one just saved, less its number.
    void saveAndAddCopiesTheIssueWhenAsked()
    {
        TFrmMagzDataEdit editor(m_library->context);
        editor.show();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        // With ChkCopy on, save-and-add keeps the saved fields except the code.
        box<QCheckBox>(editor, u"ChkCopy"_s)->setChecked(true);
        auto *code = box(editor, u"EditCode"_s);
        QTRY_VERIFY(code->hasFocus());
        code->setText(u"Q0010"_s);
        auto *sort = box(editor, u"EditSort"_s);
        sort->setFocus();
        sort->setText(u"G21"_s);
        // G21 already holds number 40, so this copy becomes G21/41.
        QTest::keyClick(sort, Qt::Key_Return);
        box(editor, u"EditName"_s)->setText(u"知识窗"_s);
        box(editor, u"EditPeriodNo"_s)->setText(u"3"_s);
        box<QPushButton>(editor, u"BtSaveAdd"_s)->click();
        QCOMPARE(text(u"select Scode from MagzInfo where Code = 'Q0010'"_s), u"G21/41"_s);
        // After save-and-add, focus returns to the emptied code box, while name, period and year
        // stay as saved.
        QTRY_VERIFY(code->hasFocus());
        QVERIFY(code->text().isEmpty());
        QCOMPARE(box(editor, u"EditName"_s)->text(), u"知识窗"_s);
        QCOMPARE(box(editor, u"EditPeriodNo"_s)->text(), u"3"_s);
        QCOMPARE(box(editor, u"EditYear"_s)->text(), u"2019"_s);
        QVERIFY(m_library->prompt.shown.isEmpty());
        editor.reject();
    }

    // Tab walks the form in the order of its fields; the contents open larger as 期刊目录.
    void theEditorsBoxesWalkInFormOrder()
    {
        // Q0003 is a current issue, so the walk passes RbNew and EditZPeriodNo but not RbOld or
        // EditPeriodSt.
        auto editor = editorOf(u"Q0003"_s);
        QTRY_VERIFY(box(*editor, u"EditCode"_s)->hasFocus());
        const QStringList form{u"EditCode"_s,    u"EditIsbn"_s,      u"EditPubNo"_s,    u"EditPostNo"_s,
                               u"EditSort"_s,    u"EditSortNum"_s,   u"EditScode"_s,    u"EditName"_s,
                               u"EditWriter"_s,  u"CmbPubfreq"_s,    u"EditYear"_s,     u"EditPeriodNo"_s,
                               u"RbNew"_s,       u"EditZPeriodNo"_s, u"CmbPosi"_s,      u"CmbLang"_s,
                               u"CmbPrint"_s,    u"CmbSize"_s,       u"CmbGrade"_s,     u"CmbAttach"_s,
                               u"EditPubDate"_s, u"EditRegDate"_s,   u"EditPrice"_s,    u"EditAvePrice"_s,
                               u"EditPage"_s,    u"CmbLimit"_s,      u"EditSupplier"_s, u"MemoRemarks"_s,
                               u"BtSaveAdd"_s,   u"BtSaveExit"_s,    u"BtCancelExit"_s};
        // The walk stops once it has as many stops as the form list, so any stops beyond the
        // cancel button are not checked.
        QStringList walked{QApplication::focusWidget()->objectName()};
        while (walked.size() < form.size()) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walked << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(walked, form);
        QCOMPARE(box(*editor, u"EditYear"_s)->maxLength(), 4);

        auto *memo = box<QPlainTextEdit>(*editor, u"MemoRemarks"_s);
        QString title;
        // Double-clicking the remarks memo opens a dialog with its own Memo1. Accepting it must
        // copy that text back into MemoRemarks.
        onNextModal([&title](QWidget *modal) {
            title = modal->windowTitle();
            modal->findChild<QPlainTextEdit *>(u"Memo1"_s)->setPlainText(u"卷首语"_s);
            static_cast<QDialog *>(modal)->accept();
        });
        QTest::mouseDClick(memo->viewport(), Qt::LeftButton);
        QCOMPARE(title, u"期刊目录"_s);
        QCOMPARE(memo->toPlainText(), u"卷首语"_s);
        editor->reject();
        QVERIFY(m_library->prompt.shown.isEmpty());
    }

    // The dialog's year with 过刊 lists the back issues of that year, nothing else.
    void theSearchDialogChoosesCurrentOrBackIssues()
    {
        TFrmMagzData list(m_library->context);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // The dialog opens on RbNew. Year 2018 with RbOld matches only rows with IsNew 0 and
        // Orderyear 2018: Q0001 and Q0002. Q0003 is excluded because it has IsNew 1, and Q0004
        // because its year is 2019.
        onNextModal([](QWidget *modal) {
            QVERIFY(qobject_cast<TFrmMagzCond *>(modal));
            QVERIFY(modal->findChild<QRadioButton *>(u"RbNew"_s)->isChecked());
            modal->findChild<QLineEdit *>(u"EditYear"_s)->setText(u"2018"_s);
            modal->findChild<QRadioButton *>(u"RbOld"_s)->setChecked(true);
            modal->findChild<QPushButton *>(u"BtConfirm"_s)->click();
        });
        list.findChild<QToolButton *>(u"BtFind"_s)->click();
        QCOMPARE(listedCodes(list), (QStringList{u"Q0001"_s, u"Q0002"_s}));
        QCOMPARE(box(list, u"EditQty"_s)->text(), u"2"_s);
    }

    void aCopyOnLoanIsNotDeleted()
    {
        // Marks Q0001 as on loan. It is also the list's first row, so it is current when the list
        // opens.
        m_library->db.exec(u"update MagzInfo set IsOut = '外借' where Code = 'Q0001'"_s);
        TFrmMagzData list(m_library->context);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QCOMPARE(currentCode(list), u"Q0001"_s);
        // The only prompt is the refusal, with no delete confirmation before it, and all four rows
        // remain.
        list.findChild<QToolButton *>(u"BtDelete"_s)->click();
        QCOMPARE(m_library->prompt.texts(), QStringList{u"该书籍正在外借,不能删除!"_s});
        QCOMPARE(count(u"select count(*) from MagzInfo"_s), 4);
    }
};

// Creates the QApplication and runs the private slots in declaration order, calling init and
// cleanup around each one.
QTEST_MAIN(MagazineWindowsTest)
#include "MagazineWindowsTest.moc"
