/*
 * Measures and draws the ruled tables of printed reports. columnWidths sizes columns from sample
 * texts, and edgesOf turns those widths into the x positions a Table holds; drawTitles, drawFrame,
 * drawTotals and drawCell then paint against that Table in device units. cellText and money turn
 * values into a cell's text. Widths are measured with the metrics of the device passed in, and
 * cells with those of the painter's device.
 */
#include "TableDrawing.h"

#include "core/app/Helpers.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QRegularExpression>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarvo::report::TableDrawing {

QRectF Table::cell(qsizetype column, qreal y, qreal height) const
{
    // The box is inset by padding on both sides, and column must be below edges.size() - 1.
    // Example: edges 0 and 100 with padding 4 give x 4 and width 92.
    return QRectF(edges.at(column) + padding, y, edges.at(column + 1) - edges.at(column) - 2 * padding, height);
}

QList<qreal> columnWidths(const QList<ColumnSample> &columns, const QFont &header, const QFont &body,
                          const QPaintDevice *device, qreal padding, qreal pageWidth, bool *cramped)
{
    // Screen widths are pixels at 96 per inch.
    const qreal devicePerPixel = device->logicalDpiX() / 96.0;
    const QFontMetricsF headerMetrics(header, device);
    const QFontMetricsF bodyMetrics(body, device);
    static const QRegularExpression chinese(u"\\p{Han}"_s);
    QList<qreal> needs;
    QList<bool> whole;
    qreal wholeSum = 0;
    qreal textSum = 0;
    for (const ColumnSample &column : columns) {
        qreal need = headerMetrics.horizontalAdvance(column.title);
        bool anyChinese = false;
        for (const QString &text : column.values) {
            need = qMax(need, bodyMetrics.horizontalAdvance(text));
            anyChinese = anyChinese || text.contains(chinese);
        }
        // A column stays whole unless it is text and at least one sample holds a Han character, so
        // a text column of codes is never cut.
        const bool keepWhole = column.kind != ValueKind::Text || !anyChinese;
        // The widest title or value plus padding on both sides, but at least half the screen
        // width; a width below 1 pixel counts as 1. Example: 80 pixels at 300 dpi give at least
        // 125 units.
        need = qMax(need + 2 * padding, qMax(1, column.pixels) * devicePerPixel * 0.5);
        needs << need;
        whole << keepWhole;
        (keepWhole ? wholeSum : textSum) += need;
    }
    *cramped = wholeSum + textSum > pageWidth;
    QList<qreal> widths;
    for (int c = 0; c < needs.size(); ++c) {
        qreal width = needs.at(c);
        // Example: page 1000, whole columns 600 and text columns 600. The total of 1200 is too
        // wide, but the whole ones fit, so text columns shrink by 400/600 and a 300-wide one gets
        // 200. With whole columns at 1100, every column is scaled by 1000/1700. The middle case
        // only arises when textSum is above 0, so it never divides by zero.
        if (wholeSum + textSum <= pageWidth)
            width *= pageWidth / (wholeSum + textSum); // room to spare, shared by all
        else if (wholeSum < pageWidth)
            width = whole.at(c) ? width : width * (pageWidth - wholeSum) / textSum; // text gives way
        else
            width *= pageWidth / (wholeSum + textSum); // not even the codes fit: all are set smaller
        widths << width;
    }
    return widths;
}

QList<qreal> edgesOf(const QList<qreal> &widths)
{
    // n widths give n + 1 edges. Example: 30 and 50 give 0, 30, 80.
    QList<qreal> edges;
    qreal x = 0;
    for (const qreal width : widths) {
        edges << x;
        x += width;
    }
    edges << x;
    return edges;
}

QFont resized(QFont font, qreal factor, bool bold)
{
    font.setPointSizeF(font.pointSizeF() * factor);
    font.setBold(bold);
    return font;
}

QString money(double value)
{
    // Built once. Example: 12345.6 becomes "12,345.60".
    static const QLocale chinese(QLocale::Chinese, QLocale::China);
    // No "-0.00" for a sum that only rounds to zero.
    return chinese.toString(std::abs(value) < 0.005 ? 0.0 : value, 'f', 2);
}

Qt::Alignment alignmentFor(ValueKind kind)
{
    switch (kind) {
    case ValueKind::Integer:
    case ValueKind::Float:
        return Qt::AlignRight | Qt::AlignVCenter;
    case ValueKind::Date:
    case ValueKind::Bool:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case ValueKind::Text:
        break;
    }
    // Text and any value outside the enum are set flush left.
    return Qt::AlignLeft | Qt::AlignVCenter;
}

bool isNumeric(ValueKind kind)
{
    return kind == ValueKind::Integer || kind == ValueKind::Float;
}

QString cellText(const QVariant &value, ValueKind kind)
{
    // A null value is an empty cell whatever its kind.
    if (value.isNull())
        return {};
    // A date read as a date is written as one, whatever the column.
    if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime)
        return valueText(value);
    bool ok = false;
    switch (kind) {
    case ValueKind::Integer: {
        const qlonglong number = value.toLongLong(&ok);
        // A value that does not convert keeps its own text rather than showing 0.
        return ok ? QString::number(number) : value.toString();
    }
    case ValueKind::Float: {
        const double number = value.toDouble(&ok);
        return ok ? money(number) : value.toString();
    }
    case ValueKind::Date: {
        const QDate date = dateFromText(value.toString());
        return date.isValid() ? dateText(date) : value.toString();
    }
    case ValueKind::Bool:
        // A value already written as 是 or 否 is kept. Otherwise QVariant::toBool decides, so 1 or
        // "true" gives 是, and "0" or "false" gives 否.
        if (value.toString() == u"是" || value.toString() == u"否")
            return value.toString();
        return value.toBool() ? u"是"_s : u"否"_s;
    case ValueKind::Text:
        break;
    }
    return value.toString();
}

void drawCell(QPainter &painter, const QRectF &box, const QFont &font, Qt::Alignment align, QString text, bool numeric)
{
    QFont f = font;
    const QFontMetricsF metrics(font, painter.device());
    // Measured with the unshrunk font. Example for a number: a 100-wide text in a 75-wide box is
    // set at 0.75 of its size; in a 50-wide box the ratio 0.5 is under 0.6, so "###" is shown.
    const qreal wide = metrics.horizontalAdvance(text);
    if (wide > box.width()) {
        if (!numeric) {
            text = metrics.elidedText(text, Qt::ElideRight, box.width());
        } else if (box.width() / wide >= 0.6) {
            f.setPointSizeF(font.pointSizeF() * box.width() / wide);
        } else {
            text = u"###"_s;
        }
    }
    // The painter keeps this font after the call.
    painter.setFont(f);
    painter.drawText(box, align, text);
}

void drawTitles(QPainter &painter, const Table &table, const QFont &font, const QStringList &titles)
{
    const qreal left = table.edges.first(), right = table.edges.last();
    // The shading spans the whole table width, and the pen is set to ink before the titles are
    // drawn.
    painter.fillRect(QRectF(left, table.top, right - left, table.headerHeight), titleFill);
    painter.setPen(ink);
    for (qsizetype c = 0; c < titles.size(); ++c)
        drawCell(painter, table.cell(c, table.top, table.headerHeight), font, Qt::AlignCenter, titles.at(c), false);
}

void drawFrame(QPainter &painter, const Table &table, qreal bottom, bool totals)
{
    const qreal left = table.edges.first(), right = table.edges.last();
    const qreal pt = table.pt;
    const qreal header = table.top + table.headerHeight;
    // The shading is painted before the rules so that the lines lie on top of it.
    if (totals)
        painter.fillRect(QRectF(left, bottom - table.rowHeight, right - left, table.rowHeight), totalFill);
    // save and restore give the caller back its pen and brush.
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(ink, 0.4 * pt));
    // Example: top 0, header 20, rows 10, bottom 50: rules at 30 and 40. No rule at 50, which is
    // not below 49.5, since the frame draws that line.
    for (qreal rule = header + table.rowHeight; rule < bottom - 0.5; rule += table.rowHeight)
        painter.drawLine(QPointF(left, rule), QPointF(right, rule));
    // Only the inner verticals; the outer edges come from drawRect below.
    for (qsizetype c = 1; c + 1 < table.edges.size(); ++c)
        painter.drawLine(QPointF(table.edges.at(c), table.top), QPointF(table.edges.at(c), bottom));
    painter.setPen(QPen(ink, 0.8 * pt));
    painter.drawLine(QPointF(left, header), QPointF(right, header));
    if (totals)
        painter.drawLine(QPointF(left, bottom - table.rowHeight), QPointF(right, bottom - table.rowHeight));
    painter.setPen(QPen(ink, 1.0 * pt));
    painter.drawRect(QRectF(left, table.top, right - left, bottom - table.top));
    painter.restore();
}

void drawTotals(QPainter &painter, const Table &table, const QFont &font, qreal top, const QStringList &sums)
{
    painter.setPen(ink);
    const QFontMetricsF metrics(font, painter.device());
    // sums must not be empty, since first() is read.
    const bool labelled = sums.first().isEmpty();
    const qreal height = table.rowHeight;
    if (labelled)
        drawCell(painter, QRectF(table.edges.at(0), top, table.edges.at(1) - table.edges.at(0), height), font,
                 Qt::AlignCenter, u"合计"_s, false);
    // free is the leftmost column a sum may spread into. It skips the "合计" cell, and after each
    // sum it moves past that sum's column, so every cell from free up to c - 1 is empty.
    qsizetype free = labelled ? 1 : 0;
    for (qsizetype c = 0; c < sums.size(); ++c) {
        const QString &text = sums.at(c);
        if (text.isEmpty())
            continue;
        // Example: edges 0, 40, 80, 120, padding 2, labelled, a 90-wide sum in column 2. Its own
        // cell holds 36, which is too narrow, so the span grows to 40..120 (76) and stops there at
        // free = 1. drawCell then sets the sum at 76/90 of its size.
        qsizetype first = c;
        while (first > free &&
               metrics.horizontalAdvance(text) > table.edges.at(c + 1) - table.edges.at(first) - 2 * table.padding)
            --first;
        const QRectF span(table.edges.at(first), top, table.edges.at(c + 1) - table.edges.at(first), height);
        // Shaded only when cells are merged; the inset keeps the fill inside the rules.
        if (first < c)
            painter.fillRect(span.adjusted(0.3 * table.pt, 0.5 * table.pt, -0.3 * table.pt, -0.6 * table.pt),
                             totalFill);
        drawCell(painter, span.adjusted(table.padding, 0, -table.padding, 0), font, Qt::AlignRight | Qt::AlignVCenter,
                 text, true);
        free = c + 1;
    }
}

} // namespace tarvo::report::TableDrawing
