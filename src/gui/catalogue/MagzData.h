#pragma once

#include "CatalogueListBase.h"

namespace tarvo::gui {

// 期刊编目: the catalogue of magazine copies, one row per copy of an issue, in
// order of number. A copy on loan cannot be deleted.
class TFrmMagzData : public TFrmCatalogueListBase
{
    Q_OBJECT
public:
    explicit TFrmMagzData(WindowContext &context, QWidget *parent = nullptr);

protected:
    void InitForm() override;
    bool CheckDelete() override;
    void BtAddClick() override;
    void BtEditClick() override;
    ListQuery Rows(const SqlCondition &condition) const override;
    SqlCondition QuickCondition(const QString &codeOrName, const QString &sortCode) const override;
    bool RunSearchDialog(SqlCondition &condition) override;
};

} // namespace tarvo::gui
