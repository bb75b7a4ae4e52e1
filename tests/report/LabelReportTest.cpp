/*
 * Checks label and sticker sheets: stickers from PrintBar.rmf in each symbology are written to PDF
 * and scanned back, a spine label's lines are placed against its preset's grid, each LabelPreset
 * must fill its paper and lay out columns × rows per page, applying a preset scales the items,
 * fixed counts are capped at what fits, and values a symbology cannot encode are reported and
 * marked on their labels. preset() looks sheets up by name, and laidOut() asks a report how it
 * lays out on a PDF writer set to the template's page layout.
 */
#include "CardFixtures.h"
#include "report/CardReport.h"
#include "report/LabelPreset.h"
#include "support/Printers.h"

#include <QPdfWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tarvo;
using namespace tarvo::test;
using tarvo::report::Barcode;
using tarvo::report::CardData;
using tarvo::report::CardReport;
using tarvo::report::CardTemplate;
using tarvo::report::LabelPreset;

namespace {

// On an unknown name it records a failure and returns the first preset, so the caller still gets a
// valid reference.
const LabelPreset &preset(const QString &name)
{
    const QList<LabelPreset> &all = LabelPreset::all();
    const auto found = std::find_if(all.begin(), all.end(), [&](const LabelPreset &p) { return p.name == name; });
    EXPECT_NE(found, all.end()) << name.toStdString();
    return found == all.end() ? all.first() : *found;
}

const QString sheet3x10 = u"A4 3×10 不干胶"_s, sheet4x12 = u"A4 4×12 不干胶"_s, spineSheet = u"A4 6×7 书标"_s,
              roll = u"40×30 mm 标签打印机卷纸"_s;

// The EAN-13 check digit as the standard computes it: weights 1 and 3 from the left.
QString withCheckDigit(const QString &twelve)
{
    // For 978711100001 the weighted sum is 67, so the check digit is (10 − 7) % 10 = 3, giving
    // 9787111000013; the outer % 10 turns a sum ending in 0 into digit 0 rather than 10.
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += twelve.at(i).digitValue() * (i % 2 ? 3 : 1);
    return twelve + QChar(u'0' + (10 - sum % 10) % 10);
}

// Wraps each value as a single-column row, the form taken by the Barcode field.
QList<QVariantList> oneColumn(const QStringList &values)
{
    QList<QVariantList> rows;
    for (const QString &value : values)
        rows << QVariantList{value};
    return rows;
}

// How a report lays out on the PDF writer its template asks for.
struct Laid
{
    // How many labels fit across and down on one page.
    QSize perPage;
    int pages;
};

Laid laidOut(const CardReport &report)
{
    // A writer with no file name, used only as a device whose page size and 600 dpi resolution the
    // report measures against.
    QPdfWriter probe(QString{});
    probe.setPageLayout(report.layout().pageLayout());
    probe.setResolution(600);
    return {report.cardsPerPage(&probe), report.pageCount(&probe)};
}

class LabelReportTest : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    QString path(const QString &name) const { return folder.filePath(name); }
};

// Stickers printed through the PDF path and read back by a scanner at 300 dpi: every
// number once, in each symbology and on each kind of sheet.
TEST_F(LabelReportTest, everyStickerScansBackAsItsNumber)
{
    QStringList numbers;
    // arg pads to seven digits, giving B0000001 to B0000031; with the template's own sheet these
    // take two pages.
    for (int i = 1; i <= 31; ++i)
        numbers << u"B%1"_s.arg(i, 7, 10, QChar(u'0'));
    struct Case
    {
        Barcode::Symbology symbology;
        QString zbarName;
        QString sheet; // empty: the template's own
        // What goes on the labels and what the scanner should return; they differ only for EAN-13,
        // where the printed twelve digits scan back with their check digit.
        QStringList printed;
        QStringList scanned;
        int pages;
    };
    const QStringList ean = {u"978711100001"_s, u"978730203485"_s, u"690123456789"_s};
    const QStringList qr = {u"B0000101"_s, u"索书号 I247.5/123"_s};
    // EAN-13 on the roll puts one label on each page, so three values give three pages; the QR
    // values include a space, Chinese text and a slash.
    const Case cases[] = {
        {Barcode::Symbology::Code128, u"code128"_s, {}, numbers, numbers, 2},
        {Barcode::Symbology::Code39, u"code39"_s, sheet4x12, numbers.mid(0, 5), numbers.mid(0, 5), 1},
        {Barcode::Symbology::Ean13,
         u"ean13"_s,
         roll,
         ean,
         {withCheckDigit(ean[0]), withCheckDigit(ean[1]), withCheckDigit(ean[2])},
         3},
        {Barcode::Symbology::Qr, u"qrcode"_s, {}, qr, qr, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(Barcode::name(c.symbology).toStdString());
        // A fresh template on each pass, because the preset and the symbology loop below change
        // it.
        CardTemplate layout = delivered(u"PrintBar.rmf"_s);
        if (!c.sheet.isEmpty())
            preset(c.sheet).applyTo(layout);
        for (CardTemplate::Item &item : layout.items)
            item.symbology = c.symbology;
        const ListRows rows(oneColumn(c.printed));
        const CardReport report(layout, CardData(&rows, {u"Barcode"_s}, {{u"CorpName"_s, u"南山区图书馆"_s}}));
        EXPECT_TRUE(report.barcodeFaults().isEmpty());
        // Each case gets its own folder, because scannedFromPdf collects every scan-*.png in the
        // folder and would otherwise also read pages left by earlier cases.
        const QTemporaryDir scans;
        const QString pdf = scans.filePath(u"stickers.pdf"_s);
        ASSERT_TRUE(report.writePdf(pdf));
        EXPECT_EQ(pdfPages(pdf).size(), c.pages);
        // The page count from the report's own layout must agree with the pages actually written.
        EXPECT_EQ(laidOut(report).pages, c.pages);

        QStringList scanned = scannedFromPdf(pdf, scans.path(), {c.zbarName});
        scanned.sort();
        QStringList expected = c.scanned;
        expected.sort();
        EXPECT_EQ(scanned, expected);
        // The number under the bars, as the scanner reads it.
        const QString text = squeezed(pdfPages(pdf).join(QString()));
        // For the linear codes, each full number, check digit included for EAN-13, must be printed
        // exactly once.
        if (c.symbology != Barcode::Symbology::Qr) {
            for (const QString &number : c.scanned)
                EXPECT_EQ(text.count(number), 1) << number.toStdString();
        }
    }
}

TEST_F(LabelReportTest, aSpineLabelCarriesItsThreeLinesOneAboveAnotherCentred)
{
    const QStringList classes = {u"I247.5"_s, u"K825.6"_s, u"TP312"_s, u"O141.4"_s,
                                 u"H319.4"_s, u"G634.3"_s, u"D829"_s,  u"F49"_s};
    const QStringList volumes = {u"上册"_s,  u"中册"_s,  u"下册"_s,  u"第1卷"_s,
                                 u"第2卷"_s, u"第3卷"_s, u"第4卷"_s, u"第5卷"_s};
    QList<QVariantList> labels;
    // Each label has class, number (101, 108 and onward in steps of 7) and volume, plus an empty
    // barcode.
    for (int i = 0; i < classes.size(); ++i)
        labels << QVariantList{classes.at(i), QString::number(101 + i * 7), volumes.at(i), QVariant()};
    const ListRows rows(labels);
    const CardTemplate layout = delivered(u"PrintLab.rmf"_s);
    // The delivered spine template must already match the 6×7 preset, so the preset's geometry can
    // predict where each label sits.
    EXPECT_TRUE(preset(spineSheet).matches(layout));
    const CardReport report(layout, CardData(&rows, {u"Scode1"_s, u"Scode2"_s, u"Scode3"_s, u"BarCode"_s}));
    const QString pdf = path(u"spine.pdf"_s);
    ASSERT_TRUE(report.writePdf(pdf));

    // Where poppler finds each word, in points from the page's top-left corner.
    const QString words = run(u"pdftotext"_s, {u"-bbox"_s, pdf, u"-"_s});
    const auto box = [&](const QString &word) {
        // The word is escaped and closed by its end tag, so only a whole word matches and a dot in
        // a class number stays literal.
        const auto found = QRegularExpression(u"<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                                              "yMax=\"([\\d.]+)\">"_s +
                                              QRegularExpression::escape(word) + u"</word>"_s)
                               .match(words);
        EXPECT_TRUE(found.hasMatch()) << word.toStdString();
        return QRectF(QPointF(found.captured(1).toDouble(), found.captured(2).toDouble()),
                      QPointF(found.captured(3).toDouble(), found.captured(4).toDouble()));
    };
    // PDF points are 1/72 inch, so one millimetre is 72 / 25.4 ≈ 2.835 points.
    constexpr qreal pointsPerMm = 72 / 25.4;
    const LabelPreset &sheet = preset(spineSheet);
    for (qsizetype i = 0; i < labels.size(); ++i) {
        SCOPED_TRACE(classes.at(i).toStdString());
        const QRectF top = box(labels.at(i).at(0).toString()), middle = box(labels.at(i).at(1).toString()),
                     bottom = box(labels.at(i).at(2).toString());
        // The lines must stack top to bottom; 1 point of overlap is allowed for the slack in glyph
        // boxes.
        EXPECT_LE(top.bottom(), middle.top() + 1);
        EXPECT_LE(middle.bottom(), bottom.top() + 1);
        // Centred on its label: left to right, then the next row of labels.
        const qreal centre = (sheet.margins.left() + (i % sheet.columns) * (sheet.label.width() + sheet.gapAcross) +
                              sheet.label.width() / 2) *
                             pointsPerMm;
        for (const QRectF &line : {top, middle, bottom})
            EXPECT_NEAR(line.center().x(), centre, 1.5);
        const qreal labelTop =
            (sheet.margins.top() + (i / sheet.columns) * (sheet.label.height() + sheet.gapDown)) * pointsPerMm;
        // Every line must stay inside its own label's height.
        EXPECT_GT(top.top(), labelTop);
        EXPECT_LT(bottom.bottom(), labelTop + sheet.label.height() * pointsPerMm);
    }
}

TEST(LabelPresetTest, eachPresetsLabelsFillItsSheetAndLayOutSo)
{
    for (const LabelPreset &p : LabelPreset::all()) {
        SCOPED_TRACE(p.name.toStdString());
        const QSizeF paper = p.paper.size(QPageSize::Millimeter);
        // Margins, labels and the gaps between them must add up to the paper's width and height to
        // within 0.01 mm.
        EXPECT_NEAR(p.margins.left() + p.columns * p.label.width() + (p.columns - 1) * p.gapAcross + p.margins.right(),
                    paper.width(), 0.01);
        EXPECT_NEAR(p.margins.top() + p.rows * p.label.height() + (p.rows - 1) * p.gapDown + p.margins.bottom(),
                    paper.height(), 0.01);

        CardTemplate layout = delivered(u"PrintBar.rmf"_s);
        p.applyTo(layout);
        EXPECT_TRUE(p.matches(layout));
        for (const CardTemplate::Item &item : layout.items)
            EXPECT_TRUE(QRectF(QPointF(), layout.card).adjusted(0, 0, 0.05, 0.05).contains(item.rect));
        // The saved template is the same sheet.
        const auto saved = CardTemplate::fromJson(layout.toJson());
        ASSERT_TRUE(saved.has_value());
        EXPECT_TRUE(p.matches(*saved));

        // A full sheet of rows must take exactly one page, and one more row must start a second
        // page.
        const int perSheet = p.columns * p.rows;
        const ListRows full(oneColumn(QStringList(perSheet, u"B0000001"_s)));
        const Laid one = laidOut(CardReport(layout, CardData(&full, {u"Barcode"_s})));
        EXPECT_EQ(one.perPage, QSize(p.columns, p.rows));
        EXPECT_EQ(one.pages, 1);
        const ListRows more(oneColumn(QStringList(perSheet + 1, u"B0000001"_s)));
        EXPECT_EQ(laidOut(CardReport(layout, CardData(&more, {u"Barcode"_s}))).pages, 2);
    }
    // The three sheets a library asks for are there.
    for (const QString &name : {sheet3x10, sheet4x12, roll})
        EXPECT_EQ(preset(name).name, name);
}

TEST(LabelPresetTest, aPresetScalesTheItemsWithTheLabel)
{
    CardTemplate layout = delivered(u"PrintBar.rmf"_s);
    const CardTemplate before = layout;
    const LabelPreset &smaller = preset(sheet4x12);
    smaller.applyTo(layout);
    ASSERT_EQ(layout.items.size(), before.items.size());
    // The scale factors across and down, taken from the old card size to the preset's label size.
    const qreal across = smaller.label.width() / before.card.width(),
                down = smaller.label.height() / before.card.height();
    for (qsizetype i = 0; i < layout.items.size(); ++i) {
        const QRectF was = before.items.at(i).rect, now = layout.items.at(i).rect;
        EXPECT_NEAR(now.left(), was.left() * across, 0.05);
        EXPECT_NEAR(now.width(), was.width() * across, 0.05);
        EXPECT_NEAR(now.top(), was.top() * down, 0.05);
        EXPECT_NEAR(now.height(), was.height() * down, 0.05);
        // The 4×12 labels are smaller, so every font must shrink as well.
        EXPECT_LT(layout.items.at(i).font.size, before.items.at(i).font.size);
    }
    // And back again: the sticker as it was.
    preset(sheet3x10).applyTo(layout);
    for (qsizetype i = 0; i < layout.items.size(); ++i) {
        EXPECT_NEAR(layout.items.at(i).rect.width(), before.items.at(i).rect.width(), 0.15);
        EXPECT_NEAR(layout.items.at(i).font.size, before.items.at(i).font.size, 0.15);
    }
}

TEST(LabelLayoutTest, fixedCountsStartAtTheMarginAndNeverRunOffThePaper)
{
    CardTemplate layout;
    layout.items.clear();
    // 70 × 29.7 mm cards with no margin or gap, so three across and ten down fill the paper
    // exactly.
    layout.card = QSizeF(70, 29.7);
    layout.margins = QMarginsF();
    layout.gapAcross = layout.gapDown = 0;
    // Twelve rows, more than the two or four cards a fixed 2 × 4 layout would place on a page.
    const ListRows rows(oneColumn(QStringList(12, u"x"_s)));
    const struct
    {
        int columns, rows;
        QSize perPage;
    } cases[] = {
        {0, 0, {3, 10}}, // as many as fit
        {2, 4, {2, 4}},
        {5, 40, {3, 10}}, // more than fit: what fits
    };
    for (const auto &c : cases) {
        layout.columns = c.columns;
        layout.rows = c.rows;
        EXPECT_EQ(laidOut(CardReport(layout, CardData(&rows, {u"Code"_s}))).perPage, c.perPage)
            << c.columns << " x " << c.rows;
    }
}

TEST_F(LabelReportTest, aBarcodeThatCannotBeEncodedIsNamedAndSaysWhyOnItsLabel)
{
    CardTemplate layout = delivered(u"PrintBar.rmf"_s);
    for (CardTemplate::Item &item : layout.items)
        item.symbology = Barcode::Symbology::Ean13;
    // A valid twelve-digit number, letters, an empty value and eleven digits; only the letters and
    // the eleven digits are expected as faults, and card numbers count from 0 in row order.
    const ListRows rows(oneColumn({u"978711100001"_s, u"B0000002"_s, QString(), u"97871110000"_s}));
    const CardReport report(layout, CardData(&rows, {u"Barcode"_s}));
    const QList<CardReport::BarcodeFault> faults = report.barcodeFaults();
    ASSERT_EQ(faults.size(), 2);
    EXPECT_EQ(faults.at(0).card, 1);
    EXPECT_EQ(faults.at(0).text, u"B0000002"_s);
    EXPECT_TRUE(faults.at(0).reason.contains(u"EAN-13"_s));
    EXPECT_EQ(faults.at(1).card, 3);

    const QString pdf = path(u"faults.pdf"_s);
    ASSERT_TRUE(report.writePdf(pdf));
    // Each label whose barcode could not be drawn prints 条码无法生成 in its place, so there are two.
    EXPECT_EQ(squeezed(pdfPages(pdf).join(QString())).count(u"条码无法生成"_s), 2);
}

} // namespace
