/*
 * Tests two statistics windows, the holdings by class and the circulation by class, along with the
 * chart dialog that the circulation window opens. init seeds five books in classes I, I1, I2 and
 * O1 and five loans from 2024-02-28 to 2024-03-20, with the business date set to 2024-03-20.
 * column() turns a window's result rows into a map from class number to one integer field, and
 * classesUnder() counts direct subclasses in the Type table, so row counts are checked against
 * that table rather than against fixed numbers.
 */
#include "support/ModalSteps.h"
#include "support/WindowLibrary.h"

#include "core/framework/PagedResult.h"
#include "gui/controls/DateBox.h"
#include "gui/statistics/BaseChart.h"
#include "gui/statistics/QryBorrowS.h"
#include "gui/statistics/QryDataS.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPieSeries>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <numeric>

using namespace Qt::StringLiterals;
using namespace tarvo;
using namespace tarvo::gui;
using tarvo::test::onNextModal;

// Each test builds its own library in init and drops it in cleanup.
class StatisticsWindowsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::WindowLibrary> m_library;

    // The rows of a statistics window by class number: the given field's values.
    QHash<QString, int> column(TMDIBaseQuery &window, const QString &field)
    {
        // QHash::insert replaces, so if a class number repeats, the last row's value wins; a
        // missing field reads as 0.
        QHash<QString, int> values;
        for (qsizetype r = 0; r < window.result()->count(); ++r)
            values.insert(window.result()->value(r, u"Sortcode"_s).toString(),
                          window.result()->value(r, field).toInt());
        return values;
    }
    // The number of direct subclasses of a class.
    int classesUnder(const QString &sortCode)
    {
        // Finds the class's key by its number, then counts the Type rows whose ParentKey is that
        // key.
        return m_library->count(u"select count(*) from Type where ParentKey = (select min(sKey) from Type"
                                " where SortCode = '"_s +
                                sortCode + u"')"_s);
    }

private slots:
    void init()
    {
        m_library = std::make_unique<test::WindowLibrary>();
        m_library->state.BusinessDate = QDate(2024, 3, 20);
        m_library->db.exec(u"insert into BookInfo (Code, Name, SortCode, BookPrice, IsOut) values "
                           "('C1', '红楼梦', 'I2', 10, null), ('C2', '水浒传', 'I2', 20, '外借'),"
                           " ('C3', '诗经', 'I1', 8, null), ('C4', '文学概论', 'I', 30, null),"
                           " ('C5', '高等数学', 'O1', 25, null)"_s);
        // Loans: C1, C2, C5 and C5 again in March, and C3 on 2024-02-28; all except C2 are
        // returned.
        m_library->db.exec(u"insert into BorrowInfo (Code, Rcode, State, BorrowDate, SortCode) values "
                           "('C1', 'R1', '已还', '2024-03-01', 'I2'), ('C2', 'R1', '未还', '2024-03-20', 'I2'),"
                           " ('C5', 'R2', '已还', '2024-03-05', 'O1'), ('C5', 'R2', '已还', '2024-03-12', 'O1'),"
                           " ('C3', 'R2', '已还', '2024-02-28', 'I1')"_s);
    }
    void cleanup() { m_library.reset(); }

    // The top level lists every class; a class typed in the box lists its direct
    // subclasses and says what is filed on it; the state narrows the copies.
    void holdingsByLevelAndState()
    {
        TFrmQryBookDataS window(m_library->context);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(), u"馆藏图书分类统计"_s);
        // The top level lists one row for each class whose ParentKey is '00'.
        QCOMPARE(window.result()->count(), m_library->count(u"select count(*) from Type where ParentKey = '00'"_s));
        QCOMPARE(column(window, u"BookQty"_s).value(u"I"_s), 4);
        // A class with no books is still listed, with 0.
        QCOMPARE(column(window, u"BookQty"_s).value(u"A"_s), 0);

        auto *sort = window.findChild<QLineEdit *>(u"EditSort"_s);
        sort->setText(u"I"_s);
        QTest::keyClick(sort, Qt::Key_Return);
        QCOMPARE(window.result()->count(), classesUnder(u"I"_s));
        QCOMPARE(column(window, u"BookQty"_s).value(u"I2"_s), 2);
        QCOMPARE(column(window, u"BookSum"_s).value(u"I2"_s), 30);
        QCOMPARE(window.findChild<QLabel *>(u"LbOnClass"_s)->text(), u"本类直接归档: 1 册, 金额 30.00 元"_s);

        window.findChild<QComboBox *>(u"CmbState"_s)->setCurrentText(u"外借"_s);
        window.findChild<QToolButton *>(u"BtFind"_s)->click();
        // With only books out counted, C2 is left: I2 has 1 and I1 has 0.
        QCOMPARE(column(window, u"BookQty"_s).value(u"I2"_s), 1);
        QCOMPARE(column(window, u"BookQty"_s).value(u"I1"_s), 0);

        sort->setText(u"无此类"_s);
        QTest::keyClick(sort, Qt::Key_Return);
        // An unknown class number gives a prompt.
        QCOMPARE(m_library->prompt.texts(), QStringList{u"无此分类号!"_s});
    }

    // The period starts as the business date's month; the chart switches from pie to
    // bar, then to the returned counts as bars, and saves as PNG and PDF; the period
    // chosen stays after the chart closes.
    void circulationAndItsChart()
    {
        TFrmQryBorrowS window(m_library->context);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *from = window.findChild<DateBox *>(u"DateFrom"_s);
        // The period runs from the first of the business date's month to the business date.
        QCOMPARE(from->date(), QDate(2024, 3, 1));
        QCOMPARE(window.findChild<DateBox *>(u"DateTo"_s)->date(), QDate(2024, 3, 20));
        QCOMPARE(column(window, u"BookQty"_s).value(u"I"_s), 2);
        QCOMPARE(column(window, u"BeQty"_s).value(u"O"_s), 2);
        from->setDate(QDate(2024, 2, 1));
        window.findChild<QToolButton *>(u"BtFind"_s)->click();
        // From 1 February the C3 loan of 28 February is added: 3.
        QCOMPARE(column(window, u"BookQty"_s).value(u"I"_s), 3);

        QTemporaryDir folder;
        QStringList series;
        QList<double> returned;
        onNextModal([&](QWidget *modal) {
            auto *chart = qobject_cast<TFrmBaseChart *>(modal);
            QVERIFY(chart);
            // Records the chart's first series type before switching, to show it starts as a pie.
            series << QString::fromLatin1(chart->chart()->series().first()->metaObject()->className());
            chart->findChild<QPushButton *>(u"SbtType2"_s)->click();
            chart->findChild<QComboBox *>(u"CmbItem"_s)->setCurrentText(u"已还数"_s);
            // SbtType2 gives bars, and ChartKind reads 2.
            QCOMPARE(chart->ChartKind, 2);
            auto *bars = qobject_cast<QBarSeries *>(chart->chart()->series().first());
            QVERIFY(bars);
            for (int i = 0; i < bars->barSets().first()->count(); ++i)
                returned << bars->barSets().first()->at(i);
            // Save writes PNG or PDF according to the file name's extension.
            QVERIFY(chart->Save(folder.filePath(u"chart.png"_s)));
            QVERIFY(chart->Save(folder.filePath(u"chart.pdf"_s)));
            chart->reject();
        });
        window.findChild<QToolButton *>(u"BtChart"_s)->click();
        QCOMPARE(series, QStringList{u"QPieSeries"_s});
        // One bar per class, the returned counts: I (2), O (2), the rest 0.
        QCOMPARE(returned.size(), window.result()->count());
        QCOMPARE(std::accumulate(returned.cbegin(), returned.cend(), 0.0), 4.0);
        const QImage picture(folder.filePath(u"chart.png"_s));
        QVERIFY(picture.width() > 800);
        QFile pdf(folder.filePath(u"chart.pdf"_s));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        // A PDF file begins with the %PDF header.
        QVERIFY(pdf.read(5).startsWith("%PDF"));
        // Closing the chart leaves the period that was chosen.
        QCOMPARE(from->date(), QDate(2024, 2, 1));
        QVERIFY(m_library->prompt.shown.isEmpty());
    }
};

// Creates the application and runs the private slots in order, each between init and cleanup.
QTEST_MAIN(StatisticsWindowsTest)
#include "StatisticsWindowsTest.moc"
