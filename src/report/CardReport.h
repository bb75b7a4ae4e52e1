#pragma once

#include "PagedReport.h"

#include "CardData.h"
#include "CardTemplate.h"

#include <QString>

class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace tarvo::report {

// Cards printed from rows, one card per row in the rows' order, left to right and then
// down, a sheet filled before the next: as many to a sheet as the template asks for, or
// as fit side by side and one under another inside the margins.
class CardReport : public PagedReport
{
public:
    // A barcode that cannot be printed: the card (0-based), its text and why not.
    struct BarcodeFault
    {
        qsizetype card;
        QString text;
        QString reason;
    };

    CardReport(CardTemplate layout, CardData data);

    const CardTemplate &layout() const { return m_layout; }
    qsizetype cardCount() const { return m_data.count(); }

    // Cards across and down one sheet of the device with its current page layout.
    QSize cardsPerPage(const QPagedPaintDevice *device) const;
    int pageCount(const QPagedPaintDevice *device) const override;

    // The cards whose barcodes cannot be encoded (an EAN-13 of letters, a number too
    // long), in the cards' order; they print the reason where the bars would be.
    QList<BarcodeFault> barcodeFaults() const;

    // Draws pages first..last (1-based, inclusive) with a painter that is active on the device.
    void render(QPainter &painter, QPagedPaintDevice *device, int first, int last) const override;

protected:
    QPageLayout pageLayout() const override;

private:
    CardTemplate m_layout;
    CardData m_data;
};

} // namespace tarvo::report
