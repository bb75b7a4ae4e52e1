/*
 * Lists a collection's order lines in an MDI data window keyed on Code, with a quick search row,
 * the search dialog, and a button that deletes fully delivered lines. Every way of filtering goes
 * through Open, which asks Orders for the list query and hands it to the base's OpenData. The book
 * and magazine windows differ only in their collection and in the edit dialog they run, in mode 1
 * for a new line or mode 2 for the current one.
 */
#include "OrderData.h"

#include "OrderCond.h"
#include "OrderDataEdit.h"
#include "gui/controls/ToolButtons.h"

#include "core/app/Prompt.h"
#include "core/catalogue/Collection.h"
#include "core/catalogue/Orders.h"
#include "core/db/DbError.h"
#include "core/framework/PagedResult.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace tarvo::gui {

TFrmOrderData::TFrmOrderData(WindowContext &context, const Collection &collection, QWidget *parent)
    : TMDIBaseData(context, parent)
    , EditFind(new QLineEdit(Panel1))
    , BtQuery(new QPushButton(u"查询"_s, Panel1))
    , BtClear(new QToolButton(ToolBar1))
    , m_collection(collection)
{
    resize(900, 540);
    // The title, the collection's item word followed by 征订, is also set as the heading on Panel2
    // in InitForm.
    setWindowTitle(collection.itemWord + u"征订"_s);
    DataTable = collection.orders;
    // Code keys the rows; Requery and the edit dialogs find a line again by it.
    KeyField = u"Code"_s;
    BtFind->setText(u" 查询(&F)"_s);
    EditFind->setObjectName(u"EditFind"_s);
    EditFind->setMinimumWidth(220);
    EditFind->setPlaceholderText(u"输入后回车"_s);
    BtQuery->setObjectName(u"BtQuery"_s);
    BtQuery->setAutoDefault(false);
    BtClear->setObjectName(u"BtClear"_s);
    BtClear->setText(u"清除购齐"_s);
    BtClear->setToolTip(u"删除已全部到货的征订记录"_s);
    BtClear->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The clear button is placed on the toolbar just before the print button.
    insertBefore(ToolBar1, BtPrint, BtClear);

    auto *search = new QHBoxLayout(Panel1);
    search->setContentsMargins(8, 4, 8, 4);
    search->addWidget(new QLabel(u"登记编号/名称:"_s, Panel1));
    search->addWidget(EditFind);
    search->addWidget(BtQuery);
    search->addStretch(1);

    // Enter in the box and the button run the same quick search, with the text passed to Orders as
    // typed.
    const auto quick = [this] { Open(Orders::quickSearch(m_collection, EditFind->text())); };
    connect(EditFind, &QLineEdit::returnPressed, this, quick);
    connect(BtQuery, &QPushButton::clicked, this, quick);
    connect(BtClear, &QToolButton::clicked, this, &TFrmOrderData::ClearDelivered);
}

void TFrmOrderData::InitForm()
{
    TMDIBaseData::InitForm();
    // Nothing is opened, and no report or help name is set, when the base stopped setting up.
    if (SetUpStopped())
        return;
    Panel2->setText(windowTitle());
    // The list opens at once with an empty condition, before the report and help names are set.
    Open({});
    // The report template follows the collection: one file for books, another for magazines.
    ReportFile = m_collection.isBooks() ? u"BookShortData.rmf"_s : u"MagzOrderData.rmf"_s;
    HelpTopic = u"tszl.htm"_s;
}

void TFrmOrderData::Open(const SqlCondition &condition)
{
    const ListQuery query = Orders::list(m_collection, condition);
    OpenData(query);
}

void TFrmOrderData::BtFindClick()
{
    TFrmOrderCond dialog(context(), m_collection, this);
    // A cancelled dialog leaves the list as it was.
    if (dialog.exec() == QDialog::Accepted)
        Open(dialog.Condition);
}

void TFrmOrderData::ClearDelivered()
{
    try {
        Orders::clearDelivered(db(), m_collection);
    } catch (const DbError &e) {
        prompt().error(e.message());
        return;
    }
    // The lines gone are gone from the list at once.
    Requery(u"Code"_s, CurrentValue(u"Code"_s));
}

TFrmBookShortData::TFrmBookShortData(WindowContext &context, QWidget *parent)
    : TFrmOrderData(context, Collection::books(), parent)
{
    setObjectName(u"FrmBookShortData"_s);
}

void TFrmBookShortData::BtAddClick()
{
    // Mode 1 opens the dialog on a new line; the line is keyed on Code.
    RunEditDialog<TFrmBookShortDataEdit>(1, u"Code"_s);
}

void TFrmBookShortData::BtEditClick()
{
    // Editing needs a current line, so an unopened or empty list does nothing.
    if (data() && data()->count() > 0)
        RunEditDialog<TFrmBookShortDataEdit>(2, u"Code"_s);
}

TFrmMagzOrderData::TFrmMagzOrderData(WindowContext &context, QWidget *parent)
    : TFrmOrderData(context, Collection::magazines(), parent)
{
    setObjectName(u"FrmMagzOrderData"_s);
}

void TFrmMagzOrderData::BtAddClick()
{
    RunEditDialog<TFrmMagzOrderDataEdit>(1, u"Code"_s);
}

void TFrmMagzOrderData::BtEditClick()
{
    if (data() && data()->count() > 0)
        RunEditDialog<TFrmMagzOrderDataEdit>(2, u"Code"_s);
}

} // namespace tarvo::gui
