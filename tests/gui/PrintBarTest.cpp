/*
 * Drives the window that makes barcode stickers and spine labels, working only through its widgets
 * as a user would. initTestCase copies the two label templates into a temporary program folder and
 * points TARVO_HOME at it. For each slot, init builds a fresh WindowLibrary holding four books,
 * and cleanup drops it, so every slot starts from the same rows. Modal previews, file dialogs and
 * the help window are answered in advance with onNextModal. A saved PDF is checked by reading its
 * text back with pdftotext.
 */
#include "support/ModalSteps.h"
#include "support/WindowLibrary.h"

#include "gui/catalogue/BarHelp.h"
#include "gui/catalogue/PrintBar.h"
#include "gui/controls/DataGrid.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tarvo;
using namespace tarvo::gui;
using tarvo::test::onNextModal;

class PrintBarTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home; // the program folder, with its own copy of the label templates
    std::unique_ptr<test::WindowLibrary> m_library;

    // Looks a child up by object name. A missing name calls qFatal, which stops the whole test
    // binary rather than failing one slot, and the message carries the missing name.
    template <class T> static T *child(QWidget &window, const QString &name)
    {
        T *found = window.findChild<T *>(name);
        if (!found)
            qFatal("no %s", qPrintable(name));
        return found;
    }

    // selectAll before keyClicks makes the typed text replace what the box held. The keys go
    // through the widget, so the window's editing handlers see them, which setText would not
    // trigger.
    static void typeInto(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    // Collects one field of every generated label as text, in row order. An empty label list gives
    // an empty QStringList.
    static QStringList labelColumn(const TFrmPrintBar &window, int field)
    {
        QStringList values;
        for (qsizetype row = 0; row < window.labels().count(); ++row)
            values << window.labels().value(row, field).toString();
        return values;
    }

private slots:
    void initTestCase()
    {
        // The templates go under report/ in the new temporary folder. QFile::copy refuses an
        // existing target, and none exists here because the folder is fresh for each run.
        QDir().mkpath(m_home.filePath(u"report"_s));
        const QDir delivered(QStringLiteral(TARVO_SOURCE_DIR) + u"/resources/report"_s);
        for (const QString &name : {u"PrintBar.rmf"_s, u"PrintLab.rmf"_s})
            QVERIFY(QFile::copy(delivered.filePath(name), m_home.filePath(u"report/"_s + name)));
        // Set once for the whole run, before any slot builds a window, so every window sees the
        // temporary folder.
        qputenv("TARVO_HOME", QFile::encodeName(m_home.path()));
    }

    void init()
    {
        m_library = std::make_unique<test::WindowLibrary>();
        m_library->db.exec(u"insert into BookInfo (Code, Name, SortCode, SortNum, CodeSet) values"
                           " ('0001', '红楼梦', 'I242.4', '12', '上'), ('00015', '西游记', 'I242.4', '7', null),"
                           " ('0010', '数学分析', 'O17', '3', '2'), ('0011', '线性代数', 'O15', '1', null)"_s);
    }

    void cleanup() { m_library.reset(); }

    void theTabsAndKindsChooseTemplateListAndControls()
    {
        TFrmPrintBar window(m_library->context);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.ReportFile(), u"PrintBar.rmf"_s);
        QVERIFY(child<QRadioButton>(window, u"Rb1"_s)->isChecked());
        QVERIFY(child<QRadioButton>(window, u"Rbb1"_s)->isChecked());
        QVERIFY(child<QComboBox>(window, u"Cbxtype"_s)->isHidden());
        QVERIFY(child<QPushButton>(window, u"Btmake"_s)->isEnabled());
        QCOMPARE(child<QSpinBox>(window, u"EditQty"_s)->value(), 1);

        child<QRadioButton>(window, u"Rb2"_s)->click();
        QCOMPARE(window.ReportFile(), u"PrintLab.rmf"_s);
        QVERIFY(child<QComboBox>(window, u"Cbxtype"_s)->isVisible());
        QVERIFY(!child<QSpinBox>(window, u"EditQty"_s)->isEnabled());

        // On the reprint tab, ReportFile follows that tab's own kind (Rbb1, still checked), not
        // Rb2 on the first tab. Focus moves to the number box.
        child<QTabWidget>(window, u"PageControl1"_s)->setCurrentIndex(1);
        QCOMPARE(window.ReportFile(), u"PrintBar.rmf"_s); // the reprint tab's own choice
        QVERIFY(!child<QPushButton>(window, u"Btmake"_s)->isEnabled());
        QVERIFY(child<QComboBox>(window, u"Cbxtypeb"_s)->isHidden());
        QVERIFY(child<QLineEdit>(window, u"EditCode"_s)->hasFocus());
    }

    void generatingStickersFromTypedNumbers()
    {
        TFrmPrintBar window(m_library->context);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        typeInto(child<QLineEdit>(window, u"EditFront"_s), u"B"_s);
        // The spaces around the numbers test trimming. The leading zeros set the width kept in
        // every generated number.
        typeInto(child<QLineEdit>(window, u"EditFrom"_s), u" 0099"_s);
        typeInto(child<QLineEdit>(window, u"EditTo"_s), u"0101 "_s);
        auto *quantity = child<QSpinBox>(window, u"EditQty"_s);
        quantity->setFocus();
        // Moving focus to the spin box makes EditTo lose focus, which trims it. Key_Up raises the
        // quantity from 1 to 2, so 0099 to 0101 gives 3 numbers times 2 = 6 stickers.
        QTest::keyClick(quantity, Qt::Key_Up);
        QCOMPARE(child<QLineEdit>(window, u"EditTo"_s)->text(), u"0101"_s); // trimmed on leaving
        child<QPushButton>(window, u"Btmake"_s)->click();
        QCOMPARE(labelColumn(window, 0),
                 (QStringList{u"B0099"_s, u"B0099"_s, u"B0100"_s, u"B0100"_s, u"B0101"_s, u"B0101"_s}));
        QCOMPARE(child<QLabel>(window, u"LabCount"_s)->text(), u"共 6 个条形码"_s);

        // A non-numeric start raises the prompt and leaves no labels at all, not the labels from
        // the earlier run.
        typeInto(child<QLineEdit>(window, u"EditFrom"_s), u"A1"_s);
        child<QPushButton>(window, u"Btmake"_s)->click();
        QCOMPARE(m_library->prompt.texts(), QStringList{u"号码必须是数字！"_s});
        QCOMPARE(window.labels().count(), 0);
    }

    void spineLabelsReprintedByNumberAreListedInTheGrid()
    {
        TFrmPrintBar window(m_library->context);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        child<QTabWidget>(window, u"PageControl1"_s)->setCurrentIndex(1);
        child<QRadioButton>(window, u"Rbb2"_s)->click();
        auto *code = child<QLineEdit>(window, u"EditCode"_s);
        // Each Return looks one number up. 9999 matches no book, so only the counter label says
        // so, no prompt is raised, and no row is added.
        for (const QString &number : {u"0010"_s, u"9999"_s, u"0001"_s}) {
            typeInto(code, number);
            QTest::keyClick(code, Qt::Key_Return);
            if (number == u"9999")
                QCOMPARE(child<QLabel>(window, u"LabCountb"_s)->text(), u"没有编号为 9999 的图书"_s);
        }
        QCOMPARE(code->text(), QString());
        auto *grid = child<DataGrid>(window, u"DBGrid1"_s);
        // Rows follow entry order, 0010 then 0001. Column 1 of row 1 is the sort code of 0001.
        QCOMPARE(grid->model()->rowCount(), 2);
        QCOMPARE(grid->model()->index(0, 0).data().toString(), u"0010"_s);
        QCOMPARE(grid->model()->index(1, 1).data().toString(), u"I242.4"_s);
        QCOMPARE(child<QLabel>(window, u"LabCountb"_s)->text(), u"共 2 个书标"_s);
        QVERIFY(m_library->prompt.texts().isEmpty());

        // Choosing the other kind begins the list afresh.
        child<QRadioButton>(window, u"Rbb1"_s)->click();
        QCOMPARE(grid->model()->rowCount(), 0);
    }

    void aPreviewOfSpineLabelsIsSavedAsPdf()
    {
        TFrmPrintBar window(m_library->context);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        child<QRadioButton>(window, u"Rb2"_s)->click();
        typeInto(child<QLineEdit>(window, u"EditFrom"_s), u"0001"_s);
        typeInto(child<QLineEdit>(window, u"EditTo"_s), u"0010"_s);
        child<QPushButton>(window, u"Btmake"_s)->click();
        // Text order lets the range 0001 to 0010 take in 00015, because "0001" < "00015" < "0010".
        QCOMPARE(window.labels().count(), 3); // 0001, 00015 and 0010, compared as text

        const QString pdf = m_library->filePath(u"labels.pdf"_s);
        // Each handler is armed before the action that opens its modal, because that action blocks
        // while the modal runs. The preview handler arms the file-dialog handler before triggering
        // the save.
        onNextModal([&](QWidget *preview) {
            onNextModal([&](QWidget *files) {
                test::chooseFile(qobject_cast<QFileDialog *>(files), pdf);
                onNextModal([](QWidget *preview) { preview->close(); });
            });
            preview->findChild<QAction *>(u"ActSavePdf"_s)->trigger();
        });
        child<QPushButton>(window, u"SbtPreview"_s)->click();
        QProcess text;
        // The "-" argument sends the text to stdout. The checks look for both sort codes, the
        // SortNum 12 and the CodeSet 上 of book 0001.
        text.start(u"pdftotext"_s, {pdf, u"-"_s});
        QVERIFY(text.waitForFinished());
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        for (const QString &expected : {u"I242.4"_s, u"12"_s, u"上"_s, u"O17"_s})
            QVERIFY2(printed.contains(expected), qPrintable(expected + u" not in: "_s + printed));
    }

    void nothingToPrintIsSaidInsteadOfAnEmptyReport()
    {
        TFrmPrintBar window(m_library->context);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Previewing before anything has been generated gives a prompt rather than opening a
        // report.
        child<QPushButton>(window, u"SbtPreview"_s)->click();
        QCOMPARE(m_library->prompt.texts(), QStringList{u"没有要打印的标签，请先生成！"_s});
    }

    void theHelpGivesItsThreeHints()
    {
        TFrmPrintBar window(m_library->context);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QString hints;
        // The help dialog is checked and closed inside the handler. The text is copied out first,
        // because the dialog is gone once click() returns.
        onNextModal([&](QWidget *help) {
            QCOMPARE(help->windowTitle(), u"报表帮助"_s);
            hints = help->findChild<QPlainTextEdit *>(u"Memo1"_s)->toPlainText();
            help->findChild<QPushButton *>(u"BtExit"_s)->click();
        });
        child<QPushButton>(window, u"SbtHelp"_s)->click();
        for (const QString &start : {u"1、"_s, u"2、"_s, u"3、"_s})
            QVERIFY(hints.contains(start));
    }
};

QTEST_MAIN(PrintBarTest)
#include "PrintBarTest.moc"
