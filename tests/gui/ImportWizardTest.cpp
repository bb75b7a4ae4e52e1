/*
 * Runs the catalogue's import wizard on Excel, DBF, the program's own Excel export and CSV files,
 * and reads the imported rows back from BookInfo. importInto registers a handler for the next
 * modal window, clicks the catalogue's Excel button, then steps through the wizard's three pages,
 * calling the test's Steps callbacks at each one before pressing next. The last press runs the
 * import, and the tests check the rows written and the single summary message. WindowLibrary gives
 * each test a fresh database and prompt.
 */
#include "support/DbfWriter.h"
#include "support/ModalSteps.h"
#include "support/WindowLibrary.h"

#include "core/framework/GbkCodec.h"
#include "core/framework/XlsxExport.h"
#include "gui/catalogue/BookData.h"
#include "gui/catalogue/ImportData.h"
#include "gui/controls/DataGrid.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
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

// 数据导入 driven page by page from the book catalogue's Excel import button, as a
// librarian goes through it; the rows are read back from the database.
class ImportWizardTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::WindowLibrary> m_library;

    // What a test does on each page of the wizard.
    struct Steps
    {
        std::function<void(TFrmImportData &)> source;    // page 1, after the file is chosen
        std::function<void(QTableWidget &)> preview;     // page 2
        std::function<void(TFrmImportData &)> mapping;   // page 3, before 导入
        std::function<void(TFrmImportData &)> importing; // just before 导入 is clicked
    };

    // Scans FieldGrid for the row whose first cell names the field and returns the column chooser
    // in its fourth cell, or null when no row matches.
    static QComboBox *columnOf(TFrmImportData &wizard, const QString &field)
    {
        auto *fields = wizard.findChild<QTableWidget *>(u"FieldGrid"_s);
        for (int r = 0; r < fields->rowCount(); ++r) {
            if (fields->item(r, 0)->text() == field)
                return qobject_cast<QComboBox *>(fields->cellWidget(r, 3));
        }
        return nullptr;
    }

    // Sets each field's chooser to a source column; a missing field or option fails with the pair
    // in the message.
    static void map(TFrmImportData &wizard, const QList<std::pair<QString, QString>> &pairs)
    {
        for (const auto &[field, column] : pairs) {
            QComboBox *box = columnOf(wizard, field);
            QVERIFY2(box && box->findText(column) >= 0, qPrintable(field + u" → "_s + column));
            box->setCurrentText(column);
        }
    }

    // Opens the wizard from the catalogue and goes through its pages with `path`.
    void importInto(TFrmBookData &list, const QString &path, const Steps &steps)
    {
        // Stays false unless the handler ran, which proves the Excel button really opened the
        // wizard.
        bool driven = false;
        onNextModal([&](QWidget *modal) {
            auto *wizard = qobject_cast<TFrmImportData *>(modal);
            QVERIFY(wizard);
            auto *pages = wizard->findChild<QStackedWidget *>();
            auto *next = wizard->findChild<QPushButton *>(u"BtNext"_s);
            auto *file = wizard->findChild<QLineEdit *>(u"EditFile"_s);
            QCOMPARE(pages->currentWidget()->objectName(), u"ImportType"_s);
            file->setText(path);
            // setText alone does not emit editingFinished; the wizard reads the file on that
            // signal.
            emit file->editingFinished();
            if (steps.source)
                steps.source(*wizard);
            next->click();
            QCOMPARE(pages->currentWidget()->objectName(), u"PreData"_s);
            if (steps.preview)
                steps.preview(*wizard->findChild<QTableWidget *>(u"PreGrid"_s));
            next->click();
            QCOMPARE(pages->currentWidget()->objectName(), u"SetField"_s);
            if (steps.mapping)
                steps.mapping(*wizard);
            // On the field page the next button has turned into 导入.
            QCOMPARE(next->text(), u"导入"_s);
            if (steps.importing)
                steps.importing(*wizard);
            // Runs the import; the modal wizard closes after it.
            next->click();
            driven = true;
        });
        // Opens the wizard modally; the click returns only after the handler has finished.
        list.findChild<QToolButton *>(u"BtExcel"_s)->click();
        QVERIFY(driven);
    }

private slots:
    void initTestCase()
    {
        // The delivered character table, for the input codes of titles.
        qputenv("TARVO_HOME", QFile::encodeName(QDir(QStringLiteral(TARVO_SOURCE_DIR)).filePath(u"resources"_s)));
    }

    // A fresh library and business date for every test.
    void init()
    {
        m_library = std::make_unique<test::WindowLibrary>();
        m_library->state.BusinessDate = QDate(2024, 5, 6);
    }

    void cleanup() { m_library.reset(); }

    // A workbook written by another spreadsheet program, its cells formatted.
    void workbookIntoTheCatalogue()
    {
        TFrmBookData list(m_library->context);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // A workbook kept with the sources, with three sheets and three data rows.
        const QString path = QDir(QStringLiteral(TARVO_SOURCE_DIR)).filePath(u"tests/fixtures/import/books.xlsx"_s);
        importInto(list, path,
                   {[](TFrmImportData &wizard) {
                        // The wizard detects the kind of file on its own from the file name.
                        QCOMPARE(wizard.findChild<QLabel *>(u"LblKind"_s)->text(), u"Excel"_s);
                        QVERIFY(wizard.findChild<QRadioButton *>(u"RbExcel"_s)->isChecked());
                        QCOMPARE(wizard.findChild<QComboBox *>(u"CbSheet"_s)->count(), 3);
                        QCOMPARE(wizard.findChild<QLineEdit *>(u"EditRows"_s)->text(), u"3"_s);
                    },
                    [](QTableWidget &preview) {
                        QCOMPARE(preview.rowCount(), 3);
                        QCOMPARE(preview.item(0, 2)->text(), u"12.50"_s); // as the sheet shows the price
                    },
                    [](TFrmImportData &wizard) {
                        // Writer is matched to 作者 by the column title before any mapping is set.
                        QCOMPARE(columnOf(wizard, u"Writer"_s)->currentText(), u"作者"_s); // by its title
                        map(wizard, {{u"Code"_s, u"编号"_s},
                                     {u"Name"_s, u"书名"_s},
                                     {u"BookPrice"_s, u"定价"_s},
                                     {u"RegDate"_s, u"登记日期"_s}});
                    },
                    {}});

        // Py is filled with hlm, the input code of the title, from the character table set in
        // initTestCase.
        QCOMPARE(m_library->text(u"select Name || '/' || Py || '/' || BookPrice || '/' || RegDate || '/' || Writer "
                                 "from BookInfo where Code = '0012'"_s),
                 u"红楼梦/hlm/12.5/2024-05-06/曹雪芹"_s);
        QCOMPARE(
            m_library->text(u"select Name || '/' || BookPrice || '/' || Writer from BookInfo where Code = 'TS002'"_s),
            u"西游记/0.3/1200"_s);
        // The import ends with one summary message.
        QCOMPARE(m_library->prompt.texts().size(), 1);
        // Of the three rows, two were added and one was skipped.
        QVERIFY(m_library->prompt.texts().first().startsWith(u"新增 2 条，更新 0 条，跳过 1 条"_s));
        QCOMPARE(list.findChild<QLineEdit *>(u"EditQty"_s)->text(), u"2"_s); // the list read again
    }

    // A dBase table in GBK, as older library programs leave them.
    void dbfIntoTheCatalogue()
    {
        const QString path = m_library->filePath(u"books.dbf"_s);
        GbkCodec gbk;
        // Titles are stored as GBK bytes, numbers and dates as text, as dBase keeps them.
        const QList<QList<QByteArray>> records{{"D001", gbk.fromUnicode(u"三国演义"), "25.5", "20230102"},
                                               {"D002", gbk.fromUnicode(u"水浒传"), "30", "20230315"}};
        // Four fields: two character fields, a numeric field with 2 decimals and an 8-character
        // date field; the callback returns record r.
        QVERIFY(test::writeDbf(path, {{"BH", 'C', 10}, {"SM", 'C', 40}, {"DJ", 'N', 10, 2}, {"RQ", 'D', 8}},
                               int(records.size()), [&records](int r) { return records.at(r); }));
        TFrmBookData list(m_library->context);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        importInto(
            list, path,
            {[](TFrmImportData &wizard) {
                 QCOMPARE(wizard.findChild<QLabel *>(u"LblKind"_s)->text(), u"DBF"_s);
                 QVERIFY(wizard.findChild<QRadioButton *>(u"RbDbf"_s)->isChecked());
                 QCOMPARE(wizard.findChild<QLineEdit *>(u"EditRows"_s)->text(), u"2"_s);
             },
             [](QTableWidget &preview) {
                 QCOMPARE(preview.rowCount(), 2);
                 // The GBK title is shown decoded in the preview.
                 QCOMPARE(preview.item(1, 1)->text(), u"水浒传"_s);
             },
             [](TFrmImportData &wizard) {
                 map(wizard,
                     {{u"Code"_s, u"BH"_s}, {u"Name"_s, u"SM"_s}, {u"BookPrice"_s, u"DJ"_s}, {u"RegDate"_s, u"RQ"_s}});
             },
             {}});
        // DBF dates such as 20230102 become 2023-01-02; 30 is stored as the number 30.0.
        QCOMPARE(m_library->text(u"select group_concat(Code || '/' || Name || '/' || BookPrice || '/' || RegDate, ' ') "
                                 "from (select * from BookInfo order by Code)"_s),
                 u"D001/三国演义/25.5/2023-01-02 D002/水浒传/30.0/2023-03-15"_s);
        QVERIFY(m_library->prompt.texts().value(0).startsWith(u"新增 2 条"_s));
    }

    // 本系统格式: the catalogue exported to Excel goes back in by its column titles.
    void ownExportBackIntoTheCatalogue()
    {
        // The second book has no registration date, to check that an empty cell comes back as
        // null.
        m_library->db.exec(u"insert into BookInfo (Code, Name, SortCode, BookPrice, RegDate) values "
                           "('0012', '红楼梦', 'I24', 1234.5, '2024-05-06'), ('0013', '西游记', 'I24', 8, null)"_s);
        TFrmBookData list(m_library->context);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const QString path = m_library->filePath(u"图书.xlsx"_s);
        QString error;
        // Writes the grid as it is shown, with its display titles as column headers.
        QVERIFY2(XlsxExport::write(path, list.grid()->shownData(), &error), qPrintable(error));
        // The table is emptied so that the import has to add both books again.
        m_library->db.exec(u"delete from BookInfo"_s);

        importInto(list, path,
                   {[](TFrmImportData &wizard) {
                        // The own-format choice turns off the row box.
                        wizard.findChild<QRadioButton *>(u"RbOwn"_s)->setChecked(true);
                        QVERIFY(!wizard.findChild<QLineEdit *>(u"EditRows"_s)->isEnabled());
                    },
                    {},
                    [](TFrmImportData &wizard) {
                        // Fields are matched to the exported titles without mapping.
                        QCOMPARE(columnOf(wizard, u"Code"_s)->currentText(), u"书籍编号"_s);
                        QCOMPARE(columnOf(wizard, u"BookPrice"_s)->currentText(), u"书籍价格"_s);
                    },
                    {}});
        // Both rows round-trip; the null date is still null after import.
        QCOMPARE(
            m_library->text(u"select group_concat(Code || '/' || Name || '/' || SortCode || '/' || BookPrice || '/' || "
                            "coalesce(RegDate, '-'), ' ') from (select * from BookInfo order by Code)"_s),
            u"0012/红楼梦/I24/1234.5/2024-05-06 0013/西游记/I24/8.0/-"_s);
        QCOMPARE(m_library->prompt.texts().size(), 1);
        QVERIFY(m_library->prompt.texts().value(0).startsWith(u"新增 2 条"_s));
    }

    // 停止 while the progress bar runs: the batches written stay, the summary says so.
    void stoppedImportKeepsTheBatchesWritten()
    {
        // 12000 rows, more than one batch, so a stop can land between batches.
        const QString path = m_library->filePath(u"many.csv"_s);
        QFile csv(path);
        QVERIFY(csv.open(QIODevice::WriteOnly));
        // The header uses the titles of the program's own export.
        csv.write(u"书籍编号,中文名称\n"_s.toUtf8());
        for (int i = 1; i <= 12000; ++i)
            csv.write("S" + QByteArray::number(i) + ",book\n");
        csv.close();
        TFrmBookData list(m_library->context);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        importInto(list, path, {{}, {}, {}, [](TFrmImportData &wizard) {
                                    // Clicked at the first moment the wizard listens: after the first batch.
                                    auto *stop = wizard.findChild<QPushButton *>(u"BtCancel"_s);
                                    // A zero timer fires at the next turn of the event loop, which
                                    // the comment above places after the first batch.
                                    QTimer::singleShot(0, stop, [stop] {
                                        QCOMPARE(stop->text(), u"停止"_s);
                                        stop->click();
                                    });
                                }});
        // Only the first batch, 5000 rows, was written before the stop.
        QCOMPARE(m_library->count(u"select count(*) from BookInfo"_s), 5000);
        QVERIFY(m_library->prompt.texts().value(0).startsWith(u"新增 5000 条"_s));
        QVERIFY(m_library->prompt.texts().value(0).endsWith(u"导入已按要求停止，停止前写入的行已保留"_s));
    }
};

// Creates the application and runs the wizard tests.
QTEST_MAIN(ImportWizardTest)
#include "ImportWizardTest.moc"
