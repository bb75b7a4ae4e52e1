#pragma once

#include "gui/framework/BaseCond.h"

#include "core/queries/QueryDefinition.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace tarvo::gui {

class DateBox;

// The condition dialog of a circulation query or ranking. Which boxes it shows
// follows the query: loans (TFrmBorrowCond), returns (TFrmLentCond), by operator
// (TFrmOperCond), the reader ranking (TFrmBorrowOrderCond) and the item ranking
// (TFrmBorrowOrderCond1). The period starts as the business date's month up to
// that date; the numbers at 0.
class TFrmQueryCond : public TFrmBaseCond
{
    Q_OBJECT
public:
    TFrmQueryCond(WindowContext &context, const QueryDefinition &definition, QWidget *parent = nullptr);

    // What the operator asked, after 确定 (the query is built from it; Condition
    // stays empty).
    QueryInput Input;

protected:
    void InitForm() override;
    bool InputValid() override;
    void BuildCondition() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A code box with its lookup button, on a row of the form.
    QWidget *WithLookup(QLineEdit *box, bool readers);
    QLineEdit *NumberBox(const QString &name);
    void LookUp(QLineEdit *box, bool readers);

    const QueryDefinition &m_definition;
    QLineEdit *EditRcode = nullptr;
    QLineEdit *EditBcode = nullptr;
    DateBox *DateFrom;
    DateBox *DateTo;
    QComboBox *CmbDepartment = nullptr;
    QComboBox *CbxOper = nullptr;
    QRadioButton *Rb1 = nullptr;
    QRadioButton *Rb2 = nullptr;
    QRadioButton *Rb3 = nullptr;
    QLineEdit *EditQty1 = nullptr; // loans at least
    QLineEdit *EditQty2 = nullptr; // late returns at least
};

} // namespace tarvo::gui
