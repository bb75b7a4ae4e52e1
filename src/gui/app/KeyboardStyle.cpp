#include "KeyboardStyle.h"

#include <QStyleOptionButton>

namespace tarvo::gui {

int KeyboardStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                             QStyleHintReturn *returnData) const
{
    if (hint == SH_MenuBar_AltKeyNavigation)
        return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void KeyboardStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                const QWidget *widget) const
{
    // The style marks a focused button only after a Tab; a window that moves the focus
    // to its button by itself must show it too.
    const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
    if (element == CE_PushButton && button && (button->state & State_HasFocus)) {
        QStyleOptionButton marked(*button);
        marked.state |= State_KeyboardFocusChange;
        QProxyStyle::drawControl(element, &marked, painter, widget);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

} // namespace tarvo::gui
