#pragma once

#include "CatalogueCond.h"

class QRadioButton;

namespace tarvo::gui {

// The magazine search: every entry filled restricts the copies listed, the title
// also by its initials, and the radios always choose current or back issues.
class TFrmMagzCond : public TFrmCatalogueCond
{
    Q_OBJECT
public:
    explicit TFrmMagzCond(WindowContext &context, QWidget *parent = nullptr);

protected:
    void InitForm() override;
    void BuildCondition() override;

    QLineEdit *EditCode;
    QLineEdit *EditName;
    QLineEdit *EditNo;
    QLineEdit *EditScode;
    QLineEdit *EditISBN;
    QLineEdit *EditWriter;
    QLineEdit *EditYear;
    QLineEdit *EditRemarks;
    QRadioButton *RbNew;
    QRadioButton *RbOld;
};

} // namespace tarvo::gui
