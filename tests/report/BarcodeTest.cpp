#include "report/Barcode.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using tarvo::report::Barcode;

namespace {

QString pattern(const Barcode &barcode)
{
    QString bits;
    for (bool dark : barcode.modules())
        bits += dark ? u'1' : u'0';
    return bits;
}

// Code 128 symbols begin with a start character and end with the stop pattern;
// these are the published patterns of the symbology.
TEST(BarcodeTest, code128HasStartAndStopPatterns)
{
    const auto letters = Barcode::code128(u"TARVO"_s);
    ASSERT_TRUE(letters.has_value());
    EXPECT_TRUE(pattern(*letters).startsWith(u"11010010000"_s)) << pattern(*letters).toStdString(); // start B
    EXPECT_TRUE(pattern(*letters).endsWith(u"1100011101011"_s));
    // 5 data characters, start, check and stop: 11 modules each, 13 for the stop.
    EXPECT_EQ(letters->modules().size(), 7 * 11 + 13);

    const auto digits = Barcode::code128(u"00012345"_s);
    ASSERT_TRUE(digits.has_value());
    EXPECT_TRUE(pattern(*digits).startsWith(u"11010011100"_s)); // start C packs digit pairs
    EXPECT_EQ(digits->modules().size(), 6 * 11 + 13);

    EXPECT_FALSE(Barcode::code128(QString()).has_value());
}

TEST(BarcodeTest, drawsEveryModuleBetweenItsQuietZones)
{
    const auto barcode = Barcode::code128(u"R0001"_s);
    ASSERT_TRUE(barcode.has_value());
    const int scale = 3, quiet = 10; // Code 128 wants ten light modules each side
    const int modules = int(barcode->modules().size());
    QImage image((modules + 2 * quiet) * scale, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        barcode->draw(painter, QRectF(0, 0, image.width(), image.height()));
    }
    for (int i = 0; i < modules; ++i) {
        const bool dark = qGray(image.pixel((quiet + i) * scale + 1, 10)) < 128;
        EXPECT_EQ(dark, barcode->modules().at(i)) << "module " << i;
    }
    for (int x = 0; x < quiet * scale; ++x) {
        EXPECT_EQ(qGray(image.pixel(x, 10)), 255) << x;
        EXPECT_EQ(qGray(image.pixel(image.width() - 1 - x, 10)), 255) << x;
    }
}

// The EAN-13 check digit as the standard computes it: weights 1 and 3 from the left.
QChar eanCheckDigit(const QString &twelve)
{
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += twelve.at(i).digitValue() * (i % 2 ? 3 : 1);
    return QChar(u'0' + (10 - sum % 10) % 10);
}

TEST(BarcodeTest, eachSymbologyEncodesWhatItCanAndSaysWhyNot)
{
    using S = Barcode::Symbology;
    const QString isbn = u"978711100001"_s;
    const QString full = isbn + eanCheckDigit(isbn);
    QString wrong = full;
    wrong[12] = QChar(u'0' + (full.at(12).digitValue() + 1) % 10);
    struct Case
    {
        S symbology;
        QString text;
        QString reads; // empty: refused
        QString reason;
    };
    const Case cases[] = {
        {S::Code128, u"B0000001"_s, u"B0000001"_s, {}},
        {S::Code39, u"b0001-7"_s, u"B0001-7"_s, {}}, // Code 39 has capitals only
        {S::Code39, u"B0001#"_s, {}, u"Code 39"_s},
        {S::Ean13, isbn, full, {}},
        {S::Ean13, full, full, {}},
        {S::Ean13, wrong, {}, u"校验位"_s},
        {S::Ean13, u"12345"_s, {}, u"12或13位数字"_s},
        {S::Ean13, u"97871110000A"_s, {}, u"12或13位数字"_s},
        {S::Qr, u"索书号 I247.5/123"_s, u"索书号 I247.5/123"_s, {}},
        {S::Code128, QString(), {}, u"没有"_s},
    };
    for (const Case &c : cases) {
        QString reason;
        const auto barcode = Barcode::encode(c.symbology, c.text, &reason);
        EXPECT_EQ(barcode.has_value(), !c.reads.isEmpty()) << c.text.toStdString();
        if (barcode) {
            EXPECT_EQ(barcode->text(), c.reads);
            EXPECT_EQ(barcode->symbology(), c.symbology);
            EXPECT_EQ(barcode->modules().size(), qsizetype(barcode->rows()) * barcode->columns());
        } else {
            EXPECT_TRUE(reason.contains(c.reason)) << c.text.toStdString() << ": " << reason.toStdString();
        }
    }
    // An EAN-13 symbol is 95 modules: guards, twelve digits of seven modules, centre guard.
    EXPECT_EQ(Barcode::encode(S::Ean13, isbn)->columns(), 95);
}

TEST(BarcodeTest, aQrCodeIsASquareMatrixWithItsThreeFinderPatterns)
{
    const auto qr = Barcode::encode(Barcode::Symbology::Qr, u"B0000001"_s);
    ASSERT_TRUE(qr.has_value());
    ASSERT_EQ(qr->rows(), 21); // version 1
    ASSERT_EQ(qr->columns(), 21);
    // A finder: a dark ring, a light ring, a dark 3 x 3 centre; one at three corners.
    const auto finderAt = [&](int top, int left) {
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 7; ++c) {
                const int ring = qMin(qMin(r, c), qMin(6 - r, 6 - c));
                if (qr->isDark(top + r, left + c) != (ring != 1))
                    return false;
            }
        return true;
    };
    EXPECT_TRUE(finderAt(0, 0));
    EXPECT_TRUE(finderAt(0, 14));
    EXPECT_TRUE(finderAt(14, 0));
    EXPECT_FALSE(finderAt(14, 14));
}

// Drawn at a place and size that are not whole pixels, every module still covers whole
// pixels: nothing grey, even with antialiasing on. A QR Code stays square and centred.
TEST(BarcodeTest, modulesKeepToThePixelsAndAQrCodeStaysSquareInTheMiddle)
{
    using S = Barcode::Symbology;
    const QRectF area(10.3, 5.6, 377.45, 150.2);
    for (const S symbology : {S::Code128, S::Code39, S::Ean13, S::Qr}) {
        const auto barcode = Barcode::encode(symbology, Barcode::sampleText(symbology));
        ASSERT_TRUE(barcode.has_value());
        QImage image(400, 170, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            barcode->draw(painter, area);
        }
        QRect dark;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const int grey = qGray(image.pixel(x, y));
                ASSERT_TRUE(grey == 0 || grey == 255) << Barcode::name(symbology).toStdString() << " at " << x;
                if (grey == 0)
                    dark |= QRect(x, y, 1, 1);
            }
        const int module = dark.width() / barcode->columns();
        EXPECT_EQ(dark.width(), module * barcode->columns()) << Barcode::name(symbology).toStdString();
        EXPECT_TRUE(area.contains(dark)) << Barcode::name(symbology).toStdString();
        if (barcode->isMatrix()) {
            EXPECT_EQ(dark.height(), dark.width());
            EXPECT_NEAR(dark.center().x(), area.center().x(), 1);
            EXPECT_NEAR(dark.center().y(), area.center().y(), 1);
            // Four light modules all round.
            EXPECT_GE(dark.top() - area.top(), 4 * module - 1);
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
