#pragma once

#include "CatalogueCond.h"
#include "core/catalogue/Orders.h"

namespace tarvo::gui {

// The search of a collection's order lines: every entry filled restricts the lines.
class TFrmOrderCond : public TFrmCatalogueCond
{
    Q_OBJECT
public:
    TFrmOrderCond(WindowContext &context, const Collection &collection, QWidget *parent = nullptr);

protected:
    void InitForm() override;
    void BuildCondition() override;

private:
    const Collection &m_collection;
    // Each entry and the part of the search it fills.
    QList<std::pair<QLineEdit *, QString Orders::SearchInput::*>> m_entries;
};

} // namespace tarvo::gui
