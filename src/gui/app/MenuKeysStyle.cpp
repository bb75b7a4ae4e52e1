/*
 * A proxy over the current style that reports Alt-key navigation of the menu bar as on and passes
 * every other hint to the base style.
 */
#include "MenuKeysStyle.h"

namespace tarvo::gui {

MenuKeysStyle::MenuKeysStyle(QObject *parent)
{
    setParent(parent);
}

int MenuKeysStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                             QStyleHintReturn *returnData) const
{
    if (hint == SH_MenuBar_AltKeyNavigation)
        return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

} // namespace tarvo::gui
