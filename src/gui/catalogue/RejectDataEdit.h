#pragma once

#include "gui/framework/BaseDataEdit.h"

class QLineEdit;
class QPlainTextEdit;

namespace tarvo {
struct Collection;
}

namespace tarvo::gui {

// 报废: one copy written off, with the reader who answers for it and the amount
// charged (the copy's price unless changed). Leaving the reader's or the copy's
// number shows whom and what it is. Saving marks the copy 报废 with the discard, in
// one transaction. SavedCode is the copy's number saved last.
class TFrmRejectDataEdit : public TFrmBaseDataEdit
{
    Q_OBJECT
public:
    TFrmRejectDataEdit(WindowContext &context, const Collection &collection, QWidget *parent = nullptr);

    QString SavedCode;

protected:
    void showEvent(QShowEvent *event) override;
    bool CheckData() override;
    void BeforeSave() override;
    bool SaveData() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    QLineEdit *EditRCode;
    QLineEdit *EditCode;
    QLineEdit *EditFinesum;
    QPlainTextEdit *MemoRemarks;
    QLineEdit *EditRName;
    // The copy's title and what tells it apart: the publisher of a book, the editorial
    // office, year and issue of a magazine.
    QList<std::pair<QLineEdit *, QString>> CopyBoxes;

private:
    void ShowReader();
    // The copy's description; with fillAmount its price becomes the amount.
    void ShowCopy(bool fillAmount);
    void ChooseReader();
    void ChooseItem();
    void StartDiscard();

    const Collection &m_collection;
    QString m_enteredCode; // the copy's number when its box was entered
};

// 图书报废.
class TFrmBookRejectDataEdit : public TFrmRejectDataEdit
{
    Q_OBJECT
public:
    explicit TFrmBookRejectDataEdit(WindowContext &context, QWidget *parent = nullptr);
};

// 期刊报废.
class TFrmMagzRejectDataEdit : public TFrmRejectDataEdit
{
    Q_OBJECT
public:
    explicit TFrmMagzRejectDataEdit(WindowContext &context, QWidget *parent = nullptr);
};

} // namespace tarvo::gui
