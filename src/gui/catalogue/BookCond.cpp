/*
 * The book search dialog, over either the catalogue of copies or the pre-catalogue, as chosen by
 * the BookTable passed in. The constructor lays out the entries in a two-column PairGrid inside
 * the base's Panel1, using base helpers for the publisher, class, position and state rows.
 * BuildCondition gathers the entries into Books::SearchInput. Books::searchCondition then turns it
 * into the Condition the base class uses, given the business date and the 视为新书 day count from the
 * system settings.
 */
#include "BookCond.h"

#include "gui/controls/FieldWidgets.h"

#include "core/app/AppState.h"
#include "core/catalogue/Books.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace tarvo::gui {

TFrmBookCond::TFrmBookCond(WindowContext &context, BookTable table, QWidget *parent)
    : TFrmCatalogueCond(context, parent)
    , m_table(table)
{
    setObjectName(u"FrmBookCond"_s);
    Label1->setText(u"注意:中文名称支持按简拼/五笔码查询!"_s);

    // Made in tab order.
    PairGrid grid(Panel1, 2);
    grid.layout()->setContentsMargins(16, 10, 16, 10);
    EditCode = grid.add(u"图书编号："_s, Entry(u"EditCode"_s));
    EditName = grid.add(u"中文名称："_s, Entry(u"EditName"_s));
    EditYName = grid.add(u"原文名称："_s, Entry(u"EditYName"_s));
    EditScode = grid.add(u"索书号："_s, Entry(u"EditScode"_s));
    grid.add(u"出版社："_s, PublisherRow());
    EditISBN = grid.add(u"ISBN号："_s, Entry(u"EditISBN"_s));
    grid.add(u"分类号："_s, ClassRow());
    EditWriter = grid.add(u"作者："_s, Entry(u"EditWriter"_s));
    EditTranslator = grid.add(u"译者："_s, Entry(u"EditTranslator"_s));
    grid.add(u"架位："_s, PosiBox());
    EditRemarks = grid.add(u"内容简介："_s, Entry(u"EditRemarks"_s));
    EditRemarks1 = grid.add(u"摘要："_s, Entry(u"EditRemarks1"_s));
    grid.add(u"状态:"_s, StateBox());
    ChkNew = new QCheckBox(u"是否新书"_s, Panel1);
    ChkNew->setObjectName(u"ChkNew"_s);
    ChkCode = new QCheckBox(u"编码从："_s, Panel1);
    ChkCode->setObjectName(u"ChkCode"_s);
    EditFrom = Entry(u"EditFrom"_s);
    EditTo = Entry(u"EditTo"_s);
    auto *range = new QHBoxLayout;
    range->addWidget(ChkNew);
    range->addSpacing(24);
    range->addWidget(ChkCode);
    range->addWidget(EditFrom);
    range->addWidget(new QLabel(u"到"_s, Panel1));
    range->addWidget(EditTo);
    grid.addLine(range);

    // Descriptions have no number and no state.
    if (m_table == BookTable::PreCatalogue) {
        // Disabled rather than removed, so the dialog has the same layout for both tables.
        for (QWidget *w :
             {static_cast<QWidget *>(EditCode), static_cast<QWidget *>(CmbState), static_cast<QWidget *>(ChkCode),
              static_cast<QWidget *>(EditFrom), static_cast<QWidget *>(EditTo)})
            w->setEnabled(false);
    }
}

void TFrmBookCond::InitForm()
{
    TFrmCatalogueCond::InitForm();
    (m_table == BookTable::Catalogue ? EditCode : EditName)->setFocus();
}

void TFrmBookCond::BuildCondition()
{
    Books::SearchInput in;
    in.name = EditName->text();
    in.yName = EditYName->text();
    in.scode = EditScode->text();
    in.publisher = EditPublisher->text();
    in.isbn = EditISBN->text();
    in.sortCode = EditSort->text();
    in.writer = EditWriter->text();
    in.translator = EditTranslator->text();
    in.bookPosi = CmbPosi->currentText();
    in.remarks = EditRemarks->text();
    in.remarks1 = EditRemarks1->text();
    in.newBooksOnly = ChkNew->isChecked();
    // Copy-only fields are read only for the catalogue. Over the pre-catalogue they keep
    // SearchInput's defaults, whatever text the disabled boxes hold.
    if (m_table == BookTable::Catalogue) {
        in.code = EditCode->text();
        in.state = CmbState->currentText();
        in.codeRange = ChkCode->isChecked();
        in.codeFrom = EditFrom->text();
        in.codeTo = EditTo->text();
    }
    // InDay is the day limit set on the 其他设置 page of the system settings, read afresh on each
    // search.
    Condition = Books::searchCondition(in, state().BusinessDate, state().sysParams.InDay);
}

} // namespace tarvo::gui
