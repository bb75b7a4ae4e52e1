/*
 * Places cards on sheets and paints them. sheetOf works out from the device's page layout how many
 * cards go across and down and where the first one starts. pageCount divides the cards by that,
 * and render walks the rows page by page, computing each card's corner and handing CardPainter a
 * lookup tied to that row. barcodeFaults runs every barcode through the same encoder ahead of
 * printing.
 */
#include "CardReport.h"

#include "Barcode.h"
#include "CardPainter.h"
#include "core/app/Helpers.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarvo::report {

namespace {

qreal unitsPerMm(const QPagedPaintDevice *device)
{
    // This treats device dots as painter units, so 300 dpi gives about 11.81 units per millimetre.
    return device->logicalDpiX() / 25.4;
}

// The room inside the margins, in millimetres from the painter's origin: the paper's
// corner in full-page mode, as card templates ask for, else the margins' corner.
QRectF roomInsideMargins(const QPagedPaintDevice *device)
{
    const QPageLayout page = device->pageLayout();
    // In full-page mode the paint rect is the whole paper, so the origin is its corner and the
    // room begins at the margins. In other modes the painter starts at the margin corner, so the
    // room begins at 0.
    const QPointF origin = page.paintRect(QPageLayout::Millimeter).topLeft();
    return page.fullRect(QPageLayout::Millimeter)
        .marginsRemoved(page.margins(QPageLayout::Millimeter))
        .translated(-origin);
}

// Cards along one side of the sheet: how many, and where the first begins.
struct Run
{
    int count;
    qreal start;
};

// A fixed count starts at the margin, where a sticker sheet has its first label (never
// more than fit, which would print off the paper); fitted cards are centred between the
// margins.
Run run(qreal start, qreal room, qreal card, qreal gap, int fixed)
{
    // The 0.01 keeps cards that fit exactly from being lost to rounding. With room 186, card 85.6
    // and gap 2, (186+2+0.01)/87.6 = 2.14 gives 2 cards. They span 173.2 mm, so they start
    // (186−173.2)/2 = 6.4 mm in. There is at least one card even when none fits.
    const int fit = qMax(1, int(std::floor((room + gap + 0.01) / (card + gap))));
    if (fixed > 0)
        return {qMin(fixed, fit), start};
    return {fit, start + qMax(0.0, (room - (fit * (card + gap) - gap)) / 2)};
}

struct Sheet
{
    Run across, down;
};

Sheet sheetOf(const CardTemplate &layout, const QPagedPaintDevice *device)
{
    const QRectF room = roomInsideMargins(device);
    return {run(room.left(), room.width(), layout.card.width(), layout.gapAcross, layout.columns),
            run(room.top(), room.height(), layout.card.height(), layout.gapDown, layout.rows)};
}

} // namespace

CardReport::CardReport(CardTemplate layout, CardData data)
    : m_layout(std::move(layout))
    , m_data(std::move(data))
{}

QPageLayout CardReport::pageLayout() const
{
    return m_layout.pageLayout();
}

QSize CardReport::cardsPerPage(const QPagedPaintDevice *device) const
{
    const Sheet sheet = sheetOf(m_layout, device);
    return QSize(sheet.across.count, sheet.down.count);
}

int CardReport::pageCount(const QPagedPaintDevice *device) const
{
    const QSize grid = cardsPerPage(device);
    const qsizetype perPage = qsizetype(grid.width()) * grid.height();
    // Rounds up: 25 cards at 2×5 to a sheet need 3 pages. No cards gives 0 pages. perPage is never
    // 0, since both counts are at least 1.
    return int((cardCount() + perPage - 1) / perPage);
}

void CardReport::render(QPainter &painter, QPagedPaintDevice *device, int first, int last) const
{
    const qreal u = unitsPerMm(device);
    const QSizeF card = m_layout.card;
    const auto [across, down] = sheetOf(m_layout, device);
    const qsizetype perPage = qsizetype(across.count) * down.count;

    const CardPainter cards(painter, u);
    // The requested range is clamped to the pages that exist, so a range past the end draws
    // nothing.
    first = qMax(1, first);
    last = qMin(pageCount(device), last);
    for (int page = first; page <= last; ++page) {
        if (page > first)
            device->newPage();
        // Every page begins perPage cards further on, and the last page stops at the final card.
        const qsizetype begin = (page - 1) * perPage;
        const qsizetype end = qMin(cardCount(), begin + perPage);
        for (qsizetype row = begin; row < end; ++row) {
            const qsizetype at = row - begin;
            // With mirror, columns count from the right: in a row of 3, the first card of each row
            // lands in column 2.
            const qsizetype column = m_layout.mirror ? across.count - 1 - at % across.count : at % across.count;
            const QPointF corner((across.start + column * (card.width() + m_layout.gapAcross)) * u,
                                 (down.start + (at / across.count) * (card.height() + m_layout.gapDown)) * u);
            // The lookup copies the row index, so each card reads its own row.
            cards.drawCard(m_layout, corner, [this, row](const QString &field) { return m_data.value(row, field); });
        }
    }
}

QList<CardReport::BarcodeFault> CardReport::barcodeFaults() const
{
    QList<BarcodeFault> faults;
    for (qsizetype row = 0; row < cardCount(); ++row) {
        for (const CardTemplate::Item &item : m_layout.items) {
            if (item.kind != CardTemplate::Item::Kind::Barcode)
                continue;
            const QString text = CardData::text(m_data.value(row, item.field));
            QString reason;
            // An empty text is not a fault, since drawBarcode then draws nothing.
            if (!text.isEmpty() && !Barcode::encode(item.symbology, text, &reason))
                faults << BarcodeFault{row, text, reason};
        }
    }
    return faults;
}

} // namespace tarvo::report
