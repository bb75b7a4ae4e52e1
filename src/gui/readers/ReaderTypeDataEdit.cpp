/*
 * Edits one reader type. The constructor builds fields bound to ReaderType columns and sets them
 * in a grid: book loan limits in the first label/field pair of columns, magazine limits in the
 * second. In mode 2 the name (Code) is read-only and focus starts at the book loan days. In mode
 * 1, leaving the name box checks the code at once and clears it when ReaderTypes::checkCode
 * refuses it. CheckData runs the type's checks before a save, and SaveData records the saved code
 * in SavedCode.
 */
#include "ReaderTypeDataEdit.h"

#include "gui/controls/FieldWidgets.h"

#include "core/app/Prompt.h"
#include "core/db/DbError.h"
#include "core/readers/ReaderTypes.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace tarvo::gui {

TFrmReaderTypeDataEdit::TFrmReaderTypeDataEdit(WindowContext &context, QWidget *parent)
    : TFrmBaseDataEdit(context, u"ReaderType"_s, parent)
{
    setObjectName(u"FrmReaderTypeDataEdit"_s);
    setWindowTitle(u"读者类别"_s);
    // Made, and bound, in the order of the form.
    const FormFields form(u"ReaderType"_s, [this](QWidget *box, const QString &field) { Bind(box, field); });
    EditCode = form.text(Panel1, u"EditCode"_s, u"Code"_s);
    EditCeQty = form.whole(Panel1, u"EditCeQty"_s, u"CeQty"_s);
    EditLimitDay = form.whole(Panel1, u"EditLimitDay"_s, u"LimitDay"_s);
    EditRenewTime = form.whole(Panel1, u"EditRenewTime"_s, u"RenewTime"_s);
    ChkIsLimit = form.check(Panel1, u"ChkIsLimit"_s, u"IsLimit"_s, u"限制借书"_s);
    EditCeQty1 = form.whole(Panel1, u"EditCeQty1"_s, u"CeQty1"_s);
    EditLimitDay1 = form.whole(Panel1, u"EditLimitDay1"_s, u"LimitDay1"_s);
    ChkIsLimit1 = form.check(Panel1, u"ChkIsLimit1"_s, u"IsLimit1"_s, u"限制借刊"_s);

    auto *fields = new QGridLayout(Panel1);
    fields->setContentsMargins(16, 16, 16, 8);
    fields->setHorizontalSpacing(10);
    addPair(fields, 0, 0, u"类别名称:"_s, EditCode);
    addPair(fields, 1, 0, u"借书册数:"_s, EditCeQty);
    addPair(fields, 2, 0, u"借书天数:"_s, EditLimitDay);
    addPair(fields, 3, 0, u"续借次数:"_s, EditRenewTime);
    fields->addWidget(ChkIsLimit, 4, 1);
    addPair(fields, 1, 2, u"借刊册数:"_s, EditCeQty1);
    addPair(fields, 2, 2, u"借刊天数:"_s, EditLimitDay1);
    fields->addWidget(ChkIsLimit1, 4, 3);

    // This filter lets eventFilter check the name when it loses focus in mode 1.
    EditCode->installEventFilter(this);

    // After the base has saved and begun the next type.
    connect(BtSaveAdd, &QPushButton::clicked, this, &TFrmReaderTypeDataEdit::SetNameEditable);
}

void TFrmReaderTypeDataEdit::showEvent(QShowEvent *event)
{
    TFrmBaseDataEdit::showEvent(event);
    // Runs on every show, so the name's read-only state and the first focus follow the mode the
    // dialog was opened in.
    SetNameEditable();
}

void TFrmReaderTypeDataEdit::SetNameEditable()
{
    EditCode->setReadOnly(EditMode == 2);
    (EditMode == 2 ? EditLimitDay : EditCode)->setFocus();
}

bool TFrmReaderTypeDataEdit::CheckData()
{
    try {
        if (ReaderTypes::CheckData(db(), prompt(), AdoqEdit()) == ReaderTypes::Refusal::None)
            return true;
    } catch (const DbError &e) {
        prompt().error(e.message());
    }
    // A refusal and a database error both end here, with the focus put back on the name box.
    EditCode->setFocus();
    return false;
}

bool TFrmReaderTypeDataEdit::SaveData()
{
    if (!TFrmBaseDataEdit::SaveData())
        return false;
    // Read only after the base save succeeded, so SavedCode changes only for a row that was
    // actually saved.
    SavedCode = AdoqEdit().text(u"Code"_s);
    return true;
}

bool TFrmReaderTypeDataEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EditCode && event->type() == QEvent::FocusOut && EditMode == 1) {
        // Not when a message box or a menu takes the focus for a moment.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            try {
                if (!ReaderTypes::checkCode(db(), prompt(), EditCode->text()))
                    EditCode->clear();
            } catch (const DbError &e) {
                prompt().error(e.message());
            }
        }
    }
    // The event is never consumed here, so the base filter still sees every event.
    return TFrmBaseDataEdit::eventFilter(watched, event);
}

} // namespace tarvo::gui
