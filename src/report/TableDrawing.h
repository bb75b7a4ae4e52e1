#pragma once

#include "core/framework/GridData.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <Qt>

class QFont;
class QPaintDevice;
class QPainter;

namespace tarvo::report {

// The ruled tables of the printed reports (lists, notices): how a value is written in
// a cell and how the table is ruled, in the device units of the painter.
namespace TableDrawing {

inline const QColor ink{0x20, 0x20, 0x20};
inline const QColor titleFill{0xe6, 0xe6, 0xe6};
inline const QColor totalFill{0xf2, 0xf2, 0xf2};

// Where a table stands on a page.
struct Table
{
    QList<qreal> edges; // left edge of every column, then the table's right edge
    qreal top = 0;
    qreal headerHeight = 0; // the row of column titles
    qreal rowHeight = 0;
    qreal padding = 0; // inside a cell, left and right
    qreal pt = 1;      // device units per point

    QRectF cell(qsizetype column, qreal y, qreal height) const;
};

// A column to lay out: its title, its kind, its width on the screen (pixels) and the
// texts of the first values it shows.
struct ColumnSample
{
    QString title;
    ValueKind kind = ValueKind::Text;
    int pixels = 0;
    QStringList values;
};

// The width of every column on a page pageWidth wide, from its content: each as wide as
// its title and values, and not much narrower than on the screen. Numbers, dates and
// codes (values without Chinese) are never cut; columns of Chinese text share the rest
// of the page and cut a long value short. cramped: the columns need more than the page.
QList<qreal> columnWidths(const QList<ColumnSample> &columns, const QFont &header, const QFont &body,
                          const QPaintDevice *device, qreal padding, qreal pageWidth, bool *cramped);
// Left edges of columns of these widths from 0, then the right edge of the last.
QList<qreal> edgesOf(const QList<qreal> &widths);

// A report's font set larger or smaller by factor, bold or not.
QFont resized(QFont font, qreal factor, bool bold);

// An amount with two decimals, grouped as Chinese readers write it.
QString money(double value);
Qt::Alignment alignmentFor(ValueKind kind);
bool isNumeric(ValueKind kind);
// A value as a cell of its kind shows it: dates yyyy-MM-dd, amounts with two decimals.
QString cellText(const QVariant &value, ValueKind kind);

// Text that does not fit is cut short with an ellipsis; a number is never cut short:
// it is set smaller, and when even that cannot hold it the cell says so instead of
// showing wrong digits.
void drawCell(QPainter &painter, const QRectF &box, const QFont &font, Qt::Alignment align, QString text, bool numeric);

// The shaded row of column titles.
void drawTitles(QPainter &painter, const Table &table, const QFont &font, const QStringList &titles);
// The table's lines down to bottom: fine lines inside, a firmer frame and a rule under
// the titles; with totals, the last row is the shaded totals row under a rule of its own.
void drawFrame(QPainter &painter, const Table &table, qreal bottom, bool totals);
// The totals row at top: "合计" in the first column when it holds no sum. A sum wider
// than its column takes in the empty cells to its left, as if they were merged: a
// total is the one figure that must never be shrunk away. An empty text is no sum.
void drawTotals(QPainter &painter, const Table &table, const QFont &font, qreal top, const QStringList &sums);

} // namespace TableDrawing
} // namespace tarvo::report
