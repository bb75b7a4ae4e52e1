#pragma once

#include "CardTemplate.h"

#include <QList>
#include <QMarginsF>
#include <QPageSize>
#include <QSizeF>
#include <QString>

namespace tarvo::report {

// A sheet of labels as it is sold: the paper, where the first label sits, the labels'
// size, how many across and down, and the gaps between them. The labels fill the sheet
// exactly, so that what is printed lands on them.
struct LabelPreset
{
    QString name;
    QPageSize paper;
    QMarginsF margins; // millimetres
    QSizeF label;      // millimetres
    int columns = 1;
    int rows = 1;
    qreal gapAcross = 0;
    qreal gapDown = 0;

    // The sheets a library can use at once: A4 sticker sheets, spine labels, a label
    // printer's roll.
    static const QList<LabelPreset> &all();

    // Gives a template this sheet and label size; its items are scaled to the label.
    void applyTo(CardTemplate &layout) const;
    // Whether a template is laid out on this sheet (to a hundredth of a millimetre).
    bool matches(const CardTemplate &layout) const;
};

} // namespace tarvo::report
