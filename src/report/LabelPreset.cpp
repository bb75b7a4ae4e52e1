/*
 * Holds the fixed label sheets, copies one onto a card template, and recognises a template already
 * laid out on one. all() builds its list once, in a function-local static. applyTo and matches
 * touch the same template fields, so a preset that has just been applied also matches; lengths are
 * compared to within 0.01 mm.
 */
#include "LabelPreset.h"

using namespace Qt::StringLiterals;

namespace tarvo::report {

namespace {

QPageSize millimetres(qreal width, qreal height)
{
    // ExactMatch keeps the size as given rather than snapping it to a nearby standard paper, so a
    // 40 × 30 roll stays 40 × 30.
    return QPageSize(QSizeF(width, height), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

bool near(qreal a, qreal b)
{
    // For example, 29.7 and 29.699 count as equal, and 29.7 and 29.68 do not.
    return qAbs(a - b) < 0.01;
}

bool near(const QMarginsF &a, const QMarginsF &b)
{
    return near(a.left(), b.left()) && near(a.top(), b.top()) && near(a.right(), b.right()) &&
           near(a.bottom(), b.bottom());
}

} // namespace

const QList<LabelPreset> &LabelPreset::all()
{
    // A4 is 210 x 297 mm: each sheet's margins, labels and gaps add up to it.
    static const QList<LabelPreset> presets = {
        {u"A4 3×10 不干胶"_s, QPageSize(QPageSize::A4), {0, 0, 0, 0}, {70, 29.7}, 3, 10, 0, 0},
        {u"A4 4×12 不干胶"_s, QPageSize(QPageSize::A4), {8, 21.3, 8, 21.3}, {48.5, 21.2}, 4, 12, 0, 0},
        {u"A4 6×7 书标"_s, QPageSize(QPageSize::A4), {7.5, 8.5, 7.5, 8.5}, {30, 40}, 6, 7, 3, 0},
        {u"40×30 mm 标签打印机卷纸"_s, millimetres(40, 30), {0, 0, 0, 0}, {40, 30}, 1, 1, 0, 0},
    };
    return presets;
}

void LabelPreset::applyTo(CardTemplate &layout) const
{
    layout.resizeCard(label);
    layout.paper = paper;
    layout.margins = margins;
    layout.columns = columns;
    layout.rows = rows;
    layout.gapAcross = gapAcross;
    layout.gapDown = gapDown;
}

bool LabelPreset::matches(const CardTemplate &layout) const
{
    // Papers are compared with isEquivalentTo, so a named A4 and an A4 given in millimetres agree;
    // columns and rows must match exactly.
    return layout.paper.isEquivalentTo(paper) && near(layout.margins, margins) &&
           near(layout.card.width(), label.width()) && near(layout.card.height(), label.height()) &&
           layout.columns == columns && layout.rows == rows && near(layout.gapAcross, gapAcross) &&
           near(layout.gapDown, gapDown);
}

} // namespace tarvo::report
