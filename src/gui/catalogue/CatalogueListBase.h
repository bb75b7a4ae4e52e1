#pragma once

#include "core/framework/ListQuery.h"
#include "core/framework/PagedResult.h"
#include "core/framework/SqlCondition.h"
#include "gui/framework/MDIBaseData.h"

class QLineEdit;
class QPushButton;

namespace tarvo::gui {

// What the catalogue lists (books, pre-catalogued titles, magazines) share: the
// quick search by number, title or initials and by class (the two boxes empty each
// other), the search dialog, the count and price total, and the editor run for a
// row by Id. Each catalogue gives its rows, its searches and its editor.
class TFrmCatalogueListBase : public TMDIBaseData
{
    Q_OBJECT
public:
    // searchCaption: the caption of the number/title box; hint: how it is searched.
    TFrmCatalogueListBase(WindowContext &context, const QString &table, const QString &searchCaption,
                          const QString &hint, QWidget *parent = nullptr);

    // The condition of the search that produced the listed rows (empty: none).
    const SqlCondition &ListCondition() const { return m_listCondition; }

protected:
    void InitForm() override;
    void BtFindClick() override;
    void BtDeleteClick() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The catalogue's rows a search condition finds (every row without one).
    virtual ListQuery Rows(const SqlCondition &condition) const = 0;
    // The quick search of the two boxes.
    virtual SqlCondition QuickCondition(const QString &codeOrName, const QString &sortCode) const = 0;
    // Runs the search dialog; false when it was cancelled.
    virtual bool RunSearchDialog(SqlCondition &condition) = 0;

    // Lists the rows a condition finds (every row without one) and shows the totals.
    void Open(const SqlCondition &condition);
    void ShowTotals();
    // Runs an editor for a new record (1) or the current row (2), then returns to
    // the record it saved last, or to the row it was on.
    template <class Dialog> void RunEditor(int editMode)
    {
        if (editMode == 2 && (!data() || data()->count() == 0))
            return;
        CurrentKey = CurrentValue(QStringLiteral("Id")).toString();
        Dialog dialog(context(), this);
        dialog.EditMode = editMode;
        if (editMode == 2)
            dialog.RecordId = CurrentKey.toLongLong();
        dialog.exec();
        if (!dialog.SavedId.isEmpty())
            CurrentKey = dialog.SavedId;
        Requery(QStringLiteral("Id"), CurrentKey.toLongLong());
        ShowTotals();
    }

    QLineEdit *Editcode;
    QLineEdit *EditSort;
    QToolButton *BtSortPick;
    QPushButton *SbtFind;
    QLineEdit *EditQty;
    QLineEdit *EditSum;
    QToolButton *BtExcel;
    // Whether the quick search runs when the class picker closes without a class.
    bool SearchAfterEmptyPick = false;

private:
    void SbtFindClick();
    void ChooseSort();
    // 数据导入 into the list's table; the list is read again after an import.
    void BtExcelClick();

    SqlCondition m_listCondition;
};

} // namespace tarvo::gui
