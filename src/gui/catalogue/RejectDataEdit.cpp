/*
 * Edits one discard record, with boxes bound to the collection's rejects table and read-only boxes
 * showing the reader's name and the copy's description looked up from the two numbers. Showing the
 * dialog fills the read-only boxes from the loaded record, then StartDiscard clears them for a new
 * record and puts focus on the reader number. Leaving a number box, or picking through its lookup,
 * refreshes what it shows; a different copy also carries its price into the amount. Validation and
 * the write are handed to Rejects, and database errors are shown as prompts rather than passed on.
 */
#include "RejectDataEdit.h"

#include "BookMemo.h"
#include "FindItem.h"
#include "gui/controls/DateBox.h"
#include "gui/controls/FieldWidgets.h"
#include "gui/framework/FindReader.h"

#include "core/app/Prompt.h"
#include "core/catalogue/Collection.h"
#include "core/catalogue/Rejects.h"
#include "core/db/DbError.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace tarvo::gui {

TFrmRejectDataEdit::TFrmRejectDataEdit(WindowContext &context, const Collection &collection, QWidget *parent)
    : TFrmBaseDataEdit(context, collection.rejects, parent)
    , m_collection(collection)
{
    setWindowTitle(collection.itemWord + u"报废"_s);
    // FormFields calls Bind for each box it creates, tying the box to its field of the record.
    const FormFields fields(collection.rejects, [this](QWidget *box, const QString &field) { Bind(box, field); });
    PairGrid grid(Panel1, 2);
    grid.layout()->setContentsMargins(12, 12, 12, 6);
    EditRCode = fields.text(Panel1, u"EditRCode"_s, u"RCode"_s);
    grid.add(u"读者编号:"_s, withLookup(EditRCode, lookupButton(Panel1, u"BtReader"_s), [this] { ChooseReader(); }));
    EditRName = grid.add(u"读者姓名:"_s, shownBox(Panel1, u"EditRName"_s));
    EditCode = fields.text(Panel1, u"EditCode"_s, u"Code"_s);
    grid.add(collection.itemWord + u"编号:"_s,
             withLookup(EditCode, lookupButton(Panel1, u"BtItem"_s), [this] { ChooseItem(); }));
    // Each pair is a caption and a field name of the copy's row; ShowCopy reads the field by this
    // name.
    const QList<std::pair<QString, QString>> shown =
        collection.isBooks()
            ? QList<std::pair<QString, QString>>{{u"中文名称:"_s, u"Name"_s}, {u"出版社:"_s, u"Publisher"_s}}
            : QList<std::pair<QString, QString>>{{u"期刊名称:"_s, u"Name"_s},
                                                 {u"编辑部:"_s, u"Writer"_s},
                                                 {u"订购年:"_s, u"Orderyear"_s},
                                                 {u"期号:"_s, u"PeriodNo"_s}};
    for (const auto &[caption, field] : shown)
        CopyBoxes.append({grid.add(caption, shownBox(Panel1, u"EditCopy"_s + field)), field});
    EditFinesum = grid.add(u"报废金额:"_s, fields.money(Panel1, u"EditFinesum"_s, u"Finesum"_s, 2));
    grid.add(u"报废日期:"_s, fields.date(Panel1, u"EditRejectDate"_s, u"RejectDate"_s));
    MemoRemarks =
        fields.memo(Panel1, u"MemoRemarks"_s, u"Remarks"_s, [this] { enlargeMemo(MemoRemarks, u"备注"_s, this); });
    MemoRemarks->setMaximumHeight(70);
    grid.add(u"备  注:"_s, MemoRemarks, 3);
    // Only the two stretched columns take extra width when the dialog grows.
    grid.layout()->setColumnStretch(1, 1);
    grid.layout()->setColumnStretch(3, 1);
    setMinimumWidth(640);

    // The filter watches the two number boxes for focus changes and the memo for Enter.
    for (QWidget *box :
         {static_cast<QWidget *>(EditRCode), static_cast<QWidget *>(EditCode), static_cast<QWidget *>(MemoRemarks)})
        box->installEventFilter(this);
    // After the base has saved and begun the next discard.
    connect(BtSaveAdd, &QPushButton::clicked, this, &TFrmRejectDataEdit::StartDiscard);
}

void TFrmRejectDataEdit::showEvent(QShowEvent *event)
{
    // The base runs first; then the read-only boxes are filled from the record's numbers, without
    // touching its saved amount.
    TFrmBaseDataEdit::showEvent(event);
    try {
        ShowReader();
        ShowCopy(false);
    } catch (const DbError &e) {
        prompt().error(e.message());
    }
    // Outside the try, so focus is set even when a lookup failed.
    StartDiscard();
}

void TFrmRejectDataEdit::StartDiscard()
{
    // Only a new record has its read-only boxes cleared; when editing they keep the reader and
    // copy shown for the record.
    if (AdoqEdit().mode() == EditRecord::Mode::Add) {
        EditRName->clear();
        for (const auto &[box, field] : std::as_const(CopyBoxes))
            box->clear();
    }
    FocusBox(EditRCode);
}

void TFrmRejectDataEdit::ShowReader()
{
    EditRName->setText(Rejects::readerName(db(), EditRCode->text()));
}

void TFrmRejectDataEdit::ShowCopy(bool fillAmount)
{
    // When no copy matches, every description box is emptied and the amount is left as it is.
    const ResultSet copy = Rejects::copyOf(db(), m_collection, EditCode->text());
    for (const auto &[box, field] : std::as_const(CopyBoxes))
        box->setText(copy.isEmpty() ? QString() : copy.text(field));
    if (fillAmount && !copy.isEmpty()) {
        // The price is read from the first row; a null price empties the amount, otherwise it
        // shows two decimals, so 23.5 becomes 23.50.
        const QVariant price = copy.at(0, copy.fieldIndex(u"BookPrice"));
        EditFinesum->setText(price.isNull() ? QString() : QString::number(price.toDouble(), 'f', 2));
    }
}

void TFrmRejectDataEdit::ChooseReader()
{
    TFrmFindReader lookup(context(), this);
    lookup.exec();
    TakeLookupResult(EditRCode, u"RCode"_s, lookup.ResultCode);
    // Only a non-empty code refreshes the reader's name.
    if (!lookup.ResultCode.isEmpty())
        ShowReader();
}

void TFrmRejectDataEdit::ChooseItem()
{
    const QString chosen = chooseItem(context(), m_collection, this);
    TakeLookupResult(EditCode, u"Code"_s, chosen);
    // A copy picked here always carries its price, while leaving the box does so only when the
    // number changed.
    if (!chosen.isEmpty())
        ShowCopy(true);
}

bool TFrmRejectDataEdit::CheckData()
{
    try {
        // A refused record and a database error both end in false with focus on the copy number.
        if (Rejects::CheckData(db(), prompt(), m_collection, AdoqEdit()))
            return true;
    } catch (const DbError &e) {
        prompt().error(e.message());
    }
    FocusBox(EditCode);
    return false;
}

void TFrmRejectDataEdit::BeforeSave()
{
    Rejects::BeforeSave(db(), m_collection, AdoqEdit());
}

bool TFrmRejectDataEdit::SaveData()
{
    if (!TFrmBaseDataEdit::SaveData())
        return false;
    // Set only after the base save succeeds; a failed save leaves the previous value.
    SavedCode = AdoqEdit().text(u"Code"_s);
    return true;
}

bool TFrmRejectDataEdit::eventFilter(QObject *watched, QEvent *event)
{
    try {
        // The number on entry lets FocusOut tell a changed copy: entered as B001 and left as B001
        // keeps the amount, changed to B002 takes B002's price.
        if (watched == EditCode && event->type() == QEvent::FocusIn) {
            m_enteredCode = EditCode->text();
        } else if (event->type() == QEvent::FocusOut && OperatorLeftBox(event)) {
            if (watched == EditRCode)
                ShowReader();
            // Another copy's price becomes the amount; an amount changed stays otherwise.
            else if (watched == EditCode)
                ShowCopy(EditCode->text() != m_enteredCode);
        } else if (watched == MemoRemarks && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Enter in the memo moves to the save-and-add button instead of adding a new line;
            // returning true keeps the memo from seeing the key.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                BtSaveAdd->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
    } catch (const DbError &e) {
        prompt().error(e.message());
    }
    // Every event not consumed above goes on to the base filter.
    return TFrmBaseDataEdit::eventFilter(watched, event);
}

TFrmBookRejectDataEdit::TFrmBookRejectDataEdit(WindowContext &context, QWidget *parent)
    : TFrmRejectDataEdit(context, Collection::books(), parent)
{
    setObjectName(u"FrmBookRejectDataEdit"_s);
}

TFrmMagzRejectDataEdit::TFrmMagzRejectDataEdit(WindowContext &context, QWidget *parent)
    : TFrmRejectDataEdit(context, Collection::magazines(), parent)
{
    setObjectName(u"FrmMagzRejectDataEdit"_s);
}

} // namespace tarvo::gui
