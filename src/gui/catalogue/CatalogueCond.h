#pragma once

#include "gui/framework/BaseCond.h"

class QComboBox;
class QLineEdit;

namespace tarvo::gui {

// What the search dialogs of the catalogues share: the publisher and class entries
// with their lookups (button or F5), the shelf list and the state of a copy.
class TFrmCatalogueCond : public TFrmBaseCond
{
    Q_OBJECT
public:
    explicit TFrmCatalogueCond(WindowContext &context, QWidget *parent = nullptr);

protected:
    void InitForm() override;

    QWidget *PublisherRow();
    QWidget *ClassRow();
    // 架位: the shelves of the word list, filled when the dialog opens.
    QComboBox *PosiBox();
    // 状态: 在馆, 外借 or 报废.
    QComboBox *StateBox();

    QLineEdit *EditPublisher = nullptr;
    QLineEdit *EditSort = nullptr;
    QComboBox *CmbPosi = nullptr;
    QComboBox *CmbState = nullptr;

private:
    void ChoosePublisher();
    void ChooseSort();
};

} // namespace tarvo::gui
