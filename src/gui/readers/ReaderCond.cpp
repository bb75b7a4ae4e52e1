/*
 * A search dialog for readers. BuildCondition passes the texts of its six boxes to
 * Readers::searchCondition and stores the result in Condition, which the caller reads after the
 * dialog is accepted. The type and department lists are filled from the database in InitForm.
 */
#include "ReaderCond.h"

#include "core/app/Prompt.h"
#include "core/db/DbError.h"
#include "core/readers/ReaderTypes.h"
#include "core/readers/Readers.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace tarvo::gui {

TFrmReaderCond::TFrmReaderCond(WindowContext &context, QWidget *parent)
    : TFrmBaseCond(context, parent)
    , EditCode(Entry(u"EditCode"_s))
    , EditName(Entry(u"EditName"_s))
    , CmbSort(ListBox(u"CmbSort"_s))
    , CmbDepartment(ListBox(u"CmbDepartment"_s))
    , EditTel(Entry(u"EditTel"_s))
    , EditAddr(Entry(u"EditAddr"_s))
{
    setObjectName(u"FrmReaderCond"_s);
    Label1->setText(u"注意:姓名支持按简拼/五笔码查询!"_s);
    BtConfirm->setText(u"确定(&C)"_s);
    BtCancel->setText(u"取消(&E)"_s);

    auto *fields = new QFormLayout(Panel1);
    fields->setContentsMargins(24, 12, 24, 12);
    fields->addRow(u"编  号："_s, EditCode);
    fields->addRow(u"姓  名："_s, EditName);
    fields->addRow(u"类  别："_s, CmbSort);
    fields->addRow(u"部  门："_s, CmbDepartment);
    fields->addRow(u"电  话："_s, EditTel);
    fields->addRow(u"地  址："_s, EditAddr);
}

void TFrmReaderCond::InitForm()
{
    TFrmBaseCond::InitForm();
    try {
        // An empty first item: a list left empty means every type, every department.
        CmbSort->addItems(QStringList{QString()} + ReaderTypes::codes(db()));
        CmbDepartment->addItems(QStringList{QString()} + Readers::departments(db()));
    } catch (const DbError &e) {
        prompt().error(e.message());
    }
    EditCode->setFocus();
}

void TFrmReaderCond::BuildCondition()
{
    // A list left on its empty first item passes an empty string.
    Condition = Readers::searchCondition({EditCode->text(), EditName->text(), CmbSort->currentText(),
                                          CmbDepartment->currentText(), EditTel->text(), EditAddr->text()});
}

} // namespace tarvo::gui
