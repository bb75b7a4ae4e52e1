/*
 * Tests the reader-card dialog and the card designer. initTestCase copies the front and back card
 * templates into a temporary program folder and sets TARVO_HOME. init sets a business date and a
 * library name, inserts four readers and loads the parameters. The slots cover five things:
 * choosing the card side, keeping the card rules, printing the cards of the readers a list shows,
 * and two designer sessions. The designer sessions edit items with mouse and keyboard and reload
 * the saved template to check the result. Printed and drawn output is verified with pdftotext and
 * zbarimg.
 */
#include "support/ModalSteps.h"
#include "support/WindowLibrary.h"

#include "core/app/AppState.h"
#include "core/app/Parameters.h"
#include "core/db/Database.h"
#include "core/db/DeliveredDatabase.h"
#include "gui/controls/DataGrid.h"
#include "gui/framework/CardDesigner.h"
#include "gui/framework/CardItem.h"
#include "gui/readers/PrintReaderCard.h"
#include "gui/readers/ReaderData.h"
#include "report/LabelPreset.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGraphicsView>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace tarvo;
using namespace tarvo::gui;
using tarvo::test::onNextModal;

class ReaderCardTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home; // the program folder, with its own copy of the report templates
    std::unique_ptr<test::WindowLibrary> m_library;

    // With an empty name this gives the report folder itself, which is how initTestCase creates
    // it.
    QString templatePath(const QString &name) const { return m_home.filePath(u"report/"_s + name); }

    // The reader numbers of the rows a card dialog was given, in their order.
    static QStringList codes(const TFrmPrintReaderCard &dialog)
    {
        QStringList result;
        const int code = int(dialog.fields().indexOf(u"Code"_s));
        for (qsizetype r = 0; dialog.rows() && r < dialog.rows()->count(); ++r)
            result << dialog.rows()->value(r, code).toString();
        return result;
    }

private slots:
    void initTestCase()
    {
        QDir().mkpath(templatePath(QString()));
        const QDir delivered(QStringLiteral(TARVO_SOURCE_DIR) + u"/resources/report"_s);
        for (const QString &name : {u"ReaderCard.rmf"_s, u"ReaderCardB.rmf"_s})
            QVERIFY(QFile::copy(delivered.filePath(name), templatePath(name)));
        qputenv("TARVO_HOME", QFile::encodeName(m_home.path()));
    }

    void init()
    {
        m_library = std::make_unique<test::WindowLibrary>();
        m_library->state.BusinessDate = QDate(2024, 5, 6);
        m_library->state.sysParams.CorpName = u"南山区图书馆"_s;
        m_library->db.exec(
            u"insert into ReaderInfo (Code, Name, SortCode, Py) values ('2001', '张三', '学生', 'zs'), "
            "('2002', '李四', '教师', 'ls'), ('2003', '张珊', '学生', 'zs'), ('2004', '王五', '教师', 'ww')"_s);
        // Run after the inserts, so the parameters exist in the database before any dialog in the
        // slot opens.
        Parameters::loadOrCreate(m_library->db);
    }

    void cleanup() { m_library.reset(); }

    void theSideChoosesTheTemplate()
    {
        TFrmPrintReaderCard dialog(m_library->context, nullptr, {});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *front = dialog.findChild<QRadioButton *>(u"Rb1"_s);
        auto *back = dialog.findChild<QRadioButton *>(u"Rb2"_s);
        QVERIFY(front->isChecked());
        QCOMPARE(dialog.ReportFile, u"ReaderCard.rmf"_s);
        back->click();
        QCOMPARE(dialog.ReportFile, u"ReaderCardB.rmf"_s);
        front->click();
        QCOMPARE(dialog.ReportFile, u"ReaderCard.rmf"_s);
    }

    void theRulesAreKeptOnlyWhenLeavingThroughExit_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("kept");
        // The exit button and Esc keep the edited rules. The window's close box drops them.
        QTest::newRow("退出(&E)") << u"exit"_s << true;
        QTest::newRow("Esc") << u"escape"_s << true;
        QTest::newRow("close box") << u"close"_s << false;
    }

    void theRulesAreKeptOnlyWhenLeavingThroughExit()
    {
        QFETCH(QString, way);
        QFETCH(bool, kept);
        const QString rules = u"1、凭证借书，不得转借。\n2、遗失请立即挂失。"_s;
        {
            TFrmPrintReaderCard dialog(m_library->context, nullptr, {});
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            auto *memo = dialog.findChild<QPlainTextEdit *>(u"Memo1"_s);
            QCOMPARE(memo->toPlainText(), Parameters::defaultCardRules());
            memo->setPlainText(rules);
            if (way == u"exit")
                dialog.findChild<QPushButton *>(u"BtExit"_s)->click();
            else if (way == u"escape")
                QTest::keyClick(memo, Qt::Key_Escape);
            else
                dialog.close();
            QVERIFY(!dialog.isVisible());
        }
        TFrmPrintReaderCard again(m_library->context, nullptr, {});
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        QCOMPARE(again.findChild<QPlainTextEdit *>(u"Memo1"_s)->toPlainText(),
                 kept ? rules : Parameters::defaultCardRules());
        QVERIFY(m_library->prompt.shown.isEmpty());
    }

    void theCardsAreThoseOfTheListedReadersInTheListsOrder()
    {
        TFrmReaderData list(m_library->context);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        auto *search = list.findChild<QLineEdit *>(u"Editcode"_s);
        search->setText(u"zs"_s);
        QTest::keyClick(search, Qt::Key_Return);
        QCOMPARE(list.findChild<QLineEdit *>(u"EditQty"_s)->text(), u"2"_s);
        // Name, descending: the second click on its title.
        const QList<GridColumn> columns = list.grid()->model()->columns();
        int name = 0;
        while (name < columns.size() && columns.at(name).field.compare(u"Name"_s, Qt::CaseInsensitive) != 0)
            ++name;
        QVERIFY(name < columns.size());
        QHeaderView *titles = list.grid()->view()->horizontalHeader();
        // Each click lands 8 pixels into the Name section, halfway down the header. The second
        // click gives the descending order.
        for (int click = 0; click < 2; ++click)
            QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                              QPoint(titles->sectionViewportPosition(name) + 8, titles->height() / 2));

        const QString pdf = m_library->filePath(u"cards.pdf"_s);
        QStringList handed;
        // The dialog handler records the rows it was handed and arms the preview handler before
        // clicking preview. The preview handler in turn arms the file dialog, saves the PDF and
        // closes the preview, and only then is the card dialog left through BtExit.
        onNextModal([&](QWidget *modal) {
            auto *dialog = qobject_cast<TFrmPrintReaderCard *>(modal);
            QVERIFY(dialog);
            handed = codes(*dialog);
            // The preview saves the same cards as a PDF.
            onNextModal([&](QWidget *preview) {
                onNextModal([&](QWidget *files) {
                    auto *chooser = qobject_cast<QFileDialog *>(files);
                    QVERIFY(chooser);
                    test::chooseFile(chooser, pdf);
                });
                preview->findChild<QAction *>(u"ActSavePdf"_s)->trigger();
                preview->close();
            });
            dialog->findChild<QPushButton *>(u"SbtPreview"_s)->click();
            dialog->findChild<QPushButton *>(u"BtExit"_s)->click();
        });
        list.findChild<QPushButton *>(u"SBtCard"_s)->click();
        QCOMPARE(handed, (QStringList{u"2003"_s, u"2001"_s}));

        QProcess text;
        text.start(u"pdftotext"_s, {pdf, u"-"_s});
        // Allows 60 seconds rather than the default wait, since the conversion runs as an outside
        // process.
        QVERIFY(text.waitForFinished(60000));
        const QString cards = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(cards.contains(u"张三"_s) && cards.contains(u"张珊"_s), qPrintable(cards));
        QVERIFY(!cards.contains(u"李四"_s) && !cards.contains(u"王五"_s));
        QVERIFY(cards.indexOf(u"张珊"_s) < cards.indexOf(u"张三"_s));
        // The library name set in init is printed on the cards.
        QVERIFY(cards.contains(u"南山区图书馆"_s));
        QVERIFY(m_library->prompt.shown.isEmpty());
    }

    void theDesignerMovesResizesEditsAndSavesItems()
    {
        // The designer works on a copy, so saving does not alter the template the other slots use.
        const QString path = m_library->filePath(u"Card.rmf"_s);
        QVERIFY(QFile::copy(templatePath(u"ReaderCard.rmf"_s), path));
        const auto layout = report::CardTemplate::load(path);
        QVERIFY(layout.has_value());
        TFrmCardDesigner designer(m_library->context, *layout, path, report::CardData(nullptr, {u"Code"_s, u"Name"_s}));
        designer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&designer));
        QCOMPARE(designer.items().size(), layout->items.size());

        CardItem *name = nullptr;
        for (CardItem *item : designer.items())
            if (item->item().field == u"Name"_s)
                name = item;
        QVERIFY(name);
        const report::CardTemplate::Item before = name->item();
        QGraphicsView *view = designer.view();
        // Clicking the centre of the Name item selects it, and the side panel shows its field.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->mapFromScene(name->sceneBoundingRect().center()));
        QVERIFY(name->isSelected());
        QCOMPARE(designer.findChild<QComboBox *>(u"ItemField"_s)->currentText(), u"Name"_s);

        // Its corner handle is dragged, though the item below lies close under it.
        CardItem *below = nullptr;
        for (CardItem *item : designer.items())
            if (item->item().field == u"SortCode"_s)
                below = item;
        QVERIFY(below);
        const report::CardTemplate::Item under = below->item();
        // The item's bottom-right corner in its own coordinates, millimetres times kUnitsPerMm,
        // mapped to viewport pixels.
        const QPoint corner =
            view->mapFromScene(name->mapToScene(name->item().rect.size().width() * CardItem::kUnitsPerMm,
                                                name->item().rect.size().height() * CardItem::kUnitsPerMm));
        const QPoint pulled =
            corner + QPoint(0, view->mapFromScene(QPointF(0, 30)).y() - view->mapFromScene(QPointF()).y());
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, corner);
        QTest::mouseMove(view->viewport(), pulled);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, pulled);
        // The neighbour below is unchanged, which shows the press grabbed the handle and not the
        // item underneath.
        QCOMPARE(below->item().rect, under.rect);
        QVERIFY2(qAbs(name->item().rect.height() - before.rect.height() - 3) < 0.25,
                 qPrintable(QString::number(name->item().rect.height())));
        QCOMPARE(name->item().rect.topLeft(), before.rect.topLeft());
        const QRectF dragged = name->item().rect;

        // Each arrow moves the item by 0.5 mm: Left gives -0.5 in x and two Downs give +1.0 in y.
        // Shift+Right widens it by 0.5 instead of moving it.
        QTest::keyClick(view, Qt::Key_Left);
        QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
        const QRectF moved = dragged.translated(-0.5, 1.0).adjusted(0, 0, 0.5, 0);
        QCOMPARE(name->item().rect, moved);
        // The panel follows the item, and the item the panel.
        QCOMPARE(designer.findChild<QDoubleSpinBox *>(u"ItemGeometry1"_s)->value(), moved.y());
        designer.findChild<QDoubleSpinBox *>(u"ItemSize"_s)->setValue(14);
        QCOMPARE(name->item().font.size, 14.0);

        // An item added and deleted again leaves nothing behind.
        auto *add = designer.findChild<QToolButton *>(u"BtAddItem"_s);
        // The new barcode is appended last and selected. Focus goes back to the view so that
        // Delete removes it there.
        add->menu()->actions().at(3)->trigger(); // 条码
        QCOMPARE(designer.items().size(), layout->items.size() + 1);
        QCOMPARE(designer.items().last()->item().kind, report::CardTemplate::Item::Kind::Barcode);
        QVERIFY(designer.items().last()->isSelected());
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Delete);
        QCOMPARE(designer.items().size(), layout->items.size());

        designer.findChild<QPushButton *>(u"BtSave"_s)->click();
        QCOMPARE(m_library->prompt.texts(), QStringList{u"报表已保存。"_s});
        // Reloading the file proves the move, the resize and the font size were written, and the
        // deleted barcode was not.
        const auto saved = report::CardTemplate::load(path);
        QVERIFY(saved.has_value());
        QCOMPARE(saved->items.size(), layout->items.size());
        const auto savedName = std::find_if(saved->items.begin(), saved->items.end(),
                                            [](const report::CardTemplate::Item &i) { return i.field == u"Name"_s; });
        QVERIFY(savedName != saved->items.end());
        QCOMPARE(savedName->rect, moved);
        QCOMPARE(savedName->font.size, 14.0);
    }

    void theDesignerSetsTheBarcodeKindAndTheSheet()
    {
        const QString path = m_library->filePath(u"PrintBar.rmf"_s);
        QVERIFY(QFile::copy(QStringLiteral(TARVO_SOURCE_DIR) + u"/resources/report/PrintBar.rmf"_s, path));
        const auto layout = report::CardTemplate::load(path);
        QVERIFY(layout.has_value());
        TFrmCardDesigner designer(m_library->context, *layout, path, report::CardData(nullptr, {u"Barcode"_s}));
        designer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&designer));
        auto *preset = designer.findChild<QComboBox *>(u"CbxPreset"_s);
        // The preset box recognises the sheet the template already uses.
        QCOMPARE(preset->currentText(), u"A4 3×10 不干胶"_s);
        const auto barcodeItem = [&designer]() -> CardItem * {
            for (CardItem *item : designer.items())
                if (item->item().kind == report::CardTemplate::Item::Kind::Barcode)
                    return item;
            return nullptr;
        };
        QVERIFY(barcodeItem());
        QGraphicsView *view = designer.view();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->mapFromScene(barcodeItem()->sceneBoundingRect().center()));
        QVERIFY(barcodeItem()->isSelected());

        // The symbology and the number under the bars, by keyboard.
        auto *symbology = designer.findChild<QComboBox *>(u"ItemSymbology"_s);
        auto *textUnder = designer.findChild<QCheckBox *>(u"ItemTextUnder"_s);
        QVERIFY(symbology->isEnabled() && textUnder->isEnabled());
        QCOMPARE(symbology->currentText(), u"Code 128"_s);
        QVERIFY(textUnder->isChecked());
        symbology->setFocus();
        // End picks the last symbology, QR, and Space clears the number under the bars. Both
        // changes reach the item at once.
        QTest::keyClick(symbology, Qt::Key_End);
        QCOMPARE(symbology->currentText(), u"QR 码"_s);
        QCOMPARE(barcodeItem()->item().symbology, report::Barcode::Symbology::Qr);
        textUnder->setFocus();
        QTest::keyClick(textUnder, Qt::Key_Space);
        QVERIFY(!barcodeItem()->item().textUnder);

        // Without sample rows the designer shows a sample of the symbology, one a scanner reads.
        const QString shown = m_library->filePath(u"designer.png"_s);
        QVERIFY(view->viewport()->grab().save(shown));
        QProcess scanner;
        // Only the QR decoder is enabled. With --raw and --quiet the output is just the decoded
        // text, which must equal the Qr sample text.
        scanner.start(u"zbarimg"_s, {u"--quiet"_s, u"--raw"_s, u"-Sdisable"_s, u"-Sqrcode.enable"_s, shown});
        QVERIFY(scanner.waitForFinished(60000));
        QCOMPARE(QString::fromUtf8(scanner.readAllStandardOutput()).trimmed(),
                 report::Barcode::sampleText(report::Barcode::Symbology::Qr));

        // The next preset, by keyboard: the sheet and the label change, the items follow.
        preset->setFocus();
        // Down picks the next preset. The sheet becomes 4 by 12 labels, 48.5 mm wide, and the
        // number of items stays the same.
        QTest::keyClick(preset, Qt::Key_Down);
        QCOMPARE(preset->currentText(), u"A4 4×12 不干胶"_s);
        QCOMPARE(designer.findChild<QSpinBox *>(u"SheetColumns"_s)->value(), 4);
        QCOMPARE(designer.findChild<QSpinBox *>(u"SheetRows"_s)->value(), 12);
        QCOMPARE(designer.findChild<QDoubleSpinBox *>(u"CardWidth"_s)->value(), 48.5);
        QCOMPARE(designer.items().size(), layout->items.size());

        designer.findChild<QPushButton *>(u"BtSave"_s)->click();
        const auto saved = report::CardTemplate::load(path);
        QVERIFY(saved.has_value());
        // The saved template must match the second entry of LabelPreset::all(), the preset chosen
        // by keyboard.
        const report::LabelPreset &chosen = report::LabelPreset::all().at(1);
        QCOMPARE(chosen.name, u"A4 4×12 不干胶"_s);
        QVERIFY(chosen.matches(*saved));
        const auto savedBarcode =
            std::find_if(saved->items.begin(), saved->items.end(), [](const report::CardTemplate::Item &i) {
                return i.kind == report::CardTemplate::Item::Kind::Barcode;
            });
        QVERIFY(savedBarcode != saved->items.end());
        QCOMPARE(savedBarcode->symbology, report::Barcode::Symbology::Qr);
        QVERIFY(!savedBarcode->textUnder);
        for (const report::CardTemplate::Item &item : saved->items)
            QVERIFY(QRectF(QPointF(), saved->card).adjusted(0, 0, 0.05, 0.05).contains(item.rect));

        // A label printer's roll: paper of the label's own size, no longer the preset.
        auto *paper = designer.findChild<QComboBox *>(u"CbxPaper"_s);
        auto *paperWidth = designer.findChild<QDoubleSpinBox *>(u"PaperWidth"_s);
        // Paper width stays locked until the last paper entry, 自定义, is chosen.
        QVERIFY(!paperWidth->isEnabled());
        paper->setFocus();
        QTest::keyClick(paper, Qt::Key_End);
        QCOMPARE(paper->currentText(), u"自定义"_s);
        QVERIFY(paperWidth->isEnabled());
        paperWidth->setValue(50);
        designer.findChild<QDoubleSpinBox *>(u"PaperHeight"_s)->setValue(25);
        // Once the paper no longer matches a preset, the preset box falls back to index 0. The
        // saved paper is then 50 by 25 mm.
        QCOMPARE(preset->currentIndex(), 0);
        designer.findChild<QPushButton *>(u"BtSave"_s)->click();
        const auto roll = report::CardTemplate::load(path);
        QVERIFY(roll.has_value());
        QCOMPARE(roll->paper.size(QPageSize::Millimeter), QSizeF(50, 25));
        QCOMPARE(m_library->prompt.texts(), (QStringList{u"报表已保存。"_s, u"报表已保存。"_s}));
    }
};

QTEST_MAIN(ReaderCardTest)
#include "ReaderCardTest.moc"
