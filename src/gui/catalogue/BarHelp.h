#pragma once

#include "gui/framework/BaseD.h"

namespace tarvo::gui {

// 报表帮助: how to make labels and how to lay them out in the designer.
class TFrmBarHelp : public TFrmBaseD
{
    Q_OBJECT
public:
    explicit TFrmBarHelp(WindowContext &context, QWidget *parent = nullptr);
};

} // namespace tarvo::gui
