#pragma once

#include "CatalogueListBase.h"
#include "core/catalogue/BookTable.h"

namespace tarvo::gui {

// The book lists, over the catalogue of copies or the pre-catalogue of titles:
// rows by Id, the book search dialog, the export of the listed rows to MARC.
class TFrmBookListBase : public TFrmCatalogueListBase
{
    Q_OBJECT
public:
    TFrmBookListBase(WindowContext &context, BookTable table, QWidget *parent = nullptr);

protected:
    ListQuery Rows(const SqlCondition &condition) const override;
    // 导出Marc: the listed rows as CNMARC records, to a file the operator names.
    void MarcExportClick();

    QToolButton *BtMarcOut;

    SqlCondition QuickCondition(const QString &codeOrName, const QString &sortCode) const override;
    bool RunSearchDialog(SqlCondition &condition) override;

private:
    BookTable m_table;
};

} // namespace tarvo::gui
