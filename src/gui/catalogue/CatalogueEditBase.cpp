/*
 * Shared machinery of the catalogue record editors. It has builders for bound boxes: copy number,
 * ISBN, class, supplier, word drop-downs, limit, memos and circulation. It also lays out the
 * groups and sets the Tab chain. An event filter on the number, class, ISBN and memo boxes sends
 * focus and key events to CodeLeft, SortLeft, IsbnLeft and IsbnEntered. CheckData turns the
 * subclass's CheckRecord refusal into focus on the box to correct, and after 保存新增, AfterSaveAdd
 * may fill the new record from the saved one through CopySaved.
 */
#include "CatalogueEditBase.h"

#include "BookMemo.h"
#include "SortSet.h"
#include "gui/controls/FieldWidgets.h"
#include "gui/framework/FindSupplier.h"

#include "core/app/Helpers.h"
#include "core/app/Prompt.h"
#include "core/catalogue/CatalogueRules.h"
#include "core/catalogue/Isbn.h"
#include "core/catalogue/WordList.h"
#include "core/db/DbError.h"
#include "core/db/Schema.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarvo::gui {

TFrmCatalogueEditBase::TFrmCatalogueEditBase(WindowContext &context, const QString &table, const Collection *copies,
                                             QWidget *parent)
    : TFrmBaseDataEdit(context, table, parent)
    , Options(new QHBoxLayout)
    , ChkCopy(optionButton<QCheckBox>(Panel1, u"ChkCopy"_s, u"新增时是否复制上一本书信息"_s))
    , m_copies(copies)
{
    Options->addWidget(ChkCopy);
    Options->addStretch();
    // After the base has saved and begun the next record; a refused save leaves
    // the dialog as it was.
    connect(BtSaveAdd, &QPushButton::clicked, this, &TFrmCatalogueEditBase::AfterSaveAdd);
}

FormFields TFrmCatalogueEditBase::Fields()
{
    // Each call binds through Bind on the edit record's table, so every box these builders make is
    // tied to its field.
    return FormFields(AdoqEdit().table().name, [this](QWidget *box, const QString &field) { Bind(box, field); });
}

QLineEdit *TFrmCatalogueEditBase::CopyNumberBox(QWidget *parent)
{
    EditCode = Fields().text(parent, u"EditCode"_s, u"Code"_s);
    // The filter watches this box's focus: entering keeps the old number, and leaving checks the
    // new one.
    EditCode->installEventFilter(this);
    return EditCode;
}

QWidget *TFrmCatalogueEditBase::IsbnRow(QWidget *parent)
{
    EditIsbn = Fields().text(parent, u"EditIsbn"_s, u"BookIsbn"_s);
    EditIsbn->installEventFilter(this);
    LbIsbnWarning = new QLabel(parent);
    LbIsbnWarning->setObjectName(u"LbIsbnWarning"_s);
    LbIsbnWarning->setStyleSheet(u"color: #c00000"_s);
    // The check runs on every keystroke and only sets or clears the label's text.
    connect(EditIsbn, &QLineEdit::textChanged, this, [this](const QString &isbn) {
        LbIsbnWarning->setText(Isbn::looksMistyped(isbn) ? u"校验位有误"_s : QString());
    });
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(EditIsbn, 1);
    layout->addWidget(LbIsbnWarning);
    return row;
}

QWidget *TFrmCatalogueEditBase::ClassRow(QWidget *parent)
{
    EditSort = Fields().text(parent, u"EditSort"_s, u"SortCode"_s);
    EditSort->installEventFilter(this);
    return withLookup(EditSort, lookupButton(parent, u"BtSort"_s), [this] { ChooseSort(); });
}

QWidget *TFrmCatalogueEditBase::SupplierRow(QWidget *parent)
{
    EditSupplier = Fields().text(parent, u"EditSupplier"_s, u"Supplier"_s);
    return withLookup(EditSupplier, lookupButton(parent, u"BtSupplier"_s), [this] { ChooseSupplier(); });
}

void TFrmCatalogueEditBase::AddWordDropDowns(PairGrid &grid, QWidget *parent)
{
    const FormFields fields = Fields();
    CmbPosi = grid.add(u"架位:"_s, fields.dropDown(parent, u"CmbPosi"_s, u"BookPosi"_s));
    CmbLang = grid.add(u"语言:"_s, fields.dropDown(parent, u"CmbLang"_s, u"language"_s));
    CmbPrint = grid.add(u"印刷:"_s, fields.dropDown(parent, u"CmbPrint"_s, u"Print"_s));
    CmbSize = grid.add(u"尺寸:"_s, fields.dropDown(parent, u"CmbSize"_s, u"Size"_s));
    CmbGrade = grid.add(u"等级:"_s, fields.dropDown(parent, u"CmbGrade"_s, u"Grade"_s));
    CmbAttach = grid.add(u"附件:"_s, fields.dropDown(parent, u"CmbAttach"_s, u"Attach"_s));
}

QComboBox *TFrmCatalogueEditBase::LimitBox(QWidget *parent)
{
    CmbLimit = Fields().dropDown(parent, u"CmbLimit"_s, u"IsLimit"_s);
    CmbLimit->addItems({QString(), u"限制"_s});
    return CmbLimit;
}

QPlainTextEdit *TFrmCatalogueEditBase::MemoBox(QWidget *parent, const QString &name, const QString &field,
                                               const QString &caption)
{
    // The lambda captures the memo's index, not its pointer, and the memo is appended right after,
    // so the index is its place in m_memos. For example, the first memo gets 0.
    auto *memo = Fields().memo(parent, name, field, [this, caption, index = m_memos.size()] {
        enlargeMemo(m_memos.at(index), caption, this);
    });
    memo->installEventFilter(this);
    m_memos.append(memo);
    return memo;
}

QGroupBox *TFrmCatalogueEditBase::CirculationGroup(QWidget *parent)
{
    auto *group = new QGroupBox(u"借阅"_s, parent);
    PairGrid shown(group, 4);
    // Unlike the other builders, these boxes are not made through Fields(); ShowRest fills them by
    // hand.
    EditIsOut = shown.add(u"借阅状况:"_s, shownBox(group, u"EditIsOut"_s));
    EditBorrowDate = shown.add(u"最后借出:"_s, shownBox(group, u"EditBorrowDate"_s));
    EditTimes = shown.add(u"借阅次数:"_s, shownBox(group, u"EditTimes"_s));
    EditBorrowman = shown.add(u"借书人:"_s, shownBox(group, u"EditBorrowman"_s));
    return group;
}

void TFrmCatalogueEditBase::LayOut(const QList<QWidget *> &groups)
{
    auto *layout = new QVBoxLayout(Panel1);
    layout->setContentsMargins(6, 6, 6, 0);
    for (QWidget *group : groups)
        layout->addWidget(group);
    // Options, which holds ChkCopy, always comes last, under the groups.
    layout->addLayout(Options);
}

void TFrmCatalogueEditBase::SetTabChain(QList<QWidget *> chain)
{
    // The three buttons close the chain, so Tab from the last box goes to 保存新增, then 保存退出, then
    // 取消退出. For example, a chain of 5 boxes becomes 8 widgets and gets 7 setTabOrder calls.
    chain << BtSaveAdd << BtSaveExit << BtCancelExit;
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain.at(i - 1), chain.at(i));
}

void TFrmCatalogueEditBase::showEvent(QShowEvent *event)
{
    paint(this, QColor(204, 236, 255));
    paint(Panel1, QColor(204, 236, 255));
    // The key is set to Id and RecordId before the base's showEvent runs.
    KeyField = u"Id"_s;
    KeyValue = QString::number(RecordId);
    // An empty shelf list means the drop-downs were never filled; after a fill each box holds at
    // least its empty item, so showing the dialog again does not fill them twice.
    if (CmbPosi->count() == 0)
        FillDropDowns();
    TFrmBaseDataEdit::showEvent(event);
    // ShowRest reads AdoqEdit() only after the base's showEvent has run.
    ShowRest();
    FocusBox(FirstControl());
}

void TFrmCatalogueEditBase::ShowRest()
{
    const EditRecord &record = AdoqEdit();
    // OldCode is the number CodeLeft restores in edit mode when a new one is refused.
    OldCode = record.text(u"Code"_s);
    // Editors without CirculationGroup have no EditIsOut and stop here.
    if (!EditIsOut)
        return;
    EditIsOut->setText(record.text(u"IsOut"_s));
    const QVariant lent = record.value(u"BorrowDate"_s);
    // A date value is written through dateText; any other value is written as its plain text.
    EditBorrowDate->setText(lent.typeId() == QMetaType::QDate ? dateText(lent.toDate()) : lent.toString());
    EditTimes->setText(record.text(u"Times"_s));
    EditBorrowman->setText(record.text(u"Borrowman"_s));
}

void TFrmCatalogueEditBase::FillDropDowns()
{
    // The word tables behind the drop-downs, in the same order.
    static const QStringList wordTables{u"Bookposi"_s, u"BookLang"_s,  u"BookPrint"_s,
                                        u"BookSize"_s, u"Bookgrade"_s, u"Bookattch"_s};
    const QList<QComboBox *> boxes{CmbPosi, CmbLang, CmbPrint, CmbSize, CmbGrade, CmbAttach};
    try {
        for (int i = 0; i < boxes.size(); ++i) {
            // Adding items to an empty box selects the first, empty one; setCurrentText puts back
            // the text shown before the fill.
            const QString typed = boxes.at(i)->currentText();
            boxes.at(i)->addItems(QStringList{QString()} + WordList::words(db(), wordTables.at(i)));
            boxes.at(i)->setCurrentText(typed);
        }
    } catch (const DbError &e) {
        prompt().error(e.message());
    }
}

bool TFrmCatalogueEditBase::CheckData()
{
    try {
        switch (CheckRecord()) {
        case CatalogueRules::Refusal::None:
            return true;
        case CatalogueRules::Refusal::Missing:
            // Focus goes to the first empty box among number, title and class; a box this editor
            // lacks is null and is skipped.
            for (QLineEdit *box : {EditCode, EditName, EditSort}) {
                if (box && box->text().trimmed().isEmpty()) {
                    FocusBox(box);
                    break;
                }
            }
            return false;
        case CatalogueRules::Refusal::CodeTaken:
            FocusBox(FirstControl());
            return false;
        case CatalogueRules::Refusal::NoSuchClass:
            // An unknown class is cleared so the operator picks again.
            EditSort->clear();
            FocusBox(EditSort);
            return false;
        }
    } catch (const DbError &e) {
        prompt().error(e.message());
    }
    // A database error, or a refusal outside the cases above, refuses the save.
    return false;
}

bool TFrmCatalogueEditBase::LeaveFocusedBox()
{
    // Leaving the class box must pass SortLeft; leaving any other box is always allowed.
    return focusWidget() != EditSort || SortLeft();
}

bool TFrmCatalogueEditBase::SaveData()
{
    if (!TFrmBaseDataEdit::SaveData())
        return false;
    // SavedId keeps the saved row's Id so AfterSaveAdd can copy from it.
    SavedId = AdoqEdit().value(u"Id"_s).toString();
    return true;
}

void TFrmCatalogueEditBase::AfterSaveAdd()
{
    // This goes on only when the base has begun a fresh, untouched record; a refused save leaves
    // another mode or modified data, and then nothing here runs.
    if (AdoqEdit().mode() != EditRecord::Mode::Add || AdoqEdit().isModified())
        return;
    if (ChkCopy->isChecked()) {
        try {
            // With ChkCopy checked, the subclass's CopySaved fills the new record from the one
            // just saved.
            ChangeRecord([this](EditRecord &record) { CopySaved(SavedId.toLongLong(), record); });
        } catch (const DbError &e) {
            prompt().error(e.message());
        }
    }
    ShowRest();
    FocusBox(FirstControl());
}

void TFrmCatalogueEditBase::CodeLeft()
{
    // The copy's own stored number is no clash.
    if (CatalogueRules::checkCode(db(), prompt(), *m_copies, EditCode->text(), CatalogueRules::storedCode(AdoqEdit())))
        return;
    EditCode->setText(EditMode == 2 ? OldCode : QString());
}

bool TFrmCatalogueEditBase::SortLeft()
{
    // A refused class clears both the box and the record's field, so no stale code is saved.
    if (!CheckClass()) {
        EditSort->clear();
        AdoqEdit().setValue(u"SortCode"_s, QVariant());
        // A new copy's number within the class it no longer has.
        if (EditMode == 1) {
            for (QLineEdit *box : {EditSortNum, EditScode})
                box->clear();
        }
        return false;
    }
    // Only a new copy with a class is numbered, through the subclass's NumberCopy; editing never
    // renumbers.
    if (EditMode == 1 && !EditSort->text().trimmed().isEmpty())
        ChangeRecord([this](EditRecord &record) { NumberCopy(record); });
    return true;
}

void TFrmCatalogueEditBase::ChooseSort()
{
    TFrmSortSet picker(context(), this);
    picker.exec();
    TakeLookupResult(EditSort, u"SortCode"_s, picker.ChosenCode);
}

void TFrmCatalogueEditBase::ChooseSupplier()
{
    TFrmFindSupplier lookup(context(), this);
    lookup.exec();
    TakeLookupResult(EditSupplier, u"Supplier"_s, lookup.ResultCode);
}

bool TFrmCatalogueEditBase::eventFilter(QObject *watched, QEvent *event)
{
    try {
        switch (event->type()) {
        case QEvent::FocusIn:
            // OldCode is kept trimmed on entry; it is the value CodeLeft goes back to.
            if (watched == EditCode)
                OldCode = EditCode->text().trimmed();
            break;
        case QEvent::FocusOut:
            // The checks run only for a focus loss that OperatorLeftBox accepts.
            if (!OperatorLeftBox(event))
                break;
            if (watched == EditCode)
                CodeLeft();
            else if (watched == EditSort)
                SortLeft();
            else if (watched == EditIsbn)
                IsbnLeft();
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
            // Enter in a memo adds no new line; it moves focus to 保存新增 and is eaten.
            if (enter && m_memos.contains(qobject_cast<QPlainTextEdit *>(watched))) {
                BtSaveAdd->setFocus(Qt::TabFocusReason); // shown as focused, as a key put it there
                return true;
            }
            // A new copy is numbered in its class: the title comes next.
            if (enter && watched == EditSort && EditMode == 1) {
                // Enter in a new copy's class box checks and numbers it, and moves to the title
                // only if the class passed; the key is eaten either way.
                if (SortLeft())
                    FocusBox(EditName);
                return true;
            }
            // Enter in the ISBN box runs IsbnEntered and then moves to the next box.
            if (enter && watched == EditIsbn) {
                IsbnEntered();
                focusNextChild();
                return true;
            }
            break;
        }
        default:
            break;
        }
    } catch (const DbError &e) {
        // A database error from any check is shown, and the event still reaches the base filter.
        prompt().error(e.message());
    }
    return TFrmBaseDataEdit::eventFilter(watched, event);
}

} // namespace tarvo::gui
