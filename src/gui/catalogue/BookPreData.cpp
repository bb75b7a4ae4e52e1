/*
 * The pre-catalogue list window. Besides adding and editing with its own editor, it imports MARC
 * files, moves the current record into the book catalogue under a barcode the operator types, and
 * deletes every listed row at once. ChkKeep is checked by default and is passed to the transfer;
 * it also decides whether the list returns to the moved record afterwards. Each of these actions
 * ends by requerying and refreshing the totals.
 */
#include "BookPreData.h"

#include "BookPreDataEdit.h"
#include "MarcIn.h"
#include "gui/controls/DataGrid.h"
#include "gui/controls/ToolButtons.h"

#include "core/app/Prompt.h"
#include "core/catalogue/PreCatalogue.h"
#include "core/db/DbError.h"

#include <QCheckBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace tarvo::gui {

TFrmBookPreData::TFrmBookPreData(WindowContext &context, QWidget *parent)
    : TFrmBookListBase(context, BookTable::PreCatalogue, parent)
    , BtMarc(addToolButton(ToolBar1, u"BtMarc"_s, u"Marc导入"_s, u"从Marc文件导入预编数据"_s, BtExcel))
    , BtTransfer(addToolButton(ToolBar1, u"BtTransfer"_s, u"转库(&Z)"_s, u"把当前预编记录转入图书库"_s, BtExcel))
    , ChkKeep(new QCheckBox(u"保留副本"_s, ToolBar1))
    , BtBulkDelete(addToolButton(ToolBar1, u"BtBulkDelete"_s, u"批量删除"_s, u"删除列表中显示的全部记录"_s, BtExcel))
{
    setObjectName(u"FrmBookPreData"_s);
    setWindowTitle(u"图书预编"_s);
    ChkKeep->setObjectName(u"ChkKeep"_s);
    ChkKeep->setChecked(true);
    // ChkKeep goes into the toolbar ahead of BtBulkDelete.
    insertBefore(ToolBar1, BtBulkDelete, ChkKeep);
    connect(BtMarc, &QToolButton::clicked, this, &TFrmBookPreData::MarcImport);
    connect(BtTransfer, &QToolButton::clicked, this, &TFrmBookPreData::Transfer);
    connect(BtBulkDelete, &QToolButton::clicked, this, &TFrmBookPreData::BulkDelete);
}

void TFrmBookPreData::InitForm()
{
    TFrmBookListBase::InitForm();
    if (SetUpStopped())
        return;
    Panel2->setText(u"图书预编"_s);
    ReportFile = u"BookDataPre.rmf"_s;
}

void TFrmBookPreData::BtAddClick()
{
    // Mode 1 opens the editor for a new record and mode 2 for the current one.
    RunEditor<TFrmBookPreDataEdit>(1);
}

void TFrmBookPreData::BtEditClick()
{
    RunEditor<TFrmBookPreDataEdit>(2);
}

void TFrmBookPreData::MarcImport()
{
    TFrmMarcIn dialog(context(), this);
    dialog.exec();
    // After the import the list is reread and returns to the row that was current, found by its
    // Id.
    Requery(u"Id"_s, CurrentValue(u"Id"_s));
    ShowTotals();
}

void TFrmBookPreData::Transfer()
{
    if (!data() || data()->count() == 0)
        return;
    QInputDialog ask(this);
    ask.setWindowTitle(u"请输入图书编号(条码号)"_s);
    ask.setLabelText(u"图书编号(条码号):"_s);
    ask.setOkButtonText(u"确定"_s);
    ask.setCancelButtonText(u"取消"_s);
    // The whole caption in view: the dialog is as wide as its box.
    if (auto *box = ask.findChild<QLineEdit *>())
        box->setMinimumWidth(ask.fontMetrics().horizontalAdvance(ask.windowTitle()) + 140);
    // Cancelling still calls transfer, but with a null barcode in place of the typed text.
    const bool ok = ask.exec() == QDialog::Accepted;
    const QString barcode = ask.textValue();
    const qint64 id = CurrentValue(u"Id"_s).toLongLong();
    // Any result other than Transferred leaves the list as it was.
    if (PreCatalogue::transfer(db(), prompt(), id, ok ? barcode : QString(), ChkKeep->isChecked()) !=
        PreCatalogue::TransferResult::Transferred)
        return;
    // Without a kept copy the description is gone: back to the row that took its place.
    const int row = DBGrid1->currentRow();
    // With a kept record the list returns to it by Id. Without one, no Id is sought and the old
    // row index is clamped to the new last row. For example, moving row 4 of rows 0 to 4 leaves 4
    // rows, and qMin(4, 3) puts the cursor on row 3.
    Requery(u"Id"_s, ChkKeep->isChecked() ? QVariant(id) : QVariant());
    DBGrid1->setCurrentRow(qMin(row, int(data()->count()) - 1));
    ShowTotals();
}

void TFrmBookPreData::BulkDelete()
{
    try {
        // The delete uses the list's current condition, so it reaches the rows the list shows. A
        // database error is shown, and the list is reread all the same.
        PreCatalogue::bulkDelete(db(), prompt(), ListCondition());
    } catch (const DbError &e) {
        prompt().error(e.message());
    }
    Requery();
    ShowTotals();
}

} // namespace tarvo::gui
