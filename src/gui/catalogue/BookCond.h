#pragma once

#include "CatalogueCond.h"
#include "core/catalogue/BookTable.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace tarvo::gui {

// The book search: every entry filled restricts the copies listed; the title is
// also matched by its initials. Over the pre-catalogue the entries of copies
// (number, state, number range) are not offered, since descriptions have none.
class TFrmBookCond : public TFrmCatalogueCond
{
    Q_OBJECT
public:
    TFrmBookCond(WindowContext &context, BookTable table, QWidget *parent = nullptr);

protected:
    void InitForm() override;
    void BuildCondition() override;

    QLineEdit *EditCode;
    QLineEdit *EditName;
    QLineEdit *EditYName;
    QLineEdit *EditScode;
    QLineEdit *EditISBN;
    QLineEdit *EditWriter;
    QLineEdit *EditTranslator;
    QLineEdit *EditRemarks;
    QLineEdit *EditRemarks1;
    QCheckBox *ChkNew;
    QCheckBox *ChkCode;
    QLineEdit *EditFrom;
    QLineEdit *EditTo;

private:
    BookTable m_table;
};

} // namespace tarvo::gui
