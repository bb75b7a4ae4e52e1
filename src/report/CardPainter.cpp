/*
 * Paints cards on a painter that counts unitsPerMm units to the millimetre, while the template
 * measures in millimetres. drawCard clips to the card's rounded outline, has drawItem paint each
 * item in its own rectangle, and draws the border once the clip is lifted. Values come through a
 * Lookup callback for each field. One-line text shrinks and is then elided, paragraphs shrink in
 * steps, and a barcode that will not encode prints the encoder's reason where the bars belong.
 */
#include "CardPainter.h"

#include "Barcode.h"
#include "CardData.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace tarvo::report {

namespace {

// outline() caps this at an eighth of the card's shorter side: a 30 mm high label keeps 3.18 mm,
// since 30/8 = 3.75, and a 20 mm one gets 2.5 mm.
constexpr qreal kCornerMm = 3.18; // the corner radius of an ID-1 card
constexpr qreal kPaddingMm = 0.8; // inside a framed or filled item
constexpr qreal kFrameMm = 0.2;
constexpr qreal kOutlineMm = 0.15;
const QColor outlineColour(0x99, 0x99, 0x99);

} // namespace

CardPainter::CardPainter(QPainter &painter, qreal unitsPerMm)
    : m_painter(painter)
    , m_unitsPerMm(unitsPerMm)
{}

QFont CardPainter::font(const CardTemplate::Font &font) const
{
    QFont f = font.font();
    // The device turns points into its own dots; scaled so that they come out as units.
    const qreal dpi = m_painter.device() ? m_painter.device()->logicalDpiY() : 72;
    // The device turns points into dots at dpi/72 each, so the result is the font's true
    // millimetre size times unitsPerMm, whatever dpi the device reports. For example, 10 pt with 4
    // units/mm on a 96-dpi device becomes 10×4×25.4/96 ≈ 10.6 pt. A painter with no device is
    // taken as 72 dpi.
    f.setPointSizeF(f.pointSizeF() * m_unitsPerMm * 25.4 / dpi);
    return f;
}

QPainterPath CardPainter::outline(const QSizeF &cardMm, const QPointF &at) const
{
    const qreal radius = mm(qMin(kCornerMm, qMin(cardMm.width(), cardMm.height()) / 8));
    QPainterPath path;
    path.addRoundedRect(QRectF(at, QSizeF(mm(cardMm.width()), mm(cardMm.height()))), radius, radius);
    return path;
}

void CardPainter::drawCard(const CardTemplate &layout, const QPointF &at, const Lookup &value) const
{
    // The clip keeps items that reach over the rounded corners inside the card. The border is
    // stroked after restore(), because under the same clip the outer half of its pen would be cut
    // away.
    const QPainterPath shape = outline(layout.card, at);
    m_painter.save();
    m_painter.setClipPath(shape);
    for (const CardTemplate::Item &item : layout.items) {
        const QRectF &r = item.rect;
        drawItem(item, QRectF(at.x() + mm(r.x()), at.y() + mm(r.y()), mm(r.width()), mm(r.height())), value);
    }
    m_painter.restore();
    if (layout.border) {
        m_painter.save();
        m_painter.setPen(QPen(outlineColour, mm(kOutlineMm)));
        m_painter.setBrush(Qt::NoBrush);
        m_painter.drawPath(shape);
        m_painter.restore();
    }
}

void CardPainter::drawItem(const CardTemplate::Item &item, const QRectF &box, const Lookup &value) const
{
    using Kind = CardTemplate::Item::Kind;
    m_painter.save();
    if (item.background.isValid())
        m_painter.fillRect(box, item.background);
    const bool boxed = item.frame || item.background.isValid();
    // Only sideways padding here. A memo adds its own top and bottom padding below, and barcodes
    // and images use the whole box.
    const QRectF inner = boxed ? box.adjusted(mm(kPaddingMm), 0, -mm(kPaddingMm), 0) : box;
    m_painter.setPen(item.color);
    switch (item.kind) {
    case Kind::Text:
        if (item.text.contains(u'\n'))
            drawParagraph(inner, font(item.font), item.align, item.text);
        else
            drawLine(inner, font(item.font), item.align, item.text);
        break;
    case Kind::Field:
        drawLine(inner, font(item.font), item.align, CardData::text(value(item.field)));
        break;
    case Kind::Memo:
        drawParagraph(boxed ? inner.adjusted(0, mm(kPaddingMm), 0, -mm(kPaddingMm)) : inner, font(item.font),
                      item.align, CardData::text(value(item.field)));
        break;
    case Kind::Barcode:
        drawBarcode(item, box, CardData::text(value(item.field)));
        break;
    case Kind::Image:
        drawImage(item, box, value(item.field));
        break;
    }
    if (item.frame) {
        m_painter.setPen(QPen(item.color, mm(kFrameMm)));
        m_painter.setBrush(Qt::NoBrush);
        m_painter.drawRect(box);
    }
    m_painter.restore();
}

void CardPainter::drawLine(const QRectF &box, QFont font, Qt::Alignment align, QString text) const
{
    if (text.isEmpty())
        return;
    const qreal wide = QFontMetricsF(font, m_painter.device()).horizontalAdvance(text);
    // A line that is too wide is shrunk by the ratio, but never below half size, and whatever
    // still overflows is elided. Text 120 units wide in an 80-unit box is set at 2/3 size; in a
    // 40-unit box it is set at 0.5 and its end elided. The wide > 0 test keeps the ratio from
    // dividing by zero.
    if (wide > box.width() && wide > 0) {
        font.setPointSizeF(font.pointSizeF() * qMax(0.5, box.width() / wide));
        text = QFontMetricsF(font, m_painter.device()).elidedText(text, Qt::ElideRight, box.width());
    }
    m_painter.setFont(font);
    m_painter.drawText(box, int(align) | Qt::TextSingleLine, text);
}

void CardPainter::drawParagraph(const QRectF &box, QFont font, Qt::Alignment align, const QString &text) const
{
    if (text.isEmpty())
        return;
    const int flags = int(align) | Qt::TextWordWrap;
    const qreal size = font.pointSizeF();
    // Tries full size, then 5% smaller at each step, down to 50% at step 10. If nothing fits, the
    // loop ends with the font at half size and draws it anyway. The half unit of width slack
    // allows for rounding in the measured bounding rect.
    for (int step = 0; step <= 10; ++step) {
        font.setPointSizeF(size * (1.0 - 0.05 * step));
        const QRectF needed = QFontMetricsF(font, m_painter.device()).boundingRect(box, flags, text);
        if (needed.height() <= box.height() && needed.width() <= box.width() + 0.5)
            break;
    }
    m_painter.setFont(font);
    m_painter.drawText(box, flags, text);
}

void CardPainter::drawBarcode(const CardTemplate::Item &item, const QRectF &box, const QString &code) const
{
    if (code.isEmpty())
        return;
    QString fault;
    const std::optional<Barcode> barcode = Barcode::encode(item.symbology, code, &fault);
    const QFont textFont = font(item.font);
    // The caption takes one line of the item's font at the bottom of the box, and the bars take
    // what is left, never a negative height.
    const qreal textHeight = item.textUnder ? QFontMetricsF(textFont, m_painter.device()).height() : 0;
    const QRectF bars(box.left(), box.top(), box.width(), qMax<qreal>(0, box.height() - textHeight));
    if (barcode)
        barcode->draw(m_painter, bars, item.align);
    else // said where the bars belong, rather than a label that looks as if nothing were wrong
        drawParagraph(bars, textFont, Qt::AlignCenter, u"条码无法生成："_s + fault);
    if (item.textUnder)
        drawLine(QRectF(box.left(), bars.bottom(), box.width(), textHeight), textFont,
                 (item.align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter, barcode ? barcode->text() : code);
}

void CardPainter::drawImage(const CardTemplate::Item &item, const QRectF &box, const QVariant &picture) const
{
    // An empty or non-image value, such as a text field, gives a null image.
    const QImage image = QImage::fromData(picture.toByteArray());
    if (image.isNull()) {
        // Room for a photo still shows where it goes.
        if (!item.frame) {
            m_painter.setPen(QPen(item.color, mm(kFrameMm)));
            m_painter.setBrush(Qt::NoBrush);
            m_painter.drawRect(box);
        }
        return;
    }
    // The picture is fitted to the box, keeping its proportions: a 300×400 photo in a 60×60 box
    // becomes 45×60, and the alignment decides where the spare 15 units go, centred when it names
    // no side.
    const QSizeF size = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatio);
    qreal x = box.center().x() - size.width() / 2;
    if (item.align & Qt::AlignLeft)
        x = box.left();
    else if (item.align & Qt::AlignRight)
        x = box.right() - size.width();
    qreal y = box.center().y() - size.height() / 2;
    if (item.align & Qt::AlignTop)
        y = box.top();
    else if (item.align & Qt::AlignBottom)
        y = box.bottom() - size.height();
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
    m_painter.drawImage(QRectF(QPointF(x, y), size), image);
}

} // namespace tarvo::report
