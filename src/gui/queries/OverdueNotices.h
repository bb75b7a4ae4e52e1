#pragma once

#include "gui/framework/WindowContext.h"

#include <QDate>
#include <QString>

class QWidget;

namespace tarvo {
struct Collection;
}

namespace tarvo::gui {

// 打印催还通知单, from the overdue list: the notices of the collection's loans overdue on
// date, of one department (exactly) or of every one when empty, each reader on a page
// of its own, in a preview (which can save them as a PDF) or to the printer. Nobody
// overdue: "没有逾期未还的读者", and nothing is printed.
void PrintOverdueNotices(QWidget *parent, WindowContext &context, const Collection &collection, const QDate &date,
                         const QString &department, bool preview);

// 设计催还通知单: the designer on the collection's notice template, previewed with the
// first notices of date (or a sample reader when nobody is overdue).
void DesignOverdueNotices(QWidget *parent, WindowContext &context, const Collection &collection, const QDate &date);

} // namespace tarvo::gui
