/*
 * Drives the reader and reader-type windows through Qt Test against a fresh WindowLibrary, which
 * init builds for each test with a fixed business date and two readers, 2001 and 2002, and cleanup
 * drops. A modal dialog that a click opens is handled by the callback given to onNextModal before
 * that click; the callback runs while the modal is open, and flags it sets are checked after the
 * click returns, so a callback that never ran fails the test. Outcomes are read back through SQL
 * on the library's database and through the texts the prompt recorded.
 */
#include "support/ModalSteps.h"
#include "support/WindowLibrary.h"

#include "core/app/AppState.h"
#include "core/db/Database.h"
#include "core/db/DeliveredDatabase.h"
#include "gui/catalogue/ImportData.h"
#include "gui/controls/DataGrid.h"
#include "gui/readers/FindReaderSort.h"
#include "gui/readers/ReaderData.h"
#include "gui/readers/ReaderDataEdit.h"
#include "gui/readers/ReaderTypeData.h"
#include "gui/readers/ReaderTypeDataEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

using namespace Qt::StringLiterals;
using namespace tarvo;
using namespace tarvo::gui;
using tarvo::test::onNextModal;

// Each slot gets its own library, so no test sees rows another one wrote.
class ReaderWindowsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::WindowLibrary> m_library;

    // Returns a query's text result; the tests use it for one value of one row.
    QString text(const QString &sql) { return m_library->text(sql); }
    // Returns the query's result as an int, which need not be a row count: it also reads CeQty and
    // LimitDay values.
    int count(const QString &sql) { return m_library->count(sql); }

private slots:
    // Runs once before all tests; the template test points this variable at a temporary folder and
    // puts it back.
    void initTestCase()
    {
        // The delivered character table, for the input codes of names.
        qputenv("TARVO_HOME", QFile::encodeName(QDir(QStringLiteral(TARVO_SOURCE_DIR)).filePath(u"resources"_s)));
    }

    void init()
    {
        // A new library per test, so every test starts from the same seeded rows.
        m_library = std::make_unique<test::WindowLibrary>();
        // New readers take this as their registration date, as the adding test checks.
        m_library->state.BusinessDate = QDate(2024, 5, 6);
        // Two readers: the list starts with 2 rows, 2002 is the taken number in the clash tests,
        // and 学生 and 教师 are the sort codes the type tests rely on.
        m_library->db.exec(u"insert into ReaderInfo (Code, Name, SortCode) values ('2001', '张三', '学生'), "
                           "('2002', '李四', '教师')"_s);
    }

    // Resetting drops the database, so rows written by one test are gone before the next.
    void cleanup() { m_library.reset(); }

    void importWizardAddsReadersFromACsvFile()
    {
        // The folder and the CSV in it are removed when the test ends.
        QTemporaryDir dir;
        const QString path = dir.filePath(u"readers.csv"_s);
        QFile csv(path);
        QVERIFY(csv.open(QIODevice::WriteOnly));
        // The header goes in as raw UTF-8 bytes, so the third column's name does not depend on the
        // source file's encoding.
        csv.write("Code,Name,\xE5\x8D\x95\xE4\xBD\x8D\n"); // Code,Name,单位
        // Three data rows: two new readers, 3002 with an empty third column, and 2001, which
        // already exists.
        csv.write(u"3001,王小明,三年级\n3002,赵丽,\n2001,张三改,四年级\n"_s.toUtf8());
        csv.close();

        TFrmReaderData list(m_library->context);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        bool driven = false;
        // Registered before BtExcel is clicked, since the wizard runs modally inside that click.
        onNextModal([&](QWidget *modal) {
            auto *wizard = qobject_cast<TFrmImportData *>(modal);
            QVERIFY(wizard);
            auto *pages = wizard->findChild<QStackedWidget *>();
            auto *next = wizard->findChild<QPushButton *>(u"BtNext"_s);
            auto *file = wizard->findChild<QLineEdit *>(u"EditFile"_s);
            file->setText(path);
            // setText does not emit editingFinished, so the signal is raised by hand to make the
            // wizard read the file.
            emit file->editingFinished();
            // Three rows counts data rows only; the header line is not one of them.
            QCOMPARE(wizard->findChild<QLineEdit *>(u"EditRows"_s)->text(), u"3"_s);
            QCOMPARE(wizard->findChild<QLineEdit *>(u"EditCols"_s)->text(), u"3"_s);

            // First Next goes to the preview page.
            next->click();
            QCOMPARE(pages->currentWidget()->objectName(), u"PreData"_s);
            auto *preview = wizard->findChild<QTableWidget *>(u"PreGrid"_s);
            QCOMPARE(preview->rowCount(), 3);
            // Row 0 is the first data row, so the header is not part of the preview.
            QCOMPARE(preview->item(0, 1)->text(), u"王小明"_s);

            next->click();
            QCOMPARE(pages->currentWidget()->objectName(), u"SetField"_s);
            auto *fields = wizard->findChild<QTableWidget *>(u"FieldGrid"_s);
            // Finds a target field's row by the name in column 0, or -1 if it is not listed.
            auto rowOf = [fields](const QString &field) {
                for (int r = 0; r < fields->rowCount(); ++r) {
                    if (fields->item(r, 0)->text() == field)
                        return r;
                }
                return -1;
            };
            // Column 3 of the field grid holds the combo box that picks the source column.
            auto columnOf = [fields](int row) { return qobject_cast<QComboBox *>(fields->cellWidget(row, 3)); };
            // Name is mapped on its own, because the CSV header has the same name.
            QCOMPARE(columnOf(rowOf(u"Name"_s))->currentText(), u"Name"_s); // by its header
            // Department is mapped by hand to the third column.
            columnOf(rowOf(u"Department"_s))->setCurrentText(u"单位"_s);
            // Column 2 is put in front of the value read, so 三年级 is stored as 初中三年级.
            fields->item(rowOf(u"Department"_s), 2)->setText(u"初中"_s);
            // Column 4 is the default for an empty cell, which 3002 gets.
            fields->item(rowOf(u"Department"_s), 4)->setText(u"未分"_s);
            // SortCode has no source column, so every new reader gets this default.
            fields->item(rowOf(u"SortCode"_s), 4)->setText(u"学生"_s);
            // On the last page the Next button has become the import button.
            QCOMPARE(next->text(), u"导入"_s);
            next->click();
            driven = true;
        });
        list.findChild<QToolButton *>(u"BtExcel"_s)->click();
        QVERIFY(driven);

        // Py holds the initials of the name, wxm for 王小明, derived through the character table set
        // in initTestCase.
        QCOMPARE(text(u"select Name || '/' || Py || '/' || Department || '/' || SortCode from ReaderInfo "
                      "where Code = '3001'"_s),
                 u"王小明/wxm/初中三年级/学生"_s);
        QCOMPARE(text(u"select Name || '/' || Py || '/' || Department from ReaderInfo where Code = '3002'"_s),
                 u"赵丽/zl/未分"_s);
        // 2001 is in the file but keeps its name: with overwriting left off, existing readers are
        // skipped.
        QCOMPARE(text(u"select Name from ReaderInfo where Code = '2001'"_s), u"张三"_s); // kept without 覆盖
        // One summary prompt: two added, none updated, because 2001 was skipped rather than
        // updated.
        QCOMPARE(m_library->prompt.texts().size(), 1);
        QVERIFY(m_library->prompt.texts().first().startsWith(u"新增 2 条，更新 0 条"_s));
        // 4 = the 2 seeded readers + 2 imported, which shows the list was read again after the
        // import.
        QCOMPARE(list.findChild<QLineEdit *>(u"EditQty"_s)->text(), u"4"_s); // the list read again
    }

    void importTemplateIsOfferedAgainUntilDeleted()
    {
        // The template goes to bmp/ under the program folder: a temporary one here.
        QTemporaryDir home;
        // The scope guard puts the variable back even when a QVERIFY returns from the test early.
        const QByteArray resources = qgetenv("TARVO_HOME");
        const auto restore = qScopeGuard([&] { qputenv("TARVO_HOME", resources); });
        qputenv("TARVO_HOME", QFile::encodeName(home.path()));
        const QString path = home.filePath(u"readers.csv"_s);
        QFile csv(path);
        QVERIFY(csv.open(QIODevice::WriteOnly));
        csv.write("Code,Name\n3001,abc\n");
        csv.close();

        // Returns the default cell, column 4, of the SortCode row, or null if that row is missing.
        auto sortCodeDefault = [](TFrmImportData &wizard) {
            auto *fields = wizard.findChild<QTableWidget *>(u"FieldGrid"_s);
            for (int r = 0; r < fields->rowCount(); ++r) {
                if (fields->item(r, 0)->text() == u"SortCode"_s)
                    return fields->item(r, 4);
            }
            return static_cast<QTableWidgetItem *>(nullptr);
        };
        // Loads the CSV, then clicks Next twice, past the preview to the field page.
        auto defaultOfSortCode = [&](TFrmImportData &wizard) {
            wizard.show();
            auto *file = wizard.findChild<QLineEdit *>(u"EditFile"_s);
            file->setText(path);
            emit file->editingFinished();
            auto *next = wizard.findChild<QPushButton *>(u"BtNext"_s);
            next->click();
            next->click();
            return sortCodeDefault(wizard);
        };
        {
            // The inner scope destroys this wizard before the second one is built, so the second
            // can only find the default in the saved template.
            TFrmImportData wizard(m_library->context, u"ReaderInfo"_s, u"DBGrid1"_s);
            QTableWidgetItem *sortDefault = defaultOfSortCode(wizard);
            QVERIFY(sortDefault);
            QCOMPARE(sortDefault->text(), QString());
            sortDefault->setText(u"学生"_s);
            // BtSaveModel writes the mapping to a file under bmp/ in the home folder.
            wizard.findChild<QPushButton *>(u"BtSaveModel"_s)->click();
        }
        QVERIFY(QFile::exists(home.filePath(u"bmp/FrmReaderData-DBGrid1"_s)));

        TFrmImportData wizard(m_library->context, u"ReaderInfo"_s, u"DBGrid1"_s);
        // A new wizard for the same table and grid offers the saved default again.
        QTableWidgetItem *sortDefault = defaultOfSortCode(wizard);
        QVERIFY(sortDefault);
        QCOMPARE(sortDefault->text(), u"学生"_s);
        // BtDelModel removes the file and resets the field grid at once, with no new pass through
        // the pages.
        wizard.findChild<QPushButton *>(u"BtDelModel"_s)->click();
        QVERIFY(!QFile::exists(home.filePath(u"bmp/FrmReaderData-DBGrid1"_s)));
        QCOMPARE(sortCodeDefault(wizard)->text(), QString()); // the mapping by header again
    }

    void readerDialogRefusesATakenNumber()
    {
        TFrmReaderDataEdit dialog(m_library->context);
        // EditMode 2 with a key field and value opens reader 2001 for editing.
        dialog.EditMode = 2;
        dialog.KeyField = u"Code"_s;
        dialog.KeyValue = u"2001"_s;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto *code = dialog.findChild<QLineEdit *>(u"EditCode"_s);
        auto *name = dialog.findChild<QLineEdit *>(u"EditName"_s);
        // The dialog gives focus after it is shown, so the check waits for it.
        QTRY_VERIFY(code->hasFocus());
        QCOMPARE(code->text(), u"2001"_s);

        code->setText(u"2002"_s);
        // Moving focus out of the code box is what runs the duplicate check.
        name->setFocus();
        QTRY_COMPARE(m_library->prompt.texts(), QStringList{u"该读者已有重码！请重新录入"_s});
        // In edit mode a refused number gives back the stored one; in add mode the box is cleared
        // instead.
        QCOMPARE(code->text(), u"2001"_s); // the old number is back

        // Its own number is no clash.
        m_library->prompt.shown.clear();
        code->setFocus();
        // Leaving the box with its own number 2001 must give no prompt.
        name->setFocus();
        QVERIFY(m_library->prompt.shown.isEmpty());
        dialog.reject();
    }

    void theTypePickerCanAddAMissingType()
    {
        TFrmReaderDataEdit dialog(m_library->context);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto *sort = dialog.findChild<QLineEdit *>(u"EditSort"_s);
        sort->setFocus();
        // The outer callback handles the lookup; the inner one, registered before BtAdd, handles
        // the type editor that BtAdd opens on top of it.
        onNextModal([&](QWidget *modal) {
            auto *lookup = qobject_cast<TFrmFindReaderSort *>(modal);
            QVERIFY(lookup);
            QCOMPARE(lookup->windowTitle(), u"选择读者类别"_s);
            onNextModal([](QWidget *editor) {
                QCOMPARE(editor->objectName(), u"FrmReaderTypeDataEdit"_s);
                editor->findChild<QLineEdit *>(u"EditCode"_s)->setText(u"研究生"_s);
                // EditCeQty becomes the new type's CeQty, checked as 6 below.
                editor->findChild<QLineEdit *>(u"EditCeQty"_s)->setText(u"6"_s);
                editor->findChild<QPushButton *>(u"BtSaveExit"_s)->click();
            });
            lookup->findChild<QPushButton *>(u"BtAdd"_s)->click();
            // Looking up the new code shows the lookup read its rows again after the add.
            GridModel *rows = lookup->grid()->model();
            int row = 0;
            while (row < rows->rowCount() && rows->fieldValue(row, u"Code"_s).toString() != u"研究生"_s)
                ++row;
            QVERIFY(row < rows->rowCount());
            lookup->grid()->setCurrentRow(row);
            lookup->findChild<QPushButton *>(u"BtConfirm"_s)->click();
        });
        // F5 in the type box opens the lookup, and BtConfirm writes the chosen code back.
        QTest::keyClick(sort, Qt::Key_F5);
        QCOMPARE(sort->text(), u"研究生"_s);
        QCOMPARE(count(u"select CeQty from ReaderType where Code = '研究生'"_s), 6);
        QVERIFY(m_library->prompt.shown.isEmpty());
        dialog.reject();
    }

    // Tab walks the boxes in the order of the form; each holds no more than its column
    // and the deposit takes two decimals.
    void theReaderFormWalksInOrderAndKeepsToItsColumns()
    {
        TFrmReaderDataEdit dialog(m_library->context);
        dialog.EditMode = 2;
        dialog.KeyField = u"Code"_s;
        dialog.KeyValue = u"2001"_s;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto *code = dialog.findChild<QLineEdit *>(u"EditCode"_s);
        QTRY_VERIFY(code->hasFocus());
        // EditCode is listed twice: after the last button, Tab goes back to the first box.
        const QStringList form{u"EditCode"_s,     u"EditName"_s,     u"EditSort"_s,     u"CmbSax"_s,
                               u"EditTelDay"_s,   u"EditTelNight"_s, u"EditHandTel"_s,  u"EditCardId"_s,
                               u"EditBornDate"_s, u"CmbDept"_s,      u"EditRegDate"_s,  u"EditAddr"_s,
                               u"EditEmail"_s,    u"EditRemarks"_s,  u"EditDepoSum"_s,  u"ChkIsstop"_s,
                               u"BtSaveAdd"_s,    u"BtSaveExit"_s,   u"BtCancelExit"_s, u"EditCode"_s};
        // Starts from the focused code box and presses Tab until 20 names are held, that is 19
        // presses.
        QStringList walked{QApplication::focusWidget()->objectName()};
        while (walked.size() < form.size()) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walked << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(walked, form);
        // Tabbing out of EditCode with the record's own number raises no clash prompt.
        QVERIFY(m_library->prompt.shown.isEmpty());

        // The limits follow the columns: 20 for the code, 100 for the email, and 20 for the
        // department combo's line edit.
        QCOMPARE(code->maxLength(), 20);
        QCOMPARE(dialog.findChild<QLineEdit *>(u"EditEmail"_s)->maxLength(), 100);
        QCOMPARE(dialog.findChild<QComboBox *>(u"CmbDept"_s)->lineEdit()->maxLength(), 20);
        // The sex combo can only be picked from, not typed in.
        QVERIFY(!dialog.findChild<QComboBox *>(u"CmbSax"_s)->isEditable());
        auto *deposit = dialog.findChild<QLineEdit *>(u"EditDepoSum"_s);
        deposit->setFocus();
        deposit->clear();
        // The fifth keystroke, a third decimal, is refused, so 50.255 ends as 50.25.
        QTest::keyClicks(deposit, u"50.255"_s);
        QCOMPARE(deposit->text(), u"50.25"_s);
        dialog.findChild<QCheckBox *>(u"ChkIsstop"_s)->setChecked(true);
        dialog.findChild<QPushButton *>(u"BtSaveExit"_s)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(text(u"select DepoSum from ReaderInfo where Code = '2001'"_s), u"50.25"_s);
        // The check box is stored as Isstop = 1.
        QCOMPARE(count(u"select count(*) from ReaderInfo where Code = '2001' and Isstop = 1"_s), 1);
    }

    // The type lookup opens on its button and on + as on F5; the key is not typed.
    void theTypeLookupOpensOnItsButtonAndOnPlus()
    {
        TFrmReaderDataEdit dialog(m_library->context);
        dialog.EditMode = 2;
        dialog.KeyField = u"Code"_s;
        dialog.KeyValue = u"2001"_s;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto *sort = dialog.findChild<QLineEdit *>(u"EditSort"_s);
        QTRY_VERIFY(dialog.findChild<QLineEdit *>(u"EditCode"_s)->hasFocus());
        sort->setFocus();
        // Counts how many times the lookup opened, so each key or button is shown to open it once.
        int opened = 0;
        // type is captured by value: the inner callback runs after pick has returned, when the
        // parameter no longer exists.
        const auto pick = [&opened](const QString &type) {
            onNextModal([&opened, type](QWidget *modal) {
                auto *lookup = qobject_cast<TFrmFindReaderSort *>(modal);
                QVERIFY(lookup);
                ++opened;
                GridModel *rows = lookup->grid()->model();
                int row = 0;
                while (row < rows->rowCount() && rows->fieldValue(row, u"Code"_s).toString() != type)
                    ++row;
                QVERIFY(row < rows->rowCount());
                lookup->grid()->setCurrentRow(row);
                lookup->findChild<QPushButton *>(u"BtConfirm"_s)->click();
            });
        };
        pick(u"教师"_s);
        // Plus opens the lookup like F5; the box ends holding only the picked type, so the + was
        // not typed.
        QTest::keyClick(sort, Qt::Key_Plus);
        QCOMPARE(opened, 1);
        QCOMPARE(sort->text(), u"教师"_s);
        // The cursor is back in the box (the offscreen platform activates no window
        // again after a modal one, so the dialog's own focus is what can be seen).
        QCOMPARE(dialog.focusWidget(), sort);
        pick(u"学生"_s);
        // SpeedButton1 is the button beside the type box.
        dialog.findChild<QToolButton *>(u"SpeedButton1"_s)->click();
        QCOMPARE(opened, 2);
        QCOMPARE(sort->text(), u"学生"_s);
        // The pick reaches the dialog's edit buffer as well as the box.
        QCOMPARE(dialog.AdoqEdit().text(u"SortCode"_s), u"学生"_s);
        QVERIFY(m_library->prompt.shown.isEmpty());
        dialog.reject();
    }

    void addingAReaderSavesItAndListsIt()
    {
        TFrmReaderData list(m_library->context);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        auto *qty = list.findChild<QLineEdit *>(u"EditQty"_s);
        // The two seeded readers.
        QCOMPARE(qty->text(), u"2"_s);

        bool refused = false;
        onNextModal([&](QWidget *modal) {
            auto *dialog = qobject_cast<TFrmReaderDataEdit *>(modal);
            QVERIFY(dialog);
            auto *code = dialog->findChild<QLineEdit *>(u"EditCode"_s);
            QTRY_VERIFY(code->hasFocus());
            code->setText(u"2002"_s);
            dialog->findChild<QLineEdit *>(u"EditName"_s)->setFocus();
            // In add mode a taken number clears the box.
            refused =
                m_library->prompt.texts() == QStringList{u"该读者已有重码！请重新录入"_s} && code->text().isEmpty();
            code->setText(u"2003"_s);
            dialog->findChild<QLineEdit *>(u"EditName"_s)->setText(u"张珊"_s);
            dialog->findChild<QLineEdit *>(u"EditSort"_s)->setText(u"教师"_s);
            dialog->findChild<QComboBox *>(u"CmbSax"_s)->setCurrentText(u"女"_s);
            // The dialog closes with the new reader saved.
            dialog->findChild<QPushButton *>(u"BtSaveExit"_s)->click();
        });
        list.findChild<QToolButton *>(u"BtAdd"_s)->click();
        QVERIFY(refused);
        // Still the one clash prompt, so saving showed none.
        QCOMPARE(m_library->prompt.texts(), QStringList{u"该读者已有重码！请重新录入"_s}); // and nothing more
        QCOMPARE(text(u"select Name from ReaderInfo where Code = '2003'"_s), u"张珊"_s);
        // Py is set on saving from the name's initials: 张珊 gives zs.
        QCOMPARE(text(u"select Py from ReaderInfo where Code = '2003'"_s), u"zs"_s);
        QCOMPARE(text(u"select Sax from ReaderInfo where Code = '2003'"_s), u"女"_s);
        // RegDate was not filled, so it takes the business date set in init.
        QCOMPARE(text(u"select RegDate from ReaderInfo where Code = '2003'"_s), u"2024-05-06"_s);
        QCOMPARE(qty->text(), u"3"_s);
        // After saving, the list is on the new reader's row.
        QCOMPARE(list.grid()->model()->fieldValue(list.grid()->currentRow(), u"Code"_s).toString(), u"2003"_s);

        // The quick search finds the new reader by the initials stored on saving.
        list.findChild<QLineEdit *>(u"Editcode"_s)->setText(u"zs"_s);
        // Return runs the quick search; zs matches only 2003, whose Py is zs.
        QTest::keyClick(list.findChild<QLineEdit *>(u"Editcode"_s), Qt::Key_Return);
        QCOMPARE(qty->text(), u"1"_s);
        QCOMPARE(list.grid()->view()->model()->rowCount(), 1);
        QCOMPARE(list.grid()->model()->fieldValue(0, u"Code"_s).toString(), u"2003"_s);
    }

    void deletingAReaderAsksAndTakesItsLoansAlong()
    {
        // An unreturned loan for reader 2001 blocks deleting that reader.
        m_library->db.exec(u"insert into BorrowInfo1 (Code, Rcode, State) values ('M1', '2001', '未还')"_s);
        TFrmReaderData list(m_library->context);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // Row 0 is taken to be reader 2001, the one with the loan.
        list.grid()->setCurrentRow(0);
        auto *remove = list.findChild<QToolButton *>(u"BtDelete"_s);
        remove->click();
        // Refused with no confirmation asked, and both readers remain.
        QCOMPARE(m_library->prompt.texts(), QStringList{u"该读者还有未还期刊,不能删除!"_s});
        QCOMPARE(count(u"select count(*) from ReaderInfo"_s), 2);

        m_library->db.exec(u"update BorrowInfo1 set State = '已还'"_s);
        m_library->prompt.shown.clear();
        // Queues Ok as the answer to the next prompt, the delete confirmation.
        m_library->prompt.answers = {Prompt::Button::Ok};
        remove->click();
        QCOMPARE(m_library->prompt.texts(), QStringList{u"是否删除此记录,连同读者借书数据一起删除？"_s});
        QCOMPARE(count(u"select count(*) from ReaderInfo where Code = '2001'"_s), 0);
        // The reader's loans go with it, returned ones included.
        QCOMPARE(count(u"select count(*) from BorrowInfo1"_s), 0);
        QCOMPARE(list.findChild<QLineEdit *>(u"EditQty"_s)->text(), u"1"_s);
        // 1 left, and the current row moves to the remaining reader 2002.
        QCOMPARE(list.grid()->model()->fieldValue(list.grid()->currentRow(), u"Code"_s).toString(), u"2002"_s);
    }

    void aTypeNameIsTypedOnlyWhenTheTypeIsNew()
    {
        TFrmReaderTypeDataEdit dialog(m_library->context);
        dialog.EditMode = 2;
        dialog.KeyField = u"Code"_s;
        // Opens the existing type 学生 for editing.
        dialog.KeyValue = u"学生"_s;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto *name = dialog.findChild<QLineEdit *>(u"EditCode"_s);
        auto *days = dialog.findChild<QLineEdit *>(u"EditLimitDay"_s);
        // An existing type's code cannot be edited, so focus starts on the loan days.
        QVERIFY(name->isReadOnly());
        QTRY_VERIFY(days->hasFocus());
        // Only what the column holds can be typed: no group separator, no more than
        // a small whole number for the number of books.
        auto *books = dialog.findChild<QLineEdit *>(u"EditCeQty"_s);
        books->clear();
        QTest::keyClicks(books, u"1,000"_s);
        // The comma is refused as typed; the digits are kept.
        QCOMPARE(books->text(), u"1000"_s);
        books->clear();
        // 99999 can be typed, but it is out of range and refused on saving.
        QTest::keyClicks(books, u"99999"_s);
        days->setFocus();
        dialog.findChild<QPushButton *>(u"BtSaveExit"_s)->click();
        QCOMPARE(m_library->prompt.texts(), QStringList{u"请输入0至32767之间的整数。"_s});
        // The dialog stays open and puts the cursor back in the box at fault.
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.focusWidget(), books);
        m_library->prompt.shown.clear();
        books->setText(u"5"_s);
        days->setText(u"40"_s);
        // BtSaveAdd saves, then clears the form for a new type.
        dialog.findChild<QPushButton *>(u"BtSaveAdd"_s)->click();
        QCOMPARE(count(u"select LimitDay from ReaderType where Code = '学生'"_s), 40);
        // Once a new type is entered, the code box becomes editable and takes the focus.
        QVERIFY(!name->isReadOnly());
        QTRY_VERIFY(name->hasFocus());
        QVERIFY(name->text().isEmpty());

        name->setText(u"教师"_s);
        days->setFocus();
        // 教师 is already a type, so leaving the box gives the clash prompt and empties it.
        QTRY_COMPARE(m_library->prompt.texts(), QStringList{u"该类别已有重码！请重新录入"_s});
        QVERIFY(name->text().isEmpty());
        dialog.reject();
    }

    void aTypeInUseIsNotDeleted()
    {
        TFrmReaderTypeData list(m_library->context);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const int before = count(u"select count(*) from ReaderType"_s);
        QCOMPARE(list.grid()->view()->model()->rowCount(), before);
        int row = 0;
        // Finds 学生, the sort code reader 2001 holds.
        while (list.grid()->model()->fieldValue(row, u"Code"_s).toString() != u"学生"_s)
            ++row;
        list.grid()->setCurrentRow(row);
        list.findChild<QToolButton *>(u"BtDelete"_s)->click();
        // Refused because a reader still has this type.
        QCOMPARE(m_library->prompt.texts(), QStringList{u"该类型还有读者数据,不能删除!"_s});
        QCOMPARE(count(u"select count(*) from ReaderType"_s), before);
        QCOMPARE(list.grid()->view()->model()->rowCount(), before);
    }
};

// The moc include is needed because a Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(ReaderWindowsTest)
#include "ReaderWindowsTest.moc"
