/*
 * Checks reader cards end to end: delivered templates are rendered to PDF and read back through
 * poppler and zbar, CardPainter is drawn into plain images to check where a photo and the memo
 * text land, and CardTemplate is read from and written to JSON. Card rows come from a ListRows
 * filled by readers(), and readerFields names the values of each row by position. The named hash
 * supplies values that no row holds. Each fixture test writes into its own temporary folder, and
 * scannedFromPdf also puts its page images there.
 */
#include "report/CardReport.h"
#include "CardFixtures.h"
#include "report/CardPainter.h"
#include "support/Printers.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tarvo;
using namespace tarvo::test;
using tarvo::report::CardData;
using tarvo::report::CardPainter;
using tarvo::report::CardReport;
using tarvo::report::CardTemplate;

namespace {

// Named in the same order as readers() builds each row, so column 0 is Code, column 1 Name and
// column 6 PhotoBmp, which is the mapping the tests rely on when they read rows.value(r, 0) as the
// code and rows.value(r, 1) as the name.
const QStringList readerFields = {u"Code"_s,       u"Name"_s,    u"Sax"_s,     u"SortCode"_s,
                                  u"Department"_s, u"RegDate"_s, u"PhotoBmp"_s};

// Encodes a solid-colour image of the given pixel size as PNG bytes, the form a photo value takes
// both in the rows and in the painter test.
QByteArray png(const QSize &size, const QColor &colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Each code is R followed by 2024001 + 37·i, so row 2 gets R2024075. Names cycle through three and
// get i + 1 appended (张三1, 欧阳明月2, 李四3, 张三4), which keeps every name distinct, so the tests can
// find each card by its name. Only row 0 carries a photo, a 300 × 400 px image; the others hold a
// null QVariant.
QList<QVariantList> readers(int n)
{
    const QStringList names = {u"张三"_s, u"欧阳明月"_s, u"李四"_s};
    QList<QVariantList> rows;
    for (int i = 0; i < n; ++i)
        rows << QVariantList{u"R%1"_s.arg(2024001 + i * 37),
                             QString(names.at(i % names.size()) + QString::number(i + 1)),
                             u"男"_s,
                             u"学生"_s,
                             u"计算机系"_s,
                             QDate(2024, 3, 1 + i % 28),
                             i == 0 ? QVariant(png({300, 400}, Qt::darkCyan)) : QVariant()};
    return rows;
}

// Values that are not row columns, looked up by field name: CorpName is expected three times on
// three fronts, and the back draws Rcardmemo.
const QHash<QString, QString> named = {{u"CorpName"_s, u"南山区图书馆"_s},
                                       {u"Rcardmemo"_s, u"1、此证仅限本人使用。\n2、遗失请立即挂失。"_s}};

// Gives each test a temporary folder that is removed with it; path() names a file inside that
// folder.
class CardReportTest : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    QString path(const QString &name) const { return folder.filePath(name); }
};

TEST_F(CardReportTest, frontsCarryNamesAndNumbersInOrderAndTheBarcodesScanBack)
{
    const ListRows rows(readers(3));
    const CardReport report(delivered(u"ReaderCard.rmf"_s), CardData(&rows, readerFields, named));
    const QString pdf = path(u"fronts.pdf"_s);
    QString error;
    ASSERT_TRUE(report.writePdf(pdf, &error)) << error.toStdString();

    // Three cards fit on one page, so pdftotext must give back exactly one.
    const QStringList pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    // With all whitespace removed, the counts below do not depend on how pdftotext spaces out or
    // wraps the layout.
    const QString text = squeezed(pages.first());
    EXPECT_EQ(text.count(u"南山区图书馆"_s), 3) << text.toStdString();
    EXPECT_EQ(text.count(u"借书证"_s), 3);
    // Starting at -1 lets the first card's name pass the ordering check even when it sits at index
    // 0.
    qsizetype previous = -1;
    QStringList codes;
    for (qsizetype r = 0; r < rows.count(); ++r) {
        const QString code = rows.value(r, 0).toString(), name = rows.value(r, 1).toString();
        codes << code;
        EXPECT_TRUE(text.contains(name)) << name.toStdString();
        // The number under the bars and beside 编号.
        EXPECT_EQ(text.count(code), 2) << code.toStdString();
        EXPECT_GT(text.indexOf(name), previous) << "cards follow the rows' order";
        previous = text.indexOf(name);
    }

    // The bars themselves, read by a scanner from the printed page.
    QStringList scanned = scannedFromPdf(pdf, folder.path(), {u"code128"_s});
    // zbar reports symbols in no particular order, so both lists are sorted before they are
    // compared.
    scanned.sort();
    codes.sort();
    EXPECT_EQ(scanned, codes);
}

TEST_F(CardReportTest, tenCardsFillAnA4SheetAndTheBacksRunMirrored)
{
    // Eleven readers: ten cards fill the first A4 sheet and the eleventh starts a second page,
    // where the last row's name must appear.
    const ListRows rows(readers(11));
    const CardReport fronts(delivered(u"ReaderCard.rmf"_s), CardData(&rows, readerFields, named));
    const QString pdf = path(u"eleven.pdf"_s);
    ASSERT_TRUE(fronts.writePdf(pdf));
    QStringList pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(squeezed(pages.at(0)).count(u"借书证"_s), 10);
    EXPECT_EQ(squeezed(pages.at(1)).count(u"借书证"_s), 1);
    EXPECT_TRUE(pages.at(1).contains(rows.value(10, 1).toString()));

    // A single card: on the left of its sheet, and its back on the right, behind it
    // when the sheet is turned over.
    const auto leftOfPage = [this](const CardReport &report, const QString &word) {
        // Every call overwrites the same file, so the two checks below cannot see each other's
        // output.
        const QString file = path(u"one.pdf"_s);
        EXPECT_TRUE(report.writePdf(file));
        // With -bbox, pdftotext emits HTML giving the page width and each word's box in points.
        const QString html = run(u"pdftotext"_s, {u"-bbox"_s, file, u"-"_s});
        const auto page = QRegularExpression(u"<page width=\"([\\d.]+)\""_s).match(html);
        // The pattern has no closing tag after the word, so it matches the first word that begins
        // with the given text.
        const auto found = QRegularExpression(u"<word xMin=\"([\\d.]+)\"[^>]*>"_s + word).match(html);
        EXPECT_TRUE(page.hasMatch() && found.hasMatch()) << word.toStdString();
        // True when the word starts in the left half of the page.
        return found.captured(1).toDouble() < page.captured(1).toDouble() / 2;
    };
    const ListRows one(readers(1));
    // The front template puts a single card on the left, while the back template puts it on the
    // right, so the back lands behind the front once the sheet is turned over.
    EXPECT_TRUE(leftOfPage(CardReport(delivered(u"ReaderCard.rmf"_s), CardData(&one, readerFields, named)), u"借"_s));
    EXPECT_FALSE(
        leftOfPage(CardReport(delivered(u"ReaderCardB.rmf"_s), CardData(&one, readerFields, named)), u"使用须知"_s));
}

TEST_F(CardReportTest, theBackCarriesTheRulesWithinTheirBox)
{
    // The explicit line breaks are left in on purpose; after squeezing, the check below only asks
    // that every character comes back in order, wherever the lines wrap.
    const QString rules =
        u"1、此证仅限个人使用，不得转于他人使\n用，一经发现立即没收。\n2、此证仅作借阅凭证，不具有其它功能。\n"
        "3、此证遗失请立即挂失，否则一切后果自\n负。\n4、借阅图书须按期归还，逾期按日收取滞纳金，"
        "损坏或遗失图书照价赔偿。"_s;
    const ListRows rows(readers(1));
    const CardReport back(delivered(u"ReaderCardB.rmf"_s),
                          CardData(&rows, readerFields, {{u"Rcardmemo"_s, rules}, {u"CorpName"_s, u"南山区图书馆"_s}}));
    const QString pdf = path(u"back.pdf"_s);
    ASSERT_TRUE(back.writePdf(pdf));
    const QString text = squeezed(pdfPages(pdf).join(QString()));
    EXPECT_TRUE(text.contains(u"使用须知"_s));
    EXPECT_TRUE(text.contains(squeezed(rules))) << text.toStdString();

    // Every word of the rules stays inside the box the template gives them.
    const CardTemplate layout = delivered(u"ReaderCardB.rmf"_s);
    // Finds the memo item in the back template; the test stops if the template has none.
    const auto memo = std::find_if(layout.items.begin(), layout.items.end(),
                                   [](const CardTemplate::Item &i) { return i.field == u"Rcardmemo"_s; });
    ASSERT_NE(memo, layout.items.end());
    // Renders at 12 px per mm, so a rectangle of the template in millimetres maps to pixels by
    // multiplying by 12.
    constexpr qreal pxPerMm = 12;
    QImage card(int(layout.card.width() * pxPerMm), int(layout.card.height() * pxPerMm), QImage::Format_RGB32);
    card.fill(Qt::white);
    // Keeps only the memo item and turns off both its frame and the card border, so any dark pixel
    // left on the image can only come from the text.
    CardTemplate only = layout;
    only.items = {*memo};
    only.items.first().frame = false;
    only.border = false;
    {
        QPainter painter(&card);
        CardPainter(painter, pxPerMm).drawCard(only, {}, [&](const QString &field) {
            return field == u"Rcardmemo"_s ? QVariant(rules) : QVariant();
        });
    }
    // toAlignedRect grows the box outward to whole pixels, so ink in a partly covered edge pixel
    // still counts as inside.
    const QRect box = QRectF(memo->rect.topLeft() * pxPerMm, memo->rect.size() * pxPerMm).toAlignedRect();
    int inked = 0;
    for (int y = 0; y < card.height(); ++y)
        for (int x = 0; x < card.width(); ++x)
            if (qGray(card.pixel(x, y)) < 160) {
                ++inked;
                ASSERT_TRUE(box.contains(x, y)) << "ink at " << x << "," << y;
            }
    // Requires a real amount of ink, so the test cannot pass by drawing nothing at all.
    EXPECT_GT(inked, 1000);
}

TEST(CardPainterTest, aPhotoKeepsItsShapeAndAMissingOneLeavesAnEmptyFrame)
{
    CardTemplate layout;
    layout.border = false;
    CardTemplate::Item photo;
    photo.kind = CardTemplate::Item::Kind::Image;
    photo.field = u"PhotoBmp"_s;
    // At 10 px per mm this box covers pixels 100 to 300 across and 100 to 400 down, the figures
    // checked below.
    photo.rect = QRectF(10, 10, 20, 30);
    photo.align = Qt::AlignCenter;
    layout.items = {photo};

    constexpr qreal pxPerMm = 10;
    // Renders the one-item card and answers the given value for every field it asks for.
    const auto paint = [&](const QVariant &picture) {
        QImage card(int(layout.card.width() * pxPerMm), int(layout.card.height() * pxPerMm), QImage::Format_RGB32);
        card.fill(Qt::white);
        QPainter painter(&card);
        CardPainter(painter, pxPerMm).drawCard(layout, {}, [&](const QString &) { return picture; });
        return card;
    };
    // Returns the bounding rectangle of every pixel the predicate calls ink, or an empty QRect
    // when there is none.
    const auto inkedArea = [](const QImage &image, auto isInk) {
        QRect area;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (isInk(image.pixelColor(x, y)))
                    area |= QRect(x, y, 1, 1);
        return area;
    };

    // A square photo in a 20 x 30 mm box: 20 x 20 mm in the middle of it.
    const QImage square = paint(png({200, 200}, Qt::red));
    // A 200 × 200 px photo scaled into the 200 × 300 px box keeps its square shape at 200 × 200
    // and is centred down the box, so it starts at 100 + (300 − 200) / 2 = 150.
    const QRect red = inkedArea(square, [](const QColor &c) { return c.red() > 200 && c.green() < 60; });
    EXPECT_NEAR(red.left(), 100, 1);
    EXPECT_NEAR(red.width(), 200, 2);
    EXPECT_NEAR(red.top(), 150, 1);
    EXPECT_NEAR(red.height(), 200, 2);

    // No photo: the box's frame, nothing inside it.
    const QImage none = paint(QVariant());
    // With no photo, the only dark pixels are the frame, whose outline matches the whole box.
    const QRect ink = inkedArea(none, [](const QColor &c) { return c.lightness() < 128; });
    EXPECT_NEAR(ink.left(), 100, 2);
    EXPECT_NEAR(ink.top(), 100, 2);
    EXPECT_NEAR(ink.width(), 200, 3);
    EXPECT_NEAR(ink.height(), 300, 3);
    // Shrinking the area by 5 px on each side leaves out the frame lines; nothing inside may be
    // even faintly tinted.
    EXPECT_EQ(inkedArea(none.copy(ink.adjusted(5, 5, -5, -5)), [](const QColor &c) { return c.lightness() < 250; }),
              QRect());
}

TEST(CardTemplateTest, readsWhatItWrites)
{
    CardTemplate layout;
    layout.card = QSizeF(70, 40);
    // ExactMatch keeps the 100 × 150 mm paper as given instead of snapping it to a named standard
    // size, so isEquivalentTo can compare it after the round trip.
    layout.paper = QPageSize(QSizeF(100, 150), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    layout.margins = QMarginsF(5, 6, 7, 8);
    layout.gapAcross = 3.5;
    // The two gaps differ and gapDown is 0, so a reader that copied one gap into the other, or
    // dropped a zero, would fail.
    layout.gapDown = 0;
    layout.columns = 2;
    layout.rows = 7;
    layout.border = false;
    layout.mirror = true;
    CardTemplate::Item memo;
    memo.kind = CardTemplate::Item::Kind::Memo;
    memo.rect = QRectF(1.5, 2.5, 60, 20);
    memo.field = u"Rcardmemo"_s;
    memo.font = {u"宋体"_s, 8.5, true};
    memo.align = Qt::AlignRight | Qt::AlignBottom;
    memo.color = QColor(u"#123456"_s);
    memo.background = QColor(u"#fedcba"_s);
    memo.frame = true;
    // Only text and rect are set, so the read-back kind, alignment and background checked below
    // are the defaults: Text, left and vertically centred, no background.
    CardTemplate::Item title;
    title.text = u"借书证"_s;
    title.rect = QRectF(0, 0, 70, 8);
    CardTemplate::Item code;
    code.kind = CardTemplate::Item::Kind::Barcode;
    code.rect = QRectF(5, 20, 60, 15);
    code.field = u"Barcode"_s;
    code.symbology = tarvo::report::Barcode::Symbology::Ean13;
    code.textUnder = false;
    layout.items = {memo, title, code};

    QString error;
    // The template goes through its own JSON form and is read straight back.
    const auto read = CardTemplate::fromJson(layout.toJson(), &error);
    ASSERT_TRUE(read.has_value()) << error.toStdString();
    EXPECT_EQ(read->card, layout.card);
    EXPECT_TRUE(read->paper.isEquivalentTo(layout.paper));
    EXPECT_EQ(read->margins, layout.margins);
    EXPECT_EQ(read->gapAcross, layout.gapAcross);
    EXPECT_EQ(read->gapDown, layout.gapDown);
    EXPECT_EQ(read->columns, layout.columns);
    EXPECT_EQ(read->rows, layout.rows);
    EXPECT_FALSE(read->border);
    EXPECT_TRUE(read->mirror);
    ASSERT_EQ(read->items.size(), 3);
    const CardTemplate::Item &m = read->items.at(0);
    EXPECT_EQ(m.kind, memo.kind);
    EXPECT_EQ(m.rect, memo.rect);
    EXPECT_EQ(m.field, memo.field);
    EXPECT_EQ(m.font.family, memo.font.family);
    EXPECT_EQ(m.font.size, memo.font.size);
    EXPECT_TRUE(m.font.bold);
    EXPECT_EQ(m.align, memo.align);
    EXPECT_EQ(m.color, memo.color);
    EXPECT_EQ(m.background, memo.background);
    EXPECT_TRUE(m.frame);
    const CardTemplate::Item &t = read->items.at(1);
    EXPECT_EQ(t.kind, CardTemplate::Item::Kind::Text);
    EXPECT_EQ(t.text, title.text);
    EXPECT_EQ(t.align, Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_FALSE(t.background.isValid());
    EXPECT_EQ(read->items.at(2).symbology, code.symbology);
    EXPECT_FALSE(read->items.at(2).textUnder);
}

TEST(CardTemplateTest, anOldSingleGapServesBothWays)
{
    // A template with only a single gap uses it both across and down; columns and rows come back
    // as 0.
    const auto old = CardTemplate::fromJson(R"({"gap": 3, "items": [{"kind": "barcode"}]})");
    ASSERT_TRUE(old.has_value());
    EXPECT_EQ(old->gapAcross, 3);
    EXPECT_EQ(old->gapDown, 3);
    EXPECT_EQ(old->columns, 0);
    EXPECT_EQ(old->rows, 0);
    // A barcode of an older template is Code 128 with its number under it.
    EXPECT_EQ(old->items.at(0).symbology, tarvo::report::Barcode::Symbology::Code128);
    EXPECT_TRUE(old->items.at(0).textUnder);

    // An explicit gapDown overrides the single gap for the vertical gap only.
    const auto down = CardTemplate::fromJson(R"({"gap": 3, "gapDown": 0})");
    ASSERT_TRUE(down.has_value());
    EXPECT_EQ(down->gapAcross, 3);
    EXPECT_EQ(down->gapDown, 0);
}

TEST(CardTemplateTest, aColourSeenThroughStaysSoWhenSaved)
{
    const auto read =
        CardTemplate::fromJson(R"({"items": [{"kind": "text", "color": "#80ff0000", "background": "transparent"}]})");
    ASSERT_TRUE(read.has_value());
    const auto again = CardTemplate::fromJson(read->toJson());
    ASSERT_TRUE(again.has_value());
    ASSERT_EQ(again->items.size(), 1);
    // The alpha must survive saving and reading again, not only the first read.
    EXPECT_EQ(again->items.at(0).color, QColor(255, 0, 0, 128));
    // Not a black box where nothing was painted.
    EXPECT_EQ(again->items.at(0).background, QColor(Qt::transparent));
}

TEST(CardTemplateTest, refusesWhatIsNotACardTemplate)
{
    // Each entry is broken in a different way: bad JSON, a wrong kind, a zero width, wrong value
    // types, unknown names, negative or fractional counts.
    const char *const broken[] = {
        "{",
        R"({"kind": "list"})",
        R"({"card": {"width": 0}})",
        R"({"gap": "narrow"})",
        R"({"items": {"kind": "text"}})",
        R"({"items": [{"kind": "sticker"}]})",
        R"({"items": [{"kind": "field"}]})",
        R"({"items": [{"kind": "text", "align": "middle"}]})",
        R"({"items": [{"kind": "text", "color": "nocolour"}]})",
        R"({"items": [{"kind": "barcode", "width": -3}]})",
        R"({"items": [{"kind": "barcode", "symbology": "pdf417"}]})",
        R"({"items": [{"kind": "barcode", "textUnder": "yes"}]})",
        R"({"columns": 2.5})",
        R"({"rows": -1})",
        R"({"gapDown": "none"})",
    };
    for (const char *json : broken) {
        QString error;
        EXPECT_FALSE(CardTemplate::fromJson(json, &error).has_value()) << json;
        // Refusing is not enough: every refusal must also come with a message.
        EXPECT_FALSE(error.isEmpty()) << json;
    }
    // A barcode and a photo read the reader's number and picture unless told otherwise.
    const auto minimal = CardTemplate::fromJson(R"({"items": [{"kind": "barcode"}, {"kind": "image"}]})");
    ASSERT_TRUE(minimal.has_value());
    EXPECT_EQ(minimal->items.at(0).field, u"Code"_s);
    EXPECT_EQ(minimal->items.at(1).field, u"PhotoBmp"_s);
    // When a template gives no card size, the card is 85.6 × 54 mm.
    EXPECT_EQ(minimal->card, QSizeF(85.6, 54));
}

} // namespace
