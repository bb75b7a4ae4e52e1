#pragma once

#include "WindowContext.h"

class QWidget;

namespace tarvo::report {
class CardData;
class CardReport;
} // namespace tarvo::report

namespace tarvo::gui {

// Cards (reader cards, labels) sent out as paged reports (PagedOutput), after asking
// about a very long run or barcodes that cannot be printed. caption names the cards ("借书证").

void PrintCards(QWidget *parent, WindowContext &context, const report::CardReport &report, const QString &caption);
void PreviewCards(QWidget *parent, WindowContext &context, const report::CardReport &report, const QString &caption);
// 报表设计: the card designer on the template at path, drawn with the samples' first
// row. A template not there yet is begun afresh; one that cannot be read is said and
// not overwritten.
void DesignCards(QWidget *parent, WindowContext &context, const QString &path, const report::CardData &samples);

} // namespace tarvo::gui
