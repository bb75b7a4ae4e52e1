#pragma once

#include <QString>

class QWidget;

namespace tarvo {
struct Collection;
}

namespace tarvo::gui {

struct WindowContext;

// The lookup of a collection's copies (选择图书 or 选择期刊); the number chosen, or
// empty when the operator chose none.
QString chooseItem(WindowContext &context, const Collection &collection, QWidget *parent);

} // namespace tarvo::gui
