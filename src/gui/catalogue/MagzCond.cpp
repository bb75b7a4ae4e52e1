/*
 * Builds the entries of the magazine search dialog and turns what is typed into a search
 * condition. The constructor lays the entries out in tab order on a two-column pair grid. It mixes
 * its own line edits with the base's publisher, class, shelf and state rows. BuildCondition
 * gathers every entry, plus the checked radio, into one Magazines::SearchInput and keeps the
 * core's condition in Condition, which the list window reads once the dialog is accepted.
 */
#include "MagzCond.h"

#include "gui/controls/FieldWidgets.h"

#include "core/catalogue/Magazines.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace tarvo::gui {

TFrmMagzCond::TFrmMagzCond(WindowContext &context, QWidget *parent)
    : TFrmCatalogueCond(context, parent)
{
    setObjectName(u"FrmMagzCond"_s);
    Label1->setText(u"注意:中文名称支持按拼音五笔码查询!"_s);

    // Made in tab order.
    PairGrid grid(Panel1, 2);
    grid.layout()->setContentsMargins(16, 10, 16, 10);
    EditCode = grid.add(u"期刊编号："_s, Entry(u"EditCode"_s));
    EditName = grid.add(u"期刊名称："_s, Entry(u"EditName"_s));
    EditNo = grid.add(u"期号："_s, Entry(u"EditNo"_s));
    EditScode = grid.add(u"索刊号："_s, Entry(u"EditScode"_s));
    grid.add(u"出版社："_s, PublisherRow());
    EditISBN = grid.add(u"ISBN号："_s, Entry(u"EditISBN"_s));
    grid.add(u"分类号："_s, ClassRow());
    EditWriter = grid.add(u"编辑："_s, Entry(u"EditWriter"_s));
    grid.add(u"架位："_s, PosiBox());
    EditYear = grid.add(u"年度："_s, Entry(u"EditYear"_s));
    grid.add(u"状态:"_s, StateBox());
    EditRemarks = grid.add(u"目录："_s, Entry(u"EditRemarks"_s));
    RbNew = new QRadioButton(u"现刊"_s, Panel1);
    RbNew->setObjectName(u"RbNew"_s);
    // RbNew starts checked, so a search where nothing else is changed looks among current issues.
    RbNew->setChecked(true);
    RbOld = new QRadioButton(u"过刊"_s, Panel1);
    RbOld->setObjectName(u"RbOld"_s);
    auto *issues = new QHBoxLayout;
    issues->addWidget(RbNew);
    issues->addSpacing(24);
    issues->addWidget(RbOld);
    issues->addStretch();
    // The radios get a line of their own below the paired rows, so they take no label.
    grid.addLine(issues);
}

void TFrmMagzCond::InitForm()
{
    TFrmCatalogueCond::InitForm();
    EditCode->setFocus();
}

void TFrmMagzCond::BuildCondition()
{
    Magazines::SearchInput in;
    in.code = EditCode->text();
    in.name = EditName->text();
    in.periodNo = EditNo->text();
    in.scode = EditScode->text();
    // EditPublisher, EditSort, CmbPosi and CmbState are not declared here; they belong to the
    // base's rows added above.
    in.publisher = EditPublisher->text();
    in.isbn = EditISBN->text();
    in.sortCode = EditSort->text();
    in.writer = EditWriter->text();
    in.bookPosi = CmbPosi->currentText();
    in.year = EditYear->text();
    in.state = CmbState->currentText();
    in.remarks = EditRemarks->text();
    // Only RbNew is read: with RbOld checked the flag is false and back issues are searched.
    in.currentIssues = RbNew->isChecked();
    Condition = Magazines::searchCondition(in);
}

} // namespace tarvo::gui
