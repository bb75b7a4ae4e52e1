#pragma once

#include <QProxyStyle>

namespace tarvo::gui {

// The desktop's style with one difference: Alt pressed and released alone selects
// the menu bar, so that the menu is reached without the mouse.
class MenuKeysStyle : public QProxyStyle
{
    Q_OBJECT
public:
    explicit MenuKeysStyle(QObject *parent);

    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
};

} // namespace tarvo::gui
