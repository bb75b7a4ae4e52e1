#pragma once

#include "gui/framework/BaseDataEdit.h"

class QLineEdit;
class QPlainTextEdit;

namespace tarvo {
struct Collection;
}

namespace tarvo::gui {

// 征订信息: one order line of a collection: the title ordered, its supplier's
// contact, how many at what price; the amount follows quantity and price. A new
// line's number must be its own; a stored line's number stays. SavedCode is the
// number saved last.
class TFrmOrderDataEdit : public TFrmBaseDataEdit
{
    Q_OBJECT
public:
    TFrmOrderDataEdit(WindowContext &context, const Collection &collection, QWidget *parent = nullptr);

    QString SavedCode;

protected:
    void showEvent(QShowEvent *event) override;
    bool CheckData() override;
    bool SaveData() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    QLineEdit *EditCode;
    QLineEdit *EditName;
    QLineEdit *EditSort;
    QLineEdit *EditPublisher;
    QLineEdit *EditPrice;
    QLineEdit *EditQty;
    QLineEdit *EditSum;
    QPlainTextEdit *MemoRemarks;

private:
    // A new line starts in its number, a stored one in its title.
    void StartLine();
    void ShowAmount();
    void ChooseSort();
    void ChoosePublisher();

    const Collection &m_collection;
};

// 图书征订.
class TFrmBookShortDataEdit : public TFrmOrderDataEdit
{
    Q_OBJECT
public:
    explicit TFrmBookShortDataEdit(WindowContext &context, QWidget *parent = nullptr);
};

// 期刊征订.
class TFrmMagzOrderDataEdit : public TFrmOrderDataEdit
{
    Q_OBJECT
public:
    explicit TFrmMagzOrderDataEdit(WindowContext &context, QWidget *parent = nullptr);
};

} // namespace tarvo::gui
