/*
 * The magazine catalogue list. The base list window does the listing, searching, deleting and
 * editing. This class supplies the magazine pieces: the row query, the quick search by code or
 * name, the full search dialog, the check before a delete and the editor opened for add and edit.
 */
#include "MagzData.h"

#include "MagzCond.h"
#include "MagzDataEdit.h"

#include "core/app/Prompt.h"
#include "core/catalogue/Collection.h"
#include "core/catalogue/Magazines.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace tarvo::gui {

TFrmMagzData::TFrmMagzData(WindowContext &context, QWidget *parent)
    : TFrmCatalogueListBase(context, Collection::magazines().items, u"条形码/名称/索刊号:"_s,
                            u"支持拼音五笔码查询,输入后回车"_s, parent)
{
    setObjectName(u"FrmMagzData"_s);
    setWindowTitle(u"期刊编目"_s);
    SearchAfterEmptyPick = true;
}

void TFrmMagzData::InitForm()
{
    TFrmCatalogueListBase::InitForm();
    // When the base's setup stopped, the panel title and report file are left unset.
    if (SetUpStopped())
        return;
    Panel2->setText(u"期刊编目"_s);
    ReportFile = u"MagzData.rmf"_s;
}

ListQuery TFrmMagzData::Rows(const SqlCondition &condition) const
{
    return Magazines::list(condition);
}

SqlCondition TFrmMagzData::QuickCondition(const QString &codeOrName, const QString &sortCode) const
{
    // The database engine goes to the core with the typed text, and the core builds the condition
    // from both.
    return Magazines::quickSearch(db().engine(), codeOrName, sortCode);
}

bool TFrmMagzData::RunSearchDialog(SqlCondition &condition)
{
    TFrmMagzCond dialog(context(), this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    condition = dialog.Condition;
    return true;
}

bool TFrmMagzData::CheckDelete()
{
    try {
        return Magazines::CheckDelete(db(), prompt(), CurrentValue(u"Code"_s).toString());
    } catch (const DbError &e) {
        prompt().error(e.message());
        return false;
    }
}

void TFrmMagzData::BtAddClick()
{
    // One editor serves both buttons; only the number passed differs, 1 here and 2 for edit.
    RunEditor<TFrmMagzDataEdit>(1);
}

void TFrmMagzData::BtEditClick()
{
    RunEditor<TFrmMagzDataEdit>(2);
}

} // namespace tarvo::gui
