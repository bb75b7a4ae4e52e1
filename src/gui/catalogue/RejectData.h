#pragma once

#include "gui/framework/MDIBaseData.h"

class QLineEdit;
class QPushButton;

namespace tarvo {
struct Collection;
}

namespace tarvo::gui {

// 报废: the discards of a collection with their copies and readers, by the copy's
// number, searched by the copy's or the reader's number (each with its lookup). Deleting
// a discard gives its copy its state back.
class TFrmRejectData : public TMDIBaseData
{
    Q_OBJECT
public:
    TFrmRejectData(WindowContext &context, const Collection &collection, QWidget *parent = nullptr);

protected:
    void InitForm() override;
    void BeforeDelete() override;
    void BtFindClick() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    QLineEdit *EditCode;
    QLineEdit *EditReader;
    QPushButton *BtQuery;

private:
    void Search();

    const Collection &m_collection;
};

// 图书报废.
class TFrmBookRejectData : public TFrmRejectData
{
    Q_OBJECT
public:
    explicit TFrmBookRejectData(WindowContext &context, QWidget *parent = nullptr);

protected:
    void BtAddClick() override;
    void BtEditClick() override;
};

// 期刊报废.
class TFrmMagzRejectData : public TFrmRejectData
{
    Q_OBJECT
public:
    explicit TFrmMagzRejectData(WindowContext &context, QWidget *parent = nullptr);

protected:
    void BtAddClick() override;
    void BtEditClick() override;
};

} // namespace tarvo::gui
