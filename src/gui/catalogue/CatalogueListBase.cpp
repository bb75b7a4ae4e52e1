/*
 * Builds the window that catalogue lists share. Its search panel has two boxes, one for the number
 * or title and one for the class, and either runs the subclass's quick search on Enter or 查询. A
 * footer shows the row count and price total, and an Excel import button sits on the tool bar.
 * Every path that lists rows goes through Open, which asks the subclass for its query, opens it,
 * remembers the condition and refreshes the totals. Imports, searches and deletions refresh the
 * totals after their own work.
 */
#include "CatalogueListBase.h"

#include "ImportData.h"
#include "SortSet.h"
#include "gui/controls/DataGrid.h"
#include "gui/controls/ToolButtons.h"

#include "core/db/Database.h"
#include "core/framework/PagedResult.h"
#include "core/import/TableImport.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace tarvo::gui {

namespace {

// A read-only total box that takes no focus, so Tab and clicks pass it by; numbers sit at the
// right.
QLineEdit *totalBox(QWidget *parent, const QString &name, int width)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setMaximumWidth(width);
    box->setAlignment(Qt::AlignRight);
    return box;
}

} // namespace

TFrmCatalogueListBase::TFrmCatalogueListBase(WindowContext &context, const QString &table, const QString &searchCaption,
                                             const QString &hint, QWidget *parent)
    : TMDIBaseData(context, parent)
    , Editcode(new QLineEdit(Panel1))
    , EditSort(new QLineEdit(Panel1))
    , BtSortPick(new QToolButton(Panel1))
    , SbtFind(new QPushButton(u"查询"_s, Panel1))
    , EditQty(totalBox(Panel3, u"EditQty"_s, 90))
    , EditSum(totalBox(Panel3, u"EditSum"_s, 120))
    , BtExcel(new QToolButton(ToolBar1))
{
    // A catalogue shows many columns: room for them from the start.
    resize(980, 560);
    DataTable = table;
    DeleteKeyField = u"Id"_s;
    BtFind->setText(u" 查询(&F)"_s);
    Editcode->setObjectName(u"Editcode"_s);
    Editcode->setToolTip(hint);
    Editcode->setMinimumWidth(260);
    Editcode->setPlaceholderText(hint);
    EditSort->setObjectName(u"EditSort"_s);
    EditSort->setMaximumWidth(120);
    BtSortPick->setObjectName(u"BtSortPick"_s);
    BtSortPick->setText(u"…"_s);
    BtSortPick->setToolTip(u"选择分类号"_s);
    BtSortPick->setFocusPolicy(Qt::NoFocus);
    SbtFind->setObjectName(u"SbtFind"_s);
    SbtFind->setAutoDefault(false);
    BtExcel->setObjectName(u"BtExcel"_s);
    BtExcel->setText(u"Excel导入"_s);
    BtExcel->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Import is offered only for tables that TableImport gives a key field.
    BtExcel->setEnabled(!TableImport::keyField(table).isEmpty());
    insertBefore(ToolBar1, BtPrint, BtExcel);

    auto *search = new QHBoxLayout(Panel1);
    search->setContentsMargins(8, 4, 8, 4);
    search->addWidget(new QLabel(searchCaption, Panel1));
    search->addWidget(Editcode, 1);
    search->addSpacing(12);
    search->addWidget(new QLabel(u"分类号:"_s, Panel1));
    search->addWidget(EditSort);
    search->addWidget(BtSortPick);
    search->addWidget(SbtFind);
    search->addStretch(1);
    Panel3->setFixedHeight(28);
    auto *footer = new QHBoxLayout(Panel3);
    footer->setContentsMargins(8, 2, 8, 2);
    footer->addStretch(1);
    footer->addWidget(new QLabel(u"共计:"_s, Panel3));
    footer->addWidget(EditQty);
    footer->addWidget(new QLabel(u"册    金额:"_s, Panel3));
    footer->addWidget(EditSum);
    footer->addWidget(new QLabel(u"元"_s, Panel3));

    Editcode->installEventFilter(this);
    EditSort->installEventFilter(this);
    // Enter in either box runs the same quick search as the 查询 button.
    connect(Editcode, &QLineEdit::returnPressed, SbtFind, &QPushButton::click);
    connect(EditSort, &QLineEdit::returnPressed, SbtFind, &QPushButton::click);
    connect(SbtFind, &QPushButton::clicked, this, &TFrmCatalogueListBase::SbtFindClick);
    connect(BtSortPick, &QToolButton::clicked, this, &TFrmCatalogueListBase::ChooseSort);
    connect(BtExcel, &QToolButton::clicked, this, &TFrmCatalogueListBase::BtExcelClick);
}

void TFrmCatalogueListBase::BtExcelClick()
{
    // The grid's object name goes with the table, so the import keeps a mapping template for this
    // list's grid.
    TFrmImportData dialog(context(), DataTable, DBGrid1->objectName(), this);
    dialog.exec();
    // The dialog sets Imported after any run, a stopped one too, so the list is read again
    // whenever rows may have been written.
    if (!dialog.Imported)
        return;
    Requery();
    ShowTotals();
}

void TFrmCatalogueListBase::InitForm()
{
    TMDIBaseData::InitForm();
    if (SetUpStopped())
        return;
    // An empty condition lists every row of the catalogue.
    Open({});
    HelpTopic = u"tszl.htm"_s;
}

void TFrmCatalogueListBase::Open(const SqlCondition &condition)
{
    const ListQuery query = Rows(condition);
    OpenData(query);
    // Stored after the rows are opened, so ListCondition names the search behind the rows on
    // screen.
    m_listCondition = condition;
    ShowTotals();
}

void TFrmCatalogueListBase::ShowTotals()
{
    const PagedResult *rows = data();
    // The count is set at once; with no data open both totals show 0.
    EditQty->setText(QString::number(rows ? rows->count() : 0));
    // The price total reads every row listed: it follows once the first page is on
    // screen, and never holds it up.
    EditSum->clear();
    // Example of the trim: a sum of 12.5 is formatted as 12.5000 and shown as 12.5; 30 becomes
    // 30.0000 and then 30.
    QTimer::singleShot(0, this, [this] {
        const PagedResult *rows = data();
        // As many decimals as the total needs.
        EditSum->setText(QLocale::c()
                             .toString(rows ? rows->sum(u"BookPrice"_s) : 0.0, 'f', 4)
                             .remove(QRegularExpression(u"\\.?0+$"_s)));
    });
}

void TFrmCatalogueListBase::SbtFindClick()
{
    Open(QuickCondition(Editcode->text(), EditSort->text()));
}

void TFrmCatalogueListBase::BtFindClick()
{
    if (SqlCondition condition; RunSearchDialog(condition))
        Open(condition);
    // Totals refresh even when the dialog is cancelled.
    ShowTotals();
}

void TFrmCatalogueListBase::BtDeleteClick()
{
    TMDIBaseData::BtDeleteClick();
    // After the base deletion the count and sum are read again.
    ShowTotals();
}

void TFrmCatalogueListBase::ChooseSort()
{
    TFrmSortSet picker(context(), this);
    picker.exec();
    // A chosen class replaces the class box and empties the number box, so the search runs on the
    // class alone.
    if (!picker.ChosenCode.isEmpty()) {
        EditSort->setText(picker.ChosenCode);
        Editcode->clear();
    }
    // With nothing chosen the search runs only when SearchAfterEmptyPick is set, and then with
    // whatever the class box holds.
    if (!picker.ChosenCode.isEmpty() || SearchAfterEmptyPick)
        SbtFindClick();
    // Focus on the class box also empties the number box through eventFilter, after any search has
    // already run.
    EditSort->setFocus();
}

bool TFrmCatalogueListBase::eventFilter(QObject *watched, QEvent *event)
{
    // Only one of the two boxes is ever used.
    if (event->type() == QEvent::FocusIn) {
        if (watched == Editcode)
            EditSort->clear();
        else if (watched == EditSort)
            Editcode->clear();
    }
    // The event is never consumed here; the base filter still sees it.
    return TMDIBaseData::eventFilter(watched, event);
}

} // namespace tarvo::gui
