/*
 * Builds the condition dialog of a circulation query and chooses its boxes by the definition's
 * kind. Loans and returns get reader and item code boxes with lookup buttons, a period, and a
 * department list, and loans also get a loan-state choice. The by-operator query gets an operator
 * list; the rankings get count thresholds. Boxes that are not made stay null, and the tab order,
 * InitForm and BuildCondition each check them, so a kind only needs its boxes created here.
 * InitForm presets the dates and fills the lists, InputValid checks both dates, and BuildCondition
 * copies the boxes into Input.
 */
#include "QueryCond.h"

#include "gui/catalogue/FindBook.h"
#include "gui/catalogue/FindMagz.h"
#include "gui/controls/DateBox.h"
#include "gui/framework/FindReader.h"

#include "core/app/AppState.h"
#include "core/app/Operators.h"
#include "core/app/Prompt.h"
#include "core/catalogue/Collection.h"
#include "core/db/DbError.h"
#include "core/readers/Readers.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace tarvo::gui {

namespace {

using Kind = QueryDefinition::Kind;

// The default name covers Loans and any kind not listed.
QString dialogName(Kind kind)
{
    switch (kind) {
    case Kind::Returns:
        return u"FrmLentCond"_s;
    case Kind::ByOperator:
        return u"FrmOperCond"_s;
    case Kind::ReaderRanking:
        return u"FrmBorrowOrderCond"_s;
    case Kind::ItemRanking:
        return u"FrmBorrowOrderCond1"_s;
    default:
        return u"FrmBorrowCond"_s;
    }
}

} // namespace

TFrmQueryCond::TFrmQueryCond(WindowContext &context, const QueryDefinition &definition, QWidget *parent)
    : TFrmBaseCond(context, parent)
    , m_definition(definition)
    , DateFrom(new DateBox(Panel1))
    , DateTo(new DateBox(Panel1))
{
    const Kind kind = definition.kind;
    setObjectName(dialogName(kind));
    DateFrom->setObjectName(u"DateFrom"_s);
    DateTo->setObjectName(u"DateTo"_s);
    auto *period = new QHBoxLayout;
    period->setContentsMargins(0, 0, 0, 0);
    period->addWidget(DateFrom, 1);
    period->addWidget(new QLabel(u"到"_s, Panel1));
    period->addWidget(DateTo, 1);
    // Label text built from the collection's own word for an item.
    const QString itemCode = definition.collection->itemWord + u"编号："_s;

    auto *fields = new QFormLayout(Panel1);
    fields->setContentsMargins(20, 12, 20, 12);
    if (kind == Kind::Loans || kind == Kind::Returns) {
        EditRcode = Entry(u"EditRcode"_s);
        EditBcode = Entry(u"EditBcode"_s);
        CmbDepartment = ListBox(u"CmbDepartment"_s);
        fields->addRow(u"读者编号："_s, WithLookup(EditRcode, true));
        fields->addRow(itemCode, WithLookup(EditBcode, false));
        fields->addRow(kind == Kind::Loans ? u"借书日期：从"_s : u"还书日期：从"_s, period);
        fields->addRow(u"部  门："_s, CmbDepartment);
        if (kind == Kind::Loans) {
            Rb1 = new QRadioButton(u"全部"_s, Panel1);
            Rb2 = new QRadioButton(u"未还"_s, Panel1);
            Rb3 = new QRadioButton(u"已还"_s, Panel1);
            auto *states = new QHBoxLayout;
            for (QRadioButton *b : {Rb1, Rb2, Rb3}) {
                // Each button's object name is picked by which pointer it is.
                b->setObjectName(b == Rb1 ? u"Rb1"_s : (b == Rb2 ? u"Rb2"_s : u"Rb3"_s));
                states->addWidget(b);
            }
            // With 全部 checked, BuildCondition leaves Input.state as the preset gives it.
            Rb1->setChecked(true);
            fields->addRow(u"状  态："_s, states);
        }
    } else if (kind == Kind::ByOperator) {
        CbxOper = ListBox(u"CbxOper"_s);
        EditBcode = Entry(u"EditBcode"_s);
        fields->addRow(u"操作员："_s, CbxOper);
        fields->addRow(itemCode, WithLookup(EditBcode, false));
        fields->addRow(u"借书日期：从"_s, period);
    } else {
        fields->addRow(u"借书日期：从"_s, period);
        if (kind == Kind::ReaderRanking) {
            EditQty1 = NumberBox(u"EditQty1"_s);
            EditQty2 = NumberBox(u"EditQty2"_s);
            fields->addRow(u"借阅本数 大于等于："_s, EditQty1);
            fields->addRow(u"逾期本数 大于等于："_s, EditQty2);
        } else {
            EditQty1 = NumberBox(u"EditQty"_s);
            fields->addRow(u"借阅次数  大于等于："_s, EditQty1);
        }
    }
    // Tab goes down the form as it reads, then to 确定 and 取消.
    QList<QWidget *> order;
    // Lists every box any kind might have; boxes this kind lacks are null and are removed next.
    // For the by-operator query the chain becomes CbxOper, EditBcode, DateFrom, DateTo, BtConfirm,
    // BtCancel. Only Rb1 of the radio buttons is in the chain.
    order << CbxOper << EditRcode << EditBcode << DateFrom << DateTo << CmbDepartment << Rb1 << EditQty1 << EditQty2
          << BtConfirm << BtCancel;
    order.removeAll(nullptr);
    // Links each box to the one after it, pair by pair.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
}

// Moves the box into a row widget beside a "…" button. The button takes no focus, so Tab skips it,
// and a click runs LookUp on this box.
QWidget *TFrmQueryCond::WithLookup(QLineEdit *box, bool readers)
{
    auto *row = new QWidget(Panel1);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    box->setParent(row);
    auto *button = new QToolButton(row);
    button->setObjectName(readers ? u"BtReader"_s : u"BtItem"_s);
    button->setText(u"…"_s);
    button->setToolTip(readers ? u"选择读者"_s : u"选择"_s + m_definition.collection->itemWord);
    button->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(box, 1);
    layout->addWidget(button);
    connect(button, &QToolButton::clicked, this, [this, box, readers] { LookUp(box, readers); });
    return row;
}

QLineEdit *TFrmQueryCond::NumberBox(const QString &name)
{
    QLineEdit *box = Entry(name);
    // Whole numbers only: a count of loans has no fractions and no sign.
    box->setValidator(new QIntValidator(0, 9'999'999, box));
    // Sends the box's focus events through eventFilter below.
    box->installEventFilter(this);
    return box;
}

bool TFrmQueryCond::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    // A number typed replaces the one shown; a number box left empty counts as 0.
    if (box && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, box, &QLineEdit::selectAll);
    // Only an empty box is set to 0; any other text is left as typed.
    if (box && event->type() == QEvent::FocusOut && box->text().isEmpty())
        box->setText(u"0"_s);
    // Events are always passed on to the base, never swallowed.
    return TFrmBaseCond::eventFilter(watched, event);
}

void TFrmQueryCond::LookUp(QLineEdit *box, bool readers)
{
    // Readers use the reader finder; items use the book or the magazine finder, according to the
    // collection.
    std::unique_ptr<TFrmFindCode> lookup;
    if (readers)
        lookup = std::make_unique<TFrmFindReader>(context(), this);
    else if (m_definition.collection->isBooks())
        lookup = std::make_unique<TFrmFindBook>(context(), this);
    else
        lookup = std::make_unique<TFrmFindMagz>(context(), this);
    // The box's current code starts the lookup; an empty ResultCode afterwards leaves the box as
    // it was.
    lookup->ResultCode = box->text();
    lookup->exec();
    if (!lookup->ResultCode.isEmpty())
        box->setText(lookup->ResultCode);
    box->setFocus();
}

void TFrmQueryCond::InitForm()
{
    TFrmBaseCond::InitForm();
    const QueryInput preset = QueryInput::forBusinessDate(state().BusinessDate);
    DateFrom->setDate(preset.from);
    DateTo->setDate(preset.to);
    // Only the number boxes this kind has are set.
    for (QLineEdit *box : {EditQty1, EditQty2}) {
        if (box)
            box->setText(u"0"_s);
    }
    try {
        // The leading empty entry lets the department or operator be left unset.
        if (CmbDepartment)
            CmbDepartment->addItems(QStringList{QString()} + Readers::departments(db()));
        if (CbxOper)
            CbxOper->addItems(QStringList{QString()} + Operators(db()).names());
    } catch (const DbError &e) {
        prompt().error(e.message());
    }
    // The first box of the form takes the keys.
    if (EditRcode)
        EditRcode->setFocus();
    else if (CbxOper)
        CbxOper->setFocus();
    else
        DateFrom->setFocus();
}

bool TFrmQueryCond::InputValid()
{
    // The first date that is not valid is reported and takes the focus, and the dialog stays open.
    for (DateBox *box : {DateFrom, DateTo}) {
        if (!box->date().isValid()) {
            prompt().info(u"请输入正确的日期，如2024-03-05。"_s);
            box->setFocus();
            return false;
        }
    }
    return true;
}

void TFrmQueryCond::BuildCondition()
{
    // Starting from the business-date preset keeps fields this dialog has no box for at their
    // preset values.
    Input = QueryInput::forBusinessDate(state().BusinessDate);
    Input.from = DateFrom->date();
    Input.to = DateTo->date();
    // A box this kind lacks reads as empty text.
    const auto text = [](const QLineEdit *box) { return box ? box->text().trimmed() : QString(); };
    Input.reader = text(EditRcode);
    Input.item = text(EditBcode);
    Input.department = CmbDepartment ? CmbDepartment->currentText().trimmed() : QString();
    Input.operatorName = CbxOper ? CbxOper->currentText().trimmed() : QString();
    // If neither Rb2 nor Rb3 is checked, or there are no radio buttons, the preset's state stands.
    if (Rb2 && Rb2->isChecked())
        Input.state = QueryInput::LoanState::Out;
    else if (Rb3 && Rb3->isChecked())
        Input.state = QueryInput::LoanState::Returned;
    // Empty or absent boxes give 0 through toInt. The item ranking has no EditQty2, so its
    // minOverdue is 0.
    Input.minLoans = text(EditQty1).toInt();
    Input.minOverdue = text(EditQty2).toInt();
}

} // namespace tarvo::gui
