#pragma once

#include "core/framework/SqlCondition.h"
#include "gui/framework/MDIBaseData.h"

class QLineEdit;
class QPushButton;

namespace tarvo {
struct Collection;
}

namespace tarvo::gui {

// 征订: the order lines of a collection by number, searched by number or title, or
// through the search dialog; "清除购齐" removes the lines whose copies have all arrived.
class TFrmOrderData : public TMDIBaseData
{
    Q_OBJECT
public:
    TFrmOrderData(WindowContext &context, const Collection &collection, QWidget *parent = nullptr);

protected:
    void InitForm() override;
    void BtFindClick() override;

    QLineEdit *EditFind;
    QPushButton *BtQuery;
    QToolButton *BtClear;

private:
    void Open(const SqlCondition &condition);
    void ClearDelivered();

    const Collection &m_collection;
};

// 图书征订.
class TFrmBookShortData : public TFrmOrderData
{
    Q_OBJECT
public:
    explicit TFrmBookShortData(WindowContext &context, QWidget *parent = nullptr);

protected:
    void BtAddClick() override;
    void BtEditClick() override;
};

// 期刊征订.
class TFrmMagzOrderData : public TFrmOrderData
{
    Q_OBJECT
public:
    explicit TFrmMagzOrderData(WindowContext &context, QWidget *parent = nullptr);

protected:
    void BtAddClick() override;
    void BtEditClick() override;
};

} // namespace tarvo::gui
