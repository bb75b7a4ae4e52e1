/*
 * Reads and writes card templates as JSON. fromJson starts from a default CardTemplate and
 * replaces each value the file gives, through TemplateJson, which keeps the failures. Reading
 * carries on past a bad key, and in.ok() is checked only once at the end, so a template with any
 * failure is rejected whole. toJson writes the same keys back, leaving out a black colour, a
 * missing background and an unset frame, which the reader restores by default. The name tables map
 * enum values to the file's words in both directions.
 */
#include "CardTemplate.h"

#include "TemplateJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarvo::report {

namespace {

using Kind = CardTemplate::Item::Kind;

// Each table is searched both ways: byName when reading, nameOf when writing.
const std::pair<Kind, QString> kindNames[] = {{Kind::Text, u"text"_s},
                                              {Kind::Field, u"field"_s},
                                              {Kind::Memo, u"memo"_s},
                                              {Kind::Barcode, u"barcode"_s},
                                              {Kind::Image, u"image"_s}};

const std::pair<Barcode::Symbology, QString> symbologyNames[] = {{Barcode::Symbology::Code128, u"code128"_s},
                                                                 {Barcode::Symbology::Code39, u"code39"_s},
                                                                 {Barcode::Symbology::Ean13, u"ean13"_s},
                                                                 {Barcode::Symbology::Qr, u"qr"_s}};

const std::pair<Qt::Alignment, QString> horizontalNames[] = {
    {Qt::AlignLeft, u"left"_s}, {Qt::AlignHCenter, u"center"_s}, {Qt::AlignRight, u"right"_s}};
const std::pair<Qt::Alignment, QString> verticalNames[] = {
    {Qt::AlignTop, u"top"_s}, {Qt::AlignVCenter, u"middle"_s}, {Qt::AlignBottom, u"bottom"_s}};

template <class T, std::size_t N> std::optional<T> byName(const std::pair<T, QString> (&names)[N], const QString &name)
{
    for (const auto &[value, text] : names)
        if (text == name)
            return value;
    return std::nullopt;
}

template <class T, std::size_t N> QString nameOf(const std::pair<T, QString> (&names)[N], T value)
{
    for (const auto &[v, text] : names)
        if (v == value)
            return text;
    // A value missing from the table is written as the first entry's word. An alignment with no
    // horizontal bits is therefore saved as "left".
    return names[0].second;
}

QColor colour(TemplateJson &in, const QJsonObject &o, const QString &key, const QColor &fallback)
{
    const QString name = in.text(o, key, QString());
    // A missing or empty key keeps the fallback. A name Qt does not know is recorded as a failure
    // and gives an invalid colour.
    if (name.isEmpty())
        return fallback;
    if (!QColor::isValidColorName(name))
        in.fail(u"“%1”不是颜色：%2"_s.arg(key, name));
    return QColor::fromString(name);
}

CardTemplate::Item readItem(TemplateJson &in, const QJsonObject &o)
{
    CardTemplate::Item item;
    // A missing kind means text. An unknown kind records a failure and leaves the item as text.
    const QString kind = in.text(o, u"kind"_s, u"text"_s);
    if (const auto known = byName(kindNames, kind))
        item.kind = *known;
    else
        in.fail(u"不认识的项目“%1”"_s.arg(kind));
    // x and y range from 0 to 1000 mm. Width and height are at least 0.5 mm and default to 20×5.
    item.rect = QRectF(in.number(o, u"x"_s, 0, 0, 1000), in.number(o, u"y"_s, 0, 0, 1000),
                       in.number(o, u"width"_s, 20, 0.5, 1000), in.number(o, u"height"_s, 5, 0.5, 1000));
    item.text = in.text(o, u"text"_s, QString());
    // Barcodes default to Code and images to PhotoBmp. Field and memo items have no default, so
    // they must name a field.
    item.field = in.text(o, u"field"_s, CardTemplate::Item::defaultField(item.kind));
    if (item.kind != Kind::Text && item.field.isEmpty())
        in.fail(u"“%1”项目要有“field”"_s.arg(kind));
    item.font = in.font(o, u"font"_s, item.font);

    // A memo's lines wrap downwards, so it defaults to the top; the other kinds default to the
    // middle.
    const QString vertical = item.kind == Kind::Memo ? u"top"_s : u"middle"_s;
    const auto horizontal = byName(horizontalNames, in.text(o, u"align"_s, u"left"_s));
    const auto upright = byName(verticalNames, in.text(o, u"valign"_s, vertical));
    if (!horizontal || !upright)
        in.fail(u"对齐应为 left、center、right 和 top、middle、bottom"_s);
    // The value_or fallbacks only keep the item whole after a failure, which already rejects the
    // template.
    item.align = horizontal.value_or(Qt::AlignLeft) | upright.value_or(Qt::AlignVCenter);

    item.color = colour(in, o, u"color"_s, item.color);
    item.background = colour(in, o, u"background"_s, QColor());
    item.frame = in.flag(o, u"frame"_s).value_or(false);

    // A missing symbology keeps the item's default, Code 128.
    const QString symbology = in.text(o, u"symbology"_s, nameOf(symbologyNames, item.symbology));
    if (const auto known = byName(symbologyNames, symbology))
        item.symbology = *known;
    else
        in.fail(u"不认识的条码类型“%1”"_s.arg(symbology));
    item.textUnder = in.flag(o, u"textUnder"_s).value_or(item.textUnder);
    return item;
}

// A colour seen through (#80ff0000, transparent) keeps its alpha: #AARRGGBB.
QString colourName(const QColor &colour)
{
    // An opaque red is saved as #ff0000, while Qt::transparent keeps its zero alpha as #00000000.
    return colour.name(colour.alpha() < 255 ? QColor::HexArgb : QColor::HexRgb);
}

QJsonObject itemJson(const CardTemplate::Item &item)
{
    QJsonObject o{{u"kind"_s, nameOf(kindNames, item.kind)},
                  {u"x"_s, item.rect.x()},
                  {u"y"_s, item.rect.y()},
                  {u"width"_s, item.rect.width()},
                  {u"height"_s, item.rect.height()}};
    // A text item keeps only its words and the other kinds keep only their field, so the unused
    // one is not saved.
    if (item.kind == Kind::Text)
        o.insert(u"text"_s, item.text);
    else
        o.insert(u"field"_s, item.field);
    o.insert(u"font"_s, TemplateJson::fontJson(item.font));
    o.insert(u"align"_s, nameOf(horizontalNames, item.align & Qt::AlignHorizontal_Mask));
    o.insert(u"valign"_s, nameOf(verticalNames, item.align & Qt::AlignVertical_Mask));
    if (item.color != QColor(Qt::black))
        o.insert(u"color"_s, colourName(item.color));
    if (item.background.isValid())
        o.insert(u"background"_s, colourName(item.background));
    if (item.frame)
        o.insert(u"frame"_s, true);
    if (item.kind == Kind::Barcode) {
        o.insert(u"symbology"_s, nameOf(symbologyNames, item.symbology));
        // textUnder is always written for barcodes, since its reader default is true.
        o.insert(u"textUnder"_s, item.textUnder);
    }
    return o;
}

} // namespace

QString CardTemplate::Item::defaultField(Kind kind)
{
    switch (kind) {
    case Kind::Barcode:
        return u"Code"_s;
    case Kind::Image:
        return u"PhotoBmp"_s;
    case Kind::Text:
    case Kind::Field:
    case Kind::Memo:
        break;
    }
    return {};
}

QString CardTemplate::kindName(Item::Kind kind)
{
    return nameOf(kindNames, kind);
}

QPageLayout CardTemplate::pageLayout() const
{
    QPageLayout layout(paper, QPageLayout::Portrait, margins, QPageLayout::Millimeter);
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

void CardTemplate::resizeCard(const QSizeF &size)
{
    // Each item is scaled by its own axis. Turning 85.6×54 into 54×85.6 gives across ≈ 0.631 and
    // down ≈ 1.585, so an item at x 10 moves to 6.3.
    const qreal across = size.width() / card.width(), down = size.height() / card.height();
    // Tenths of a millimetre, as the designer places items. Type follows the height, which
    // holds its lines; a line too long for a narrower card is set smaller when drawn.
    const auto tenths = [](qreal mm) { return std::round(mm * 10) / 10; };
    for (Item &item : items) {
        const QRectF &r = item.rect;
        item.rect =
            QRectF(tenths(r.x() * across), tenths(r.y() * down), tenths(r.width() * across), tenths(r.height() * down));
        // A 10 pt font under that down ratio becomes 15.9 pt. It is kept between 4 and 72 whatever
        // the ratio.
        item.font.size = qBound(4.0, tenths(item.font.size * down), 72.0);
    }
    card = size;
}

std::optional<CardTemplate> CardTemplate::load(const QString &path, QString *error)
{
    return loadTemplate<CardTemplate>(path, error);
}

std::optional<CardTemplate> CardTemplate::fromJson(const QByteArray &json, QString *error)
{
    TemplateJson in;
    const QJsonObject root = in.root(json, u"card"_s, u"卡片报表"_s);

    CardTemplate t;
    const QJsonObject card = in.object(root, u"card"_s);
    t.card = QSizeF(in.number(card, u"width"_s, t.card.width(), 10, 1000),
                    in.number(card, u"height"_s, t.card.height(), 10, 1000));
    t.paper = in.paper(root.value(u"paper"_s), t.paper);
    t.margins = in.margins(root, u"margins"_s, t.margins);
    // "gap" sets both directions, and gapAcross or gapDown then replaces it in its own direction.
    // With no gap key, the default 2 is used.
    const double gap = in.number(root, u"gap"_s, t.gapAcross, 0, 100);
    t.gapAcross = in.number(root, u"gapAcross"_s, gap, 0, 100);
    t.gapDown = in.number(root, u"gapDown"_s, gap, 0, 100);
    // 0 means as many as fit, and at most 100 are allowed.
    t.columns = in.whole(root, u"columns"_s, 0, 0, 100);
    t.rows = in.whole(root, u"rows"_s, 0, 0, 100);
    t.border = in.flag(root, u"border"_s).value_or(t.border);
    t.mirror = in.flag(root, u"mirror"_s).value_or(t.mirror);

    const QJsonValue items = root.value(u"items"_s);
    // A missing or null items key leaves the card with no items. toArray() of it is empty, so the
    // loop does not run.
    if (!items.isUndefined() && !items.isNull() && !items.isArray())
        in.fail(u"“items”应为项目的清单"_s);
    for (const QJsonValue &value : items.toArray()) {
        if (!value.isObject())
            in.fail(u"“items”应为项目的清单"_s);
        t.items << readItem(in, value.toObject());
    }

    // This is the only check on the failures collected above.
    if (!in.ok()) {
        if (error)
            *error = in.error();
        return std::nullopt;
    }
    return t;
}

QByteArray CardTemplate::toJson() const
{
    QJsonObject root{{u"kind"_s, u"card"_s},
                     {u"card"_s, QJsonObject{{u"width"_s, card.width()}, {u"height"_s, card.height()}}},
                     {u"paper"_s, TemplateJson::paperJson(paper)},
                     {u"margins"_s, TemplateJson::marginsJson(margins)},
                     {u"columns"_s, columns},
                     {u"rows"_s, rows},
                     {u"border"_s, border},
                     {u"mirror"_s, mirror}};
    // One gap while they are equal, so that the file reads as it always did.
    if (gapAcross == gapDown) {
        // When the gaps are equal, a single gap is written; reading it sets both, which gives the
        // same template back.
        root.insert(u"gap"_s, gapAcross);
    } else {
        root.insert(u"gapAcross"_s, gapAcross);
        root.insert(u"gapDown"_s, gapDown);
    }
    QJsonArray list;
    for (const Item &item : items)
        list << itemJson(item);
    root.insert(u"items"_s, list);
    // Written indented, so the template stays readable by hand.
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool CardTemplate::save(const QString &path, QString *error) const
{
    return TemplateJson::writeFile(path, toJson(), error);
}

} // namespace tarvo::report
