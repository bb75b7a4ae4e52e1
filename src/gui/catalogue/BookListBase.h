#pragma once

#include "CatalogueListBase.h"
#include "core/catalogue/BookTable.h"

namespace tarvo::gui {

// The book lists, over the catalogue of copies or the pre-catalogue of titles:
// rows by Id, the book search dialog.
class TFrmBookListBase : public TFrmCatalogueListBase
{
    Q_OBJECT
public:
    TFrmBookListBase(WindowContext &context, BookTable table, QWidget *parent = nullptr);

protected:
    ListQuery Rows(const SqlCondition &condition) const override;
    SqlCondition QuickCondition(const QString &codeOrName, const QString &sortCode) const override;
    bool RunSearchDialog(SqlCondition &condition) override;

private:
    BookTable m_table;
};

} // namespace tarvo::gui
