/*
 * Prints overdue notices, one or more pages per reader: the library and title, the template's
 * header lines filled with that reader's values, a table of the reader's overdue copies with
 * totals, and the footer lines. The constructor chooses columns from the template against a fixed
 * set of item columns. geometry() measures once for a device and gives every notice the same rows
 * per page. render numbers pages across all notices and draws those in range through drawPage.
 * Template lines name values as {Name}, matched without regard to case.
 */
#include "NoticeReport.h"

#include "TableDrawing.h"
#include "core/app/Helpers.h"
#include "core/catalogue/Collection.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarvo::report {

using namespace TableDrawing;
using OverdueNotices::Item;
using OverdueNotices::Notice;

namespace {

const QRegularExpression &fieldPattern()
{
    // Captures the letters and underscores between braces as the field name.
    static const QRegularExpression pattern(u"\\{([A-Za-z_]+)\\}"_s);
    return pattern;
}

} // namespace

// Where everything goes on a page of one device, in the device's own units. Every page
// keeps room for all the template's lines, the totals and the page number, so that each
// notice holds as many rows to a page.
struct NoticeReport::Geometry
{
    qreal pt = 1;
    QSizeF page;
    QFont corpFont, titleFont, headerFont, bodyFont, totalFont, footFont;
    qreal corpHeight = 0, titleHeight = 0, lineHeight = 0, footHeight = 0;
    Table table;
    int rowsPerPage = 1;
};

NoticeReport::NoticeReport(NoticeTemplate layout, OverdueNotices::Notices notices, const AcctInfoRow &library,
                           const Collection &collection)
    : m_layout(std::move(layout))
    , m_notices(std::move(notices))
    , m_library(library)
    , m_itemWord(collection.itemWord)
{
    // The collection decides the available fields, and the template can only choose among them.
    const QList<GridColumn> fields = itemColumns(collection);
    for (const ListTemplate::Column &wanted : m_layout.layout.columns) {
        for (const GridColumn &field : fields) {
            // A field the collection's notices do not have is left out.
            if (field.field.compare(wanted.field, Qt::CaseInsensitive) != 0)
                continue;
            // The same fallbacks as the list report: the field's title and width when none is
            // given, and its footer sum when sum is unset.
            m_columns << GridColumn{field.field, wanted.title.isEmpty() ? field.title : wanted.title,
                                    wanted.width > 0 ? wanted.width : field.width, field.kind,
                                    wanted.sum.value_or(field.footerSum)};
            break;
        }
    }
    // When no template column matched, every item column is printed.
    if (m_columns.isEmpty())
        m_columns = fields;
}

QList<GridColumn> NoticeReport::itemColumns(const Collection &collection)
{
    QList<GridColumn> columns{{u"Code"_s, u"条码号"_s, 90, ValueKind::Text, false},
                              {u"Name"_s, u"题名"_s, 240, ValueKind::Text, false}};
    // Year and issue columns are added only when the collection's issueColumns is not empty.
    if (!collection.issueColumns.isEmpty())
        columns << GridColumn{u"Orderyear"_s, u"年份"_s, 50, ValueKind::Text, false}
                << GridColumn{u"PeriodNo"_s, u"期号"_s, 50, ValueKind::Text, false};
    columns << GridColumn{u"BorrowDate"_s, u"借书日期"_s, 90, ValueKind::Date, false}
            << GridColumn{u"ReturnDate"_s, u"应还日期"_s, 90, ValueKind::Date, false}
            << GridColumn{u"Days"_s, u"逾期天数"_s, 60, ValueKind::Integer, true}
            << GridColumn{u"Fine"_s, u"罚款(元)"_s, 70, ValueKind::Float, true};
    return columns;
}

QStringList NoticeReport::lineFields()
{
    QStringList names;
    // Called with empty inputs only to list the names, so the names are kept in one place.
    for (const auto &[name, value] : lineValues({}, {}, {}, false, {}))
        names << name;
    return names;
}

QList<std::pair<QString, QString>> NoticeReport::lineValues(const AcctInfoRow &library, const QDate &date,
                                                            const QString &itemWord, bool finesCharged,
                                                            const Notice &notice)
{
    QStringList phones;
    // Numbers are trimmed and kept once each, in the order mobile, day, night: " 138" and "138"
    // give one entry.
    for (const QString &phone : {notice.HandTel, notice.TelDay, notice.TelNight})
        if (!phone.trimmed().isEmpty() && !phones.contains(phone.trimmed()))
            phones << phone.trimmed();
    return {{u"CorpName"_s, library.CorpName},
            {u"Addr"_s, library.Addr},
            {u"Tel"_s, library.Tel},
            {u"Fax"_s, library.Fax},
            {u"Date"_s, dateText(date)},
            {u"ItemWord"_s, itemWord},
            {u"Rcode"_s, notice.Rcode},
            {u"RName"_s, notice.RName},
            {u"Department"_s, notice.Department},
            {u"TelDay"_s, notice.TelDay},
            {u"TelNight"_s, notice.TelNight},
            {u"HandTel"_s, notice.HandTel},
            {u"Phones"_s, phones.join(u"、"_s)},
            {u"Count"_s, QString::number(notice.items.size())},
            {u"TotalDays"_s, QString::number(notice.totalDays)},
            // A library that charges no fines says nothing of them.
            {u"TotalFine"_s, finesCharged ? money(notice.totalFine) : QString()}};
}

// Known placeholders are replaced and unknown ones are kept as written. When the line names known
// fields and every one of them is empty, it returns nothing so the line can be skipped: "电话:
// {Phones}" with no phones disappears, while "{Unknown}" prints as is.
std::optional<QString> NoticeReport::filledLine(const QString &line, const QHash<QString, QString> &values)
{
    QString filled;
    qsizetype from = 0;
    bool named = false, given = false;
    for (QRegularExpressionMatchIterator it = fieldPattern().globalMatch(line); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // Copies the literal text between the previous match and this one.
        filled += QStringView(line).mid(from, match.capturedStart() - from);
        from = match.capturedEnd();
        // The name is lowered because values() stores its keys lowered.
        const auto value = values.constFind(match.captured(1).toLower());
        if (value == values.constEnd()) {
            filled += match.captured();
            continue;
        }
        named = true;
        // Once any named value is non-empty, the line is kept.
        given = given || !value->isEmpty();
        filled += *value;
    }
    if (named && !given)
        return std::nullopt;
    // Adds the text after the last placeholder.
    return filled + QStringView(line).mid(from);
}

QHash<QString, QString> NoticeReport::values(const Notice &notice) const
{
    QHash<QString, QString> values;
    // Lowered keys let {corpname} and {CorpName} both match.
    for (const auto &[name, value] : lineValues(m_library, m_notices.date, m_itemWord, m_notices.finesCharged, notice))
        values.insert(name.toLower(), value);
    return values;
}

QVariantHash NoticeReport::itemValues(const Item &item) const
{
    // The keys are the field names of itemColumns, which the cells are looked up by.
    return {{u"Code"_s, item.Code},
            {u"Name"_s, item.Name},
            {u"Orderyear"_s, item.Orderyear},
            {u"PeriodNo"_s, item.PeriodNo},
            {u"BorrowDate"_s, item.BorrowDate},
            {u"ReturnDate"_s, item.ReturnDate},
            {u"Days"_s, item.Days},
            {u"Fine"_s, m_notices.finesCharged ? QVariant(item.Fine) : QVariant()}};
}

QList<ColumnSample> NoticeReport::columnSamples() const
{
    // Every notice is laid out alike, measured on the first copies of the first notices.
    QList<ColumnSample> samples;
    for (const GridColumn &column : m_columns)
        samples << ColumnSample{column.title, column.kind, column.width, {}};
    // Counted across notices: measurement stops after 256 copies in all.
    qsizetype sampled = 0;
    for (const Notice &notice : m_notices.readers) {
        for (const Item &item : notice.items) {
            const QVariantHash values = itemValues(item);
            for (qsizetype c = 0; c < m_columns.size(); ++c)
                samples[c].values << cellText(values.value(m_columns.at(c).field), m_columns.at(c).kind);
            if (++sampled == 256)
                return samples;
        }
    }
    return samples;
}

QStringList NoticeReport::totals(const Notice &notice) const
{
    // Summed columns take the reader's totals; a column without one sums nothing.
    QStringList sums;
    for (const GridColumn &column : m_columns) {
        QVariant total;
        // Only Days and Fine have reader totals; any other summed column is given a null value.
        if (column.footerSum && column.field == u"Days")
            total = notice.totalDays;
        else if (column.footerSum && column.field == u"Fine" && m_notices.finesCharged)
            total = notice.totalFine;
        sums << cellText(total, column.kind);
    }
    return sums;
}

QPageLayout NoticeReport::pageLayout() const
{
    return m_layout.pageLayout();
}

QString NoticeReport::pdfTitle() const
{
    return m_layout.layout.title;
}

NoticeReport::Geometry NoticeReport::geometry(const QPagedPaintDevice *device) const
{
    const ListTemplate &t = m_layout.layout;
    Geometry g;
    g.pt = device->logicalDpiY() / 72.0;
    g.page = QSizeF(device->width(), device->height());
    g.titleFont = t.titleFont.font();
    g.corpFont = resized(g.titleFont, 0.75, true);
    g.headerFont = t.headerFont.font();
    g.bodyFont = t.bodyFont.font();
    g.totalFont = resized(g.bodyFont, 1.0, true);
    g.footFont = resized(g.bodyFont, 0.9, false);

    auto height = [device](const QFont &font) { return QFontMetricsF(font, device).height(); };
    g.corpHeight = m_library.CorpName.isEmpty() ? 0 : height(g.corpFont) * 1.4;
    g.titleHeight = t.title.isEmpty() ? 0 : height(g.titleFont) * 1.6;
    g.lineHeight = height(g.bodyFont) * 1.5;
    g.footHeight = height(g.footFont) * 1.2;

    Table &table = g.table;
    table.pt = g.pt;
    table.padding = 3 * g.pt;
    // Room is kept for every header line, even one that is later skipped, so the row count holds
    // on each page.
    table.top = g.corpHeight + g.titleHeight + m_layout.header.size() * g.lineHeight + 4 * g.pt;
    table.headerHeight = height(g.headerFont) * 1.7;
    table.rowHeight = height(g.bodyFont) * 1.45;
    bool cramped = false;
    table.edges = edgesOf(
        columnWidths(columnSamples(), g.headerFont, g.bodyFont, device, table.padding, g.page.width(), &cramped));

    // Below the rows are reserved: the totals row, a 4-point gap, the footer lines and one and a
    // half page-number lines.
    const qreal below = table.rowHeight + 4 * g.pt + m_layout.footer.size() * g.lineHeight + g.footHeight * 1.5;
    const qreal room = g.page.height() - below - table.top - table.headerHeight;
    // At least one row a page, even when the lines leave no room.
    g.rowsPerPage = qMax(1, int(std::floor(room / table.rowHeight)));
    return g;
}

int NoticeReport::pagesOf(const Notice &notice, const Geometry &g) const
{
    // Rounds up; a reader with no copies still gets one page.
    return qMax(1, int((notice.items.size() + g.rowsPerPage - 1) / g.rowsPerPage));
}

int NoticeReport::pageCount(const QPagedPaintDevice *device) const
{
    const Geometry g = geometry(device);
    int pages = 0;
    for (const Notice &notice : m_notices.readers)
        pages += pagesOf(notice, g);
    // With no readers the count is 1, though render then draws nothing.
    return qMax(1, pages);
}

void NoticeReport::render(QPainter &painter, QPagedPaintDevice *device, int first, int last) const
{
    const Geometry g = geometry(device);
    int page = 0; // pages before the notice
    bool drawn = false;
    for (const Notice &notice : m_notices.readers) {
        const int pages = pagesOf(notice, g);
        for (int own = 1; own <= pages; ++own) {
            ++page;
            // Pages outside the range are still counted, so page numbers stay global across
            // notices.
            if (page < first || page > last)
                continue;
            // A new page is begun before each drawn page except the first.
            if (drawn)
                device->newPage();
            drawPage(painter, g, notice, own, pages);
            drawn = true;
        }
        // Stops once the last wanted page has been reached.
        if (page >= last)
            break;
    }
}

void NoticeReport::drawPage(QPainter &painter, const Geometry &g, const Notice &notice, int page, int pages) const
{
    painter.save();
    painter.setPen(ink);
    const QHash<QString, QString> fields = values(notice);
    const qreal width = g.page.width();
    qreal y = 0;
    auto line = [&](const QFont &font, qreal height, Qt::Alignment align, const QString &text) {
        painter.setFont(font);
        // A line wider than the page is cut short with an ellipsis rather than wrapped.
        const QString shown = QFontMetricsF(font, painter.device()).elidedText(text, Qt::ElideRight, width);
        painter.drawText(QRectF(0, y, width, height), align | Qt::AlignVCenter, shown);
        // Each line moves y down by its height; an empty name band has height 0 and moves nothing.
        y += height;
    };
    auto lines = [&](const QStringList &texts) {
        for (const QString &text : texts) {
            // A line begun with ">" is set flush right, as a signature and its date are.
            const bool right = text.startsWith(u'>');
            // A dropped line takes no height.
            if (const std::optional<QString> filled = filledLine(right ? text.mid(1) : text, fields))
                line(g.bodyFont, g.lineHeight, right ? Qt::AlignRight : Qt::AlignLeft, *filled);
        }
    };

    // Heading: the library, the title (continued), the lines about the reader.
    line(g.corpFont, g.corpHeight, Qt::AlignHCenter, m_library.CorpName);
    const QString &title = m_layout.layout.title;
    // Later pages of a notice mark the title as continued.
    line(g.titleFont, g.titleHeight, Qt::AlignHCenter, page > 1 && !title.isEmpty() ? title + u"（续）"_s : title);
    lines(m_layout.header);

    // The copies of this page, and after the last the totals.
    Table table = g.table;
    // The table follows the lines actually drawn, so it moves up when lines were skipped.
    table.top = y + 4 * g.pt;
    QStringList titles;
    for (const GridColumn &column : m_columns)
        titles << column.title;
    drawTitles(painter, table, g.headerFont, titles);
    const qsizetype begin = qsizetype(page - 1) * g.rowsPerPage;
    const qsizetype end = qMin(notice.items.size(), begin + g.rowsPerPage);
    y = table.top + table.headerHeight;
    painter.setPen(ink);
    for (qsizetype row = begin; row < end; ++row, y += table.rowHeight) {
        const QVariantHash item = itemValues(notice.items.at(row));
        for (qsizetype c = 0; c < m_columns.size(); ++c) {
            const GridColumn &column = m_columns.at(c);
            drawCell(painter, table.cell(c, y, table.rowHeight), g.bodyFont, alignmentFor(column.kind),
                     cellText(item.value(column.field), column.kind), isNumeric(column.kind));
        }
    }
    // Totals appear only on the notice's last page.
    const QStringList sums = page == pages ? totals(notice) : QStringList();
    // A totals row is drawn only when some sum is non-empty, e.g. not when the only summed column
    // is an uncharged fine.
    const bool summed = std::any_of(sums.begin(), sums.end(), [](const QString &sum) { return !sum.isEmpty(); });
    if (summed)
        y += table.rowHeight;
    drawFrame(painter, table, y, summed);
    if (summed)
        drawTotals(painter, table, g.totalFont, y - table.rowHeight, sums);

    // The lines after the table close the notice, on its last page.
    if (page == pages) {
        // The footer lines follow the table after a 4-point gap.
        y += 4 * g.pt;
        painter.setPen(ink);
        lines(m_layout.footer);
    }
    // A single-page notice carries no page number.
    if (pages > 1) {
        // The page number sits at the foot of the page, wherever the content ended.
        y = g.page.height() - g.footHeight;
        line(g.footFont, g.footHeight, Qt::AlignHCenter, u"第 %1 页 / 共 %2 页"_s.arg(page).arg(pages));
    }
    painter.restore();
}

} // namespace tarvo::report
