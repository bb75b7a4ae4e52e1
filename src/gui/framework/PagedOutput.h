#pragma once

#include "WindowContext.h"

class QWidget;

namespace tarvo::report {
class PagedReport;
}

namespace tarvo::gui {

// A paged report (cards, labels, notices) sent out: to the print dialog, or to a
// preview whose tool bar can also save it as a PDF file. caption names what is
// printed ("借书证", "催还通知单").

void PrintPages(QWidget *parent, const report::PagedReport &report, const QString &caption);
void PreviewPages(QWidget *parent, WindowContext &context, const report::PagedReport &report, const QString &caption);
// Asks where to save (the caption as the file name) and writes the PDF; false when
// the operator cancels or the file cannot be written (which is said).
bool SavePagesAsPdf(QWidget *parent, WindowContext &context, const report::PagedReport &report, const QString &caption);

} // namespace tarvo::gui
