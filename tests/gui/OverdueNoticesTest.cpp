/*
 * Tests printing and designing overdue notices for the book collection. Each test's WindowLibrary
 * sets a library name and a fine of 0.1 in its parameters. It seeds three readers in two
 * departments, each holding one book borrowed 40 days before m_day and due 10 days before it; any
 * saved notice template is removed. Printed output is checked by saving the preview as a PDF and
 * reading its pages back with the pdftotext tool. Calls that should only show a message run under
 * opensNoWindow, which closes any modal window that comes up anyway.
 */
#include "support/ModalSteps.h"
#include "support/WindowLibrary.h"

#include "core/app/Parameters.h"
#include "core/catalogue/Collection.h"
#include "gui/queries/NoticeDesigner.h"
#include "gui/queries/OverdueNotices.h"
#include "report/NoticeTemplate.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace tarvo;
using namespace tarvo::gui;
using tarvo::test::onNextModal;

class OverdueNoticesTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home; // the program folder: its report/ starts empty
    std::unique_ptr<test::WindowLibrary> m_library;
    // Every loan is due 10 days before this day, so on it each reader is 10 days overdue; 10 × 0.1
    // gives the 1.00 fine on a notice.
    const QDate m_day{2024, 3, 5};

    QString noticePath() const { return report::NoticeTemplate::path(Collection::books()); }

    // Each page's text, white space taken out.
    static QStringList pdfPages(const QString &pdf)
    {
        QProcess tool;
        // pdftotext writes the text to standard output when given "-"; a form feed separates the
        // pages.
        tool.start(u"pdftotext"_s, {pdf, u"-"_s});
        tool.waitForFinished(60000);
        QStringList pages;
        for (QString page : QString::fromUtf8(tool.readAllStandardOutput()).split(u'\f'))
            pages << page.remove(QRegularExpression(u"\\s"_s));
        // Empty entries, such as the one after the last form feed, are dropped so the list holds
        // one entry per page.
        pages.removeAll(QString());
        return pages;
    }

    // Previews the notices and saves them from the preview as a PDF.
    void previewToPdf(const QString &department, const QString &pdf)
    {
        // The file-dialog handler is registered from within the preview's handler, before
        // ActSavePdf is triggered, so it answers the chooser that action opens.
        onNextModal([pdf](QWidget *preview) {
            onNextModal([pdf](QWidget *files) {
                auto *chooser = qobject_cast<QFileDialog *>(files);
                QVERIFY(chooser);
                test::chooseFile(chooser, pdf);
            });
            preview->findChild<QAction *>(u"ActSavePdf"_s)->trigger();
            preview->close();
        });
        // The last argument asks for a preview; the notices are for the books collection on m_day,
        // limited to one department.
        PrintOverdueNotices(nullptr, m_library->context, Collection::books(), m_day, department, true);
    }

    // Runs a call that must open no window; one that opens is closed and told.
    bool opensNoWindow(const std::function<void()> &call)
    {
        bool opened = false;
        QTimer watch;
        // Every 200 ms it looks for a modal window; one that is found is counted and closed, so
        // the call can return.
        watch.setInterval(200);
        connect(&watch, &QTimer::timeout, this, [&] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                opened = true;
                modal->close();
            }
        });
        watch.start();
        call();
        return !opened;
    }

private slots:
    void initTestCase()
    {
        QDir().mkpath(m_home.filePath(u"report"_s));
        qputenv("TARVO_HOME", QFile::encodeName(m_home.path()));
    }

    void init()
    {
        m_library = std::make_unique<test::WindowLibrary>();
        Database &db = m_library->db;
        // Parameters are loaded or created, changed, then saved before any notice reads them.
        AcctInfoRow row = Parameters::loadOrCreate(db);
        row.CorpName = u"南山区图书馆"_s;
        row.IfFine = true;
        row.PerFine = 0.1;
        Parameters::save(db, row);
        db.exec(u"insert into ReaderInfo (Code, Name, Department) values ('R1', '张三', '高一(1)班'),"
                " ('R2', '李四', '高一(1)班'), ('R3', '王五', '高一(2)班')"_s);
        db.exec(u"insert into BookInfo (Code, Name) values ('B1', '红楼梦'), ('B2', '水浒传'), ('B3', '西游记')"_s);
        const QString loans[][2] = {{u"B1"_s, u"R1"_s}, {u"B2"_s, u"R2"_s}, {u"B3"_s, u"R3"_s}};
        // Each reader gets one unreturned loan: B1 to R1, B2 to R2 and B3 to R3.
        for (const auto &loan : loans)
            db.exec(
                u"insert into BorrowInfo (Code, Rcode, State, BorrowDate, ReturnDate) values (?, ?, '未还', ?, ?)"_s,
                {loan[0], loan[1], m_day.addDays(-40), m_day.addDays(-10)});
        // Removed so each test starts without a saved template.
        QFile::remove(noticePath());
    }

    void cleanup() { m_library.reset(); }

    void aDepartmentsNoticesPreviewedAndSavedAsPdf()
    {
        const QString pdf = m_library->filePath(u"notices.pdf"_s);
        previewToPdf(u"高一(1)班"_s, pdf);
        const QStringList pages = pdfPages(pdf);
        // 高一(1)班 has two readers, so two pages: 李四 first, then 张三 with the 1.00 fine; 王五 is in
        // another department and must not appear.
        QCOMPARE(pages.size(), 2);
        QVERIFY2(pages.at(0).contains(u"李四"_s) && pages.at(0).contains(u"B2"_s), qPrintable(pages.at(0)));
        QVERIFY(pages.at(1).contains(u"张三"_s) && pages.at(1).contains(u"逾期罚款合计1.00元"_s));
        QVERIFY(!pages.join(QString()).contains(u"王五"_s));
        QVERIFY(pages.at(0).contains(u"南山区图书馆"_s) && pages.at(0).contains(u"催还通知单"_s));
        QVERIFY(m_library->prompt.shown.isEmpty());
    }

    void nobodyOverdueIsSaidAndNothingPrinted()
    {
        // Ten days earlier is the due date itself, so nobody is overdue, whether the notices are
        // previewed or printed.
        for (const bool preview : {true, false}) {
            QVERIFY(opensNoWindow([&] {
                PrintOverdueNotices(nullptr, m_library->context, Collection::books(), m_day.addDays(-10), QString(),
                                    preview);
            }));
        }
        QVERIFY(opensNoWindow([&] {
            // A department that has no readers gives the same message; with the two calls above it
            // makes three in all.
            PrintOverdueNotices(nullptr, m_library->context, Collection::books(), m_day, u"高二(1)班"_s, true);
        }));
        QCOMPARE(m_library->prompt.texts(), QStringList(3, u"没有逾期未还的读者"_s));
    }

    void aBrokenTemplateIsSaidAndNothingPrinted()
    {
        QFile broken(noticePath());
        QVERIFY(broken.open(QIODevice::WriteOnly));
        // Valid JSON whose kind is not a notice, so loading fails; one message is shown and no
        // window opens.
        broken.write("{\"kind\": \"list\"}");
        broken.close();
        QVERIFY(opensNoWindow(
            [&] { PrintOverdueNotices(nullptr, m_library->context, Collection::books(), m_day, QString(), true); }));
        QCOMPARE(m_library->prompt.shown.size(), 1);
        QVERIFY2(m_library->prompt.shown.first().text.contains(u"不是通知单模板"_s),
                 qPrintable(m_library->prompt.shown.first().text));
    }

    void theDesignersLinesArePrintedOnceSaved()
    {
        onNextModal([](QWidget *modal) {
            auto *designer = qobject_cast<TFrmNoticeDesigner *>(modal);
            QVERIFY(designer);
            // Begun from the delivered template.
            QCOMPARE(designer->currentNotice().layout.title, u"催还通知单"_s);
            // The header gets one line with a placeholder and a trailing newline; the saved header
            // holds just that one line.
            designer->findChild<QPlainTextEdit *>(u"MemoHeader"_s)->setPlainText(u"致{Department}班主任：\n"_s);
            designer->findChild<QPlainTextEdit *>(u"MemoFooter"_s)->setPlainText(u">{CorpName}敬上"_s);
            QVERIFY(designer->Save());
            designer->close();
        });
        DesignOverdueNotices(nullptr, m_library->context, Collection::books(), m_day);
        // Saving shows one message.
        QCOMPARE(m_library->prompt.texts(), QStringList{u"报表已保存。"_s});
        const auto saved = report::NoticeTemplate::load(noticePath());
        QVERIFY(saved.has_value());
        QCOMPARE(saved->header, QStringList{u"致{Department}班主任："_s});

        const QString pdf = m_library->filePath(u"designed.pdf"_s);
        previewToPdf(u"高一(2)班"_s, pdf);
        const QStringList pages = pdfPages(pdf);
        // 高一(2)班 has one reader, so one page; {Department} and {CorpName} are filled with that
        // department and the library name.
        QCOMPARE(pages.size(), 1);
        QVERIFY2(pages.first().contains(u"致高一(2)班班主任："_s) && pages.first().contains(u"南山区图书馆敬上"_s),
                 qPrintable(pages.first()));
        QVERIFY(!pages.first().contains(u"以上共"_s)); // the delivered lines are gone
    }
};

QTEST_MAIN(OverdueNoticesTest)
#include "OverdueNoticesTest.moc"
