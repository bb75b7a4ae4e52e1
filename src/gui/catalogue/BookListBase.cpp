#include "BookListBase.h"

#include "BookCond.h"

#include "core/catalogue/Books.h"
#include "core/db/Database.h"

using namespace Qt::StringLiterals;

namespace tarvo::gui {

TFrmBookListBase::TFrmBookListBase(WindowContext &context, BookTable table, QWidget *parent)
    // The pre-catalogue has no barcode numbers to search.
    : TFrmCatalogueListBase(context, tableName(table),
                            table == BookTable::Catalogue ? u"条形码/名称/索书号:"_s : u"名称/索书号:"_s,
                            u"支持简拼/五笔码查询,输入后回车"_s, parent)
    , m_table(table)
{}

ListQuery TFrmBookListBase::Rows(const SqlCondition &condition) const
{
    return Books::list(m_table, condition);
}

SqlCondition TFrmBookListBase::QuickCondition(const QString &codeOrName, const QString &sortCode) const
{
    return Books::quickSearch(db().engine(), m_table, codeOrName, sortCode);
}

bool TFrmBookListBase::RunSearchDialog(SqlCondition &condition)
{
    TFrmBookCond dialog(context(), m_table, this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    condition = dialog.Condition;
    return true;
}

} // namespace tarvo::gui
