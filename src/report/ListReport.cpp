/*
 * Lays a grid out as a paged list and draws it. The constructor pairs the template's columns with
 * the grid's shown columns. geometry() measures fonts, column widths and rows per page for one
 * device. fitsAcross, pageCount and render each call geometry() afresh, so on the same device they
 * agree. render draws a range of pages through drawPage, which reads rows from the grid by index;
 * the column totals are computed once per render, and only when the range includes the last page.
 */
#include "ListReport.h"

#include "TableDrawing.h"
#include "core/app/Helpers.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarvo::report {

using namespace TableDrawing;

// Where everything goes on a page of one device, in the device's own units.
struct ListReport::Geometry
{
    // Taken from the vertical logical DPI: at 300 dpi one point is about 4.17 device units.
    qreal pt = 1; // device units per point
    QSizeF page;
    QFont corpFont, titleFont, captionFont, headerFont, bodyFont, totalFont, footerFont;
    qreal corpHeight = 0, titleHeight = 0, captionHeight = 0;
    Table table;
    qreal footerTop = 0, footerHeight = 0;
    bool cramped = false; // the columns need more than the page's width
    // With any summed column the totals line counts as one more item, e.g. 95 rows give 96 items.
    qsizetype items = 0;  // rows, then the totals line
    int rowsPerPage = 1;
    int pages = 1;
};

ListReport::ListReport(ListTemplate layout, const GridData &grid, Header header)
    : m_layout(std::move(layout))
    , m_grid(grid)
    , m_header(std::move(header))
{
    // Column order follows the template; the grid supplies each column's kind and the fallback
    // title and width.
    for (const ListTemplate::Column &wanted : m_layout.columns) {
        for (int i = 0; i < m_grid.columns.size(); ++i) {
            const GridColumn &shown = m_grid.columns.at(i);
            // A column the operator has hidden is not in the grid and is left out.
            if (shown.field.compare(wanted.field, Qt::CaseInsensitive) != 0)
                continue;
            // An empty title or a width of 0 falls back to the grid's, and an unset sum follows
            // the grid's footer sum.
            m_columns << Column{i, wanted.title.isEmpty() ? shown.title : wanted.title,
                                wanted.width > 0 ? wanted.width : shown.width, shown.kind,
                                wanted.sum.value_or(shown.footerSum)};
            // Only the first grid column with the field is taken, but a field named twice in the
            // template adds two columns.
            break;
        }
    }
    // No template columns, or none of them shown: print the grid as it is shown.
    if (m_columns.isEmpty()) {
        for (int i = 0; i < m_grid.columns.size(); ++i) {
            const GridColumn &shown = m_grid.columns.at(i);
            m_columns << Column{i, shown.title, shown.width, shown.kind, shown.footerSum};
        }
    }
}

qsizetype ListReport::rowCount() const
{
    // A grid without a row model counts as empty, which keeps the later row reads within range.
    return m_grid.rows ? m_grid.rows->count() : 0;
}

QString ListReport::reportTitle() const
{
    return m_header.title.isEmpty() ? m_layout.title : m_header.title;
}

QPageLayout ListReport::pageLayout() const
{
    return m_layout.pageLayout();
}

ListReport::Geometry ListReport::geometry(const QPagedPaintDevice *device) const
{
    Geometry g;
    g.pt = device->logicalDpiY() / 72.0;
    g.page = QSizeF(device->width(), device->height());

    const QFont title = m_layout.titleFont.font();
    const QFont body = m_layout.bodyFont.font();
    // Above a report's title the library's name is set smaller; alone, it is the heading.
    g.corpFont = reportTitle().isEmpty() ? title : resized(title, 0.75, true);
    g.titleFont = title;
    g.captionFont = body;
    g.headerFont = m_layout.headerFont.font();
    g.bodyFont = body;
    g.totalFont = resized(body, 1.0, true);
    g.footerFont = resized(body, 0.9, false);

    auto lineHeight = [device](const QFont &font) { return QFontMetricsF(font, device).height(); };
    // An empty name takes no room. Standing alone, the name gets 1.5 line heights; above a title,
    // 1.4.
    g.corpHeight = m_header.corpName.isEmpty() ? 0 : lineHeight(g.corpFont) * (reportTitle().isEmpty() ? 1.5 : 1.4);
    g.titleHeight = reportTitle().isEmpty() ? 0 : lineHeight(g.titleFont) * 1.5;
    g.captionHeight = lineHeight(g.captionFont) * 1.5;
    // The table starts below the name, title and condition bands, with a 2-point gap.
    g.table.top = g.corpHeight + g.titleHeight + g.captionHeight + 2 * g.pt;
    g.table.headerHeight = lineHeight(g.headerFont) * 1.7;
    g.table.rowHeight = lineHeight(g.bodyFont) * 1.45;
    g.table.padding = 3 * g.pt;
    g.table.pt = g.pt;
    g.footerHeight = lineHeight(g.footerFont) * 1.2;
    g.footerTop = g.page.height() - g.footerHeight;

    // columnWidths sets cramped through the pointer while it fits the columns to the page width.
    g.table.edges = edgesOf(columnWidths(g, device, &g.cramped));

    const bool summed = std::any_of(m_columns.begin(), m_columns.end(), [](const Column &c) { return c.sum; });
    g.items = rowCount() + (summed ? 1 : 0);
    // The room left for rows lies between the bottom of the column titles and half a footer line
    // above the footer.
    const qreal room = g.footerTop - g.footerHeight * 0.5 - g.table.top - g.table.headerHeight;
    // For example, a room of 610 units with rows 20 high gives 30 rows. A negative room still
    // gives 1 row.
    g.rowsPerPage = qMax(1, int(std::floor(room / g.table.rowHeight)));
    // Rounds up: 96 items at 30 a page take 4 pages, and an empty report still has 1 page.
    g.pages = qMax<qsizetype>(1, (g.items + g.rowsPerPage - 1) / g.rowsPerPage);
    return g;
}

QList<qreal> ListReport::columnWidths(const Geometry &g, const QPagedPaintDevice *device, bool *cramped) const
{
    // Measured on the values of the first page of rows.
    const qsizetype sampled = std::min<qsizetype>(rowCount(), 256);
    QList<ColumnSample> samples;
    for (const Column &column : m_columns) {
        ColumnSample sample{column.title, column.kind, column.width, {}};
        for (qsizetype r = 0; r < sampled; ++r)
            sample.values << cellText(r, column);
        samples << sample;
    }
    return TableDrawing::columnWidths(samples, g.headerFont, g.bodyFont, device, g.table.padding, g.page.width(),
                                      cramped);
}

bool ListReport::fitsAcross(const QPagedPaintDevice *device) const
{
    return !geometry(device).cramped;
}

int ListReport::pageCount(const QPagedPaintDevice *device) const
{
    return geometry(device).pages;
}

QString ListReport::cellText(qsizetype row, const Column &column) const
{
    return TableDrawing::cellText(m_grid.rows->value(row, column.source), column.kind);
}

QStringList ListReport::totals() const
{
    // Three parallel lists indexed like m_columns: integer totals, floating totals, and the
    // compensation carries.
    QList<qint64> whole(m_columns.size(), 0);
    QList<double> sums(m_columns.size(), 0), carries(m_columns.size(), 0);
    const qsizetype rows = rowCount();
    for (qsizetype r = 0; r < rows; ++r) {
        for (int c = 0; c < m_columns.size(); ++c) {
            const Column &column = m_columns.at(c);
            if (!column.sum)
                continue;
            const QVariant value = m_grid.rows->value(r, column.source);
            if (column.kind == ValueKind::Integer) {
                bool ok = false;
                const qint64 n = value.toLongLong(&ok);
                // An integer column whose value does not convert to a whole number is rounded from
                // its double value instead.
                whole[c] += ok ? n : qRound64(value.toDouble());
                continue;
            }
            // Compensated, so that a long list of amounts adds up to the cent.
            const double y = value.toDouble() - carries[c];
            const double t = sums[c] + y;
            carries[c] = (t - sums[c]) - y;
            sums[c] = t;
        }
    }
    QStringList result;
    for (int c = 0; c < m_columns.size(); ++c) {
        const Column &column = m_columns.at(c);
        // Unsummed columns get an empty string, so the list stays aligned with the columns.
        if (!column.sum)
            result << QString();
        else if (column.kind == ValueKind::Integer)
            result << QString::number(whole.at(c));
        else
            result << money(sums.at(c));
    }
    return result;
}

void ListReport::render(QPainter &painter, QPagedPaintDevice *device, int first, int last) const
{
    const Geometry g = geometry(device);
    // The range is clamped to the report's pages; when first exceeds last, nothing is drawn.
    first = qMax(1, first);
    last = qMin(g.pages, last);
    // Summing reads every row, so it is done only when the last page is printed.
    const QStringList sums = last == g.pages && g.items > rowCount() ? totals() : QStringList();
    for (int page = first; page <= last; ++page) {
        // The device already has a page open when painting starts, so a new page is begun only
        // between pages.
        if (page > first)
            device->newPage();
        drawPage(painter, g, page, g.pages, sums);
    }
}

void ListReport::drawPage(QPainter &painter, const Geometry &g, int page, int pages, const QStringList &sums) const
{
    // save and restore keep the fonts and pens set here from reaching the caller's painter.
    painter.save();
    painter.setPen(ink);
    const qreal width = g.page.width();
    auto line = [&](const QFont &font, qreal top, qreal height, Qt::Alignment align, const QString &text) {
        painter.setFont(font);
        painter.drawText(QRectF(0, top, width, height), align | Qt::AlignVCenter, text);
    };

    // Page header: the library, the report, the condition.
    qreal y = 0;
    line(g.corpFont, y, g.corpHeight, Qt::AlignHCenter, m_header.corpName);
    y += g.corpHeight;
    line(g.titleFont, y, g.titleHeight, Qt::AlignHCenter, reportTitle());
    y += g.titleHeight;
    line(g.captionFont, y, g.captionHeight, Qt::AlignLeft, m_header.condition);

    // Column titles, the rows, and after the last one the totals.
    const Table &table = g.table;
    QStringList titles;
    for (const Column &column : m_columns)
        titles << column.title;
    drawTitles(painter, table, g.headerFont, titles);
    const qsizetype rows = rowCount();
    // Page 2 at 30 rows a page covers items 30 to 59.
    const qsizetype begin = qsizetype(page - 1) * g.rowsPerPage;
    const qsizetype end = qMin(g.items, begin + g.rowsPerPage);
    // The totals line falls on the page whose range reaches the last item. With 60 rows at 30 a
    // page, page 3 holds only the totals.
    const bool totalsHere = end == g.items && g.items > rows;
    y = table.top + table.headerHeight;
    // Stopping at rows keeps the totals slot from reading a grid row that does not exist.
    for (qsizetype row = begin; row < qMin(end, rows); ++row, y += table.rowHeight) {
        for (qsizetype c = 0; c < m_columns.size(); ++c) {
            const Column &column = m_columns.at(c);
            drawCell(painter, table.cell(c, y, table.rowHeight), g.bodyFont, alignmentFor(column.kind),
                     cellText(row, column), isNumeric(column.kind));
        }
    }
    // y is moved past the totals row first, so the frame encloses it.
    if (totalsHere)
        y += table.rowHeight;
    drawFrame(painter, table, y, totalsHere);
    if (totalsHere)
        drawTotals(painter, table, g.totalFont, y - table.rowHeight, sums);

    // Page foot: the record count at the end, the page number, the date of printing.
    painter.setPen(ink);
    line(g.footerFont, g.footerTop, g.footerHeight, Qt::AlignHCenter, u"第 %1 页 / 共 %2 页"_s.arg(page).arg(pages));
    // The record count is shown only at the end, on the last page.
    if (page == pages)
        line(g.footerFont, g.footerTop, g.footerHeight, Qt::AlignLeft, u"共 %1 条记录"_s.arg(rows));
    if (m_header.printedOn.isValid())
        line(g.footerFont, g.footerTop, g.footerHeight, Qt::AlignRight, u"制表日期: "_s + dateText(m_header.printedOn));
    painter.restore();
}

} // namespace tarvo::report
