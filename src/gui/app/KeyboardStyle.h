#pragma once

#include <QProxyStyle>

namespace tarvo::gui {

// The desktop's style, for people who work by keys: Alt pressed and released alone
// selects the menu bar, and the button that has the focus always shows it, however
// the focus came there (Enter presses it).
class KeyboardStyle : public QProxyStyle
{
    Q_OBJECT
public:
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
};

} // namespace tarvo::gui
