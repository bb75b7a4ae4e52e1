#include "BookDataEdit.h"

#include "gui/controls/FieldWidgets.h"
#include "gui/framework/FindBookSet.h"

#include "core/app/Helpers.h"
#include "core/app/Prompt.h"
#include "core/catalogue/BookRecords.h"
#include "core/db/DbError.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace tarvo::gui {

TFrmBookDataEdit::TFrmBookDataEdit(WindowContext &context, QWidget *parent)
    : TFrmBookEditBase(context, BookTable::Catalogue, parent)
{
    setObjectName(u"FrmBookDataEdit"_s);
    setWindowTitle(u"图书信息"_s);

    EditCode = Fields().text(Group1, u"EditCode"_s, u"Code"_s);
    addPair(Grid1, 0, 0, u"书籍编号:(条形码)"_s, EditCode);

    auto *circulation = new QGroupBox(u"借阅"_s, Panel1);
    PairGrid shown(circulation, 4);
    EditIsOut = shown.add(u"借阅状况:"_s, shownBox(circulation, u"EditIsOut"_s));
    EditBorrowDate = shown.add(u"最后借出:"_s, shownBox(circulation, u"EditBorrowDate"_s));
    EditTimes = shown.add(u"借阅次数:"_s, shownBox(circulation, u"EditTimes"_s));
    EditBorrowman = shown.add(u"借书人:"_s, shownBox(circulation, u"EditBorrowman"_s));
    static_cast<QBoxLayout *>(Panel1->layout())->insertWidget(2, circulation);

    ChkSet = optionButton<QCheckBox>(Panel1, u"ChkSet"_s, u"套录"_s);
    ChkSet->setChecked(true);
    Rb2 = optionButton<QRadioButton>(Panel1, u"Rb2"_s, u"预编库"_s);
    Rb2->setChecked(true);
    Rb1 = optionButton<QRadioButton>(Panel1, u"Rb1"_s, u"图书库"_s);
    Options->insertWidget(0, ChkSet);
    Options->insertWidget(1, Rb2);
    Options->insertWidget(2, Rb1);
    Options->insertSpacing(3, 24);

    EditCode->installEventFilter(this);
    SetTabChain(EditCode);
}

QWidget *TFrmBookDataEdit::FirstControl() const
{
    return EditCode;
}

void TFrmBookDataEdit::ShowRest()
{
    const EditRecord &record = AdoqEdit();
    EditIsOut->setText(record.text(u"IsOut"_s));
    const QVariant lent = record.value(u"BorrowDate"_s);
    EditBorrowDate->setText(lent.typeId() == QMetaType::QDate ? dateText(lent.toDate()) : lent.toString());
    EditTimes->setText(record.text(u"Times"_s));
    EditBorrowman->setText(record.text(u"Borrowman"_s));
    OldCode = record.text(u"Code"_s);
    TFrmBookEditBase::ShowRest();
}

void TFrmBookDataEdit::CodeLeft()
{
    // The copy's own stored number is no clash.
    if (BookRecords::checkCode(db(), prompt(), EditCode->text(), BookRecords::storedCode(AdoqEdit())))
        return;
    EditCode->setText(EditMode == 2 ? OldCode : QString());
}

void TFrmBookDataEdit::IsbnEntered()
{
    if (EditIsbn->text().trimmed().isEmpty())
        return;
    FindPublisherByIsbn();
    if (ChkSet->isChecked())
        CopyCatalogue();
}

void TFrmBookDataEdit::CopyCatalogue()
{
    const BookTable source = Rb1->isChecked() ? BookTable::Catalogue : BookTable::PreCatalogue;
    const ResultSet sources = BookRecords::copySources(db(), source, EditIsbn->text());
    if (sources.isEmpty())
        return;
    qsizetype row = 0;
    if (sources.count() > 1) {
        TFrmFindBookSet chooser(context(), sources, this);
        chooser.exec();
        if (!chooser.Chosen)
            return;
        row = chooser.ChosenRow();
    }
    ChangeRecord([&](EditRecord &record) { BookRecords::copyDescription(record, sources, row); });
}

bool TFrmBookDataEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EditCode && event->type() == QEvent::FocusIn) {
        OldCode = EditCode->text().trimmed();
    } else if (watched == EditCode && OperatorLeftBox(event)) {
        try {
            CodeLeft();
        } catch (const DbError &e) {
            prompt().error(e.message());
        }
    }
    return TFrmBookEditBase::eventFilter(watched, event);
}

} // namespace tarvo::gui
