/*
 * Runs the edit dialog for one record of a table. Subclasses create boxes on Panel1 and register
 * them with Bind, and the dialog moves values between those boxes and an EditRecord. Each show
 * calls StartRecord, which loads the record named by KeyField and KeyValue, or appends a new one
 * when EditMode is 1, then fills the boxes through ShowRecord. Saving first checks the focused
 * box, then every bound date and number box in bind order. It then copies the boxes into the
 * record with TakeInput and hands the record to RecordActions::SaveRecord with the CheckData and
 * BeforeSave hooks.
 */
#include "BaseDataEdit.h"

#include "gui/controls/Colours.h"
#include "gui/controls/DateBox.h"
#include "gui/controls/FieldWidgets.h"

#include "core/app/AppState.h"
#include "core/app/Helpers.h"
#include "core/app/Prompt.h"
#include "core/framework/RecordActions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QValidator>

using namespace Qt::StringLiterals;

namespace tarvo::gui {

TFrmBaseDataEdit::TFrmBaseDataEdit(WindowContext &context, const QString &table, QWidget *parent)
    : TFrmBaseD(context, parent)
    , Panel1(new QWidget(this))
    , BtSaveAdd(new QPushButton(u"保存增加(&A)"_s, this))
    , BtSaveExit(new QPushButton(u"保存退出(&S)"_s, this))
    , BtCancelExit(new QPushButton(u"取消退出(&E)"_s, this))
    , m_record(std::make_unique<EditRecord>(context.db, table))
{
    Panel1->setObjectName(u"Panel1"_s);
    BtSaveAdd->setObjectName(u"BtSaveAdd"_s);
    BtSaveExit->setObjectName(u"BtSaveExit"_s);
    BtCancelExit->setObjectName(u"BtCancelExit"_s);
    BtSaveAdd->setToolTip(u"保存操作并新增一条记录"_s);
    BtSaveExit->setToolTip(u"保存操作并退出"_s);
    BtCancelExit->setToolTip(u"取消操作并退出"_s);
    // Enter walks the fields; it must never press a button by itself.
    for (QPushButton *b : {BtSaveAdd, BtSaveExit, BtCancelExit}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtSaveAdd);
    buttons->addWidget(BtSaveExit);
    buttons->addWidget(BtCancelExit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Panel1, 1);
    layout->addLayout(buttons);

    // Save-and-add switches to add mode and starts a fresh record in the same dialog. A failed
    // save keeps the current input.
    connect(BtSaveAdd, &QPushButton::clicked, this, [this] {
        if (!SaveData())
            return;
        EditMode = 1;
        StartRecord();
    });
    connect(BtSaveExit, &QPushButton::clicked, this, [this] {
        if (SaveData())
            accept();
    });
    connect(BtCancelExit, &QPushButton::clicked, this, [this] {
        m_record->cancel();
        reject();
    });
}

void TFrmBaseDataEdit::InitForm()
{
    TFrmBaseD::InitForm();
    paint(this, Colours::EditDialog);
    paint(Panel1, Colours::EditDialog);
}

void TFrmBaseDataEdit::showEvent(QShowEvent *event)
{
    TFrmBaseD::showEvent(event);
    // Runs on every show, after the base class's one-time InitForm, so reopening the dialog
    // reloads the record.
    StartRecord();
}

void TFrmBaseDataEdit::StartRecord()
{
    // Any EditMode other than 1 edits an existing record, which must load.
    if (EditMode != 1 && !m_record->load(KeyField, KeyValue)) {
        // Deleted at another desk since the list showed it: never an add in disguise.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Queued, so this runs after the show event has returned and the dialog closes
                // only once it is shown.
                prompt().info(EditRecord::kRecordGone);
                reject();
            },
            Qt::QueuedConnection);
        return;
    }
    if (EditMode == 1)
        m_record->append(KeyField);
    ShowRecord();
    // The first bound box gets the focus. With no bindings, nothing is focused.
    if (QWidget *first = m_bindings.isEmpty() ? nullptr : m_bindings.first().first)
        FocusBox(first);
}

void TFrmBaseDataEdit::FocusBox(QWidget *box)
{
    // m_movingFocus is true only while setFocus runs. The focus-out this causes in the previous
    // box is therefore not taken by OperatorLeftBox as the operator leaving it.
    const QScopedValueRollback moving(m_movingFocus, true);
    box->setFocus();
}

bool TFrmBaseDataEdit::OperatorLeftBox(QEvent *event) const
{
    return !m_movingFocus && leftBox(this, event);
}

bool TFrmBaseDataEdit::SaveData()
{
    if (!LeaveFocusedBox())
        return false;
    for (const auto &[control, field] : std::as_const(m_bindings)) {
        // DateBox is tested before QLineEdit because a DateBox is also a QLineEdit. ShowRecord and
        // TakeInput use the same order.
        if (auto *date = qobject_cast<DateBox *>(control)) {
            if (!CheckDate(date))
                return false;
        } else if (auto *box = qobject_cast<QLineEdit *>(control); box && !CheckNumber(box)) {
            return false;
        }
    }
    // Input is copied into the record only after every check has passed.
    TakeInput();
    return RecordActions::SaveRecord(
        db(), prompt(), *m_record, [this] { return CheckData(); }, [this] { BeforeSave(); });
}

void TFrmBaseDataEdit::Bind(QWidget *control, const QString &field)
{
    m_bindings.append({control, field});
    // Date boxes are also checked as soon as editing finishes, not only on save.
    if (auto *date = qobject_cast<DateBox *>(control))
        connect(date, &QLineEdit::editingFinished, this, [this, date] { CheckDate(date); });
}

bool TFrmBaseDataEdit::CheckDate(DateBox *box)
{
    // m_refusingDate is held while the message is up. The box loses the focus to the message box
    // and emits editingFinished again, and that nested check passes instead of showing a second
    // message.
    if (box->holdsDate() || m_refusingDate)
        return true;
    const QScopedValueRollback refusing(m_refusingDate, true);
    prompt().info(u"日期不正确！请输入"_s + dateText(DateBox::kFirst) + u"至"_s + dateText(DateBox::kLast) +
                  u"之间的日期，如2024-03-05。"_s);
    FocusBox(box);
    box->selectAll();
    return false;
}

bool TFrmBaseDataEdit::CheckNumber(QLineEdit *box)
{
    // A box may hold more than its column (99999 where 32767 is the most): said here,
    // before the database would refuse the save.
    const QValidator *validator = box->validator();
    QString text = box->text().trimmed();
    int position = 0;
    // Empty text and boxes without a validator pass. With a QIntValidator of 0 to 32767, the input
    // 99999 is not Acceptable, so the operator is told the range is 0 to 32767.
    if (!validator || text.isEmpty() || validator->validate(text, position) == QValidator::Acceptable)
        return true;
    if (const auto *whole = qobject_cast<const QIntValidator *>(validator))
        prompt().info(u"请输入%1至%2之间的整数。"_s.arg(whole->bottom()).arg(whole->top()));
    else if (const auto *number = qobject_cast<const QDoubleValidator *>(validator))
        prompt().info(u"请输入不大于%1、最多%2位小数的数字。"_s.arg(number->top(), 0, 'f', 0).arg(number->decimals()));
    else
        prompt().info(u"输入的内容不正确。"_s);
    FocusBox(box);
    box->selectAll();
    return false;
}

void TFrmBaseDataEdit::TakeLookupResult(QLineEdit *box, const QString &field, const QString &result)
{
    // An empty result leaves both the box and the record as they were. A chosen result is written
    // to the record at once, not only at TakeInput.
    if (!result.isEmpty()) {
        box->setText(result);
        m_record->setValue(field, result);
    }
    box->setFocus();
}

void TFrmBaseDataEdit::ShowRecord()
{
    for (const auto &[control, field] : m_bindings) {
        const QVariant value = m_record->value(field);
        if (auto *date = qobject_cast<DateBox *>(control)) {
            // Only a new record starts with the business date; an empty date stays empty.
            const QDate d = value.typeId() == QMetaType::QDate ? value.toDate() : dateFromText(value.toString());
            const bool adding = m_record->mode() == EditRecord::Mode::Add;
            date->setDate(d.isValid() || !adding ? d : state().BusinessDate);
        } else if (auto *edit = qobject_cast<QLineEdit *>(control)) {
            edit->setText(value.toString());
        } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
            combo->setCurrentText(value.toString());
        } else if (auto *check = qobject_cast<QCheckBox *>(control)) {
            check->setChecked(value.toBool());
        } else if (auto *memo = qobject_cast<QPlainTextEdit *>(control)) {
            memo->setPlainText(value.toString());
        } else if (auto *spin = qobject_cast<QSpinBox *>(control)) {
            spin->setValue(value.toInt());
        } else if (auto *real = qobject_cast<QDoubleSpinBox *>(control)) {
            real->setValue(value.toDouble());
        }
    }
}

void TFrmBaseDataEdit::TakeInput()
{
    for (const auto &[control, field] : m_bindings) {
        // A date that is not valid is stored as a null QVariant. Line and combo texts are trimmed,
        // while memo text is kept as typed.
        if (auto *date = qobject_cast<DateBox *>(control))
            m_record->setValue(field, date->date().isValid() ? QVariant(date->date()) : QVariant());
        else if (auto *edit = qobject_cast<QLineEdit *>(control))
            m_record->setValue(field, edit->text().trimmed());
        else if (auto *combo = qobject_cast<QComboBox *>(control))
            m_record->setValue(field, combo->currentText().trimmed());
        else if (auto *check = qobject_cast<QCheckBox *>(control))
            m_record->setValue(field, check->isChecked());
        else if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
            m_record->setValue(field, memo->toPlainText());
        else if (auto *spin = qobject_cast<QSpinBox *>(control))
            m_record->setValue(field, spin->value());
        else if (auto *real = qobject_cast<QDoubleSpinBox *>(control))
            m_record->setValue(field, real->value());
    }
}

void TFrmBaseDataEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter and Return move to the next box as Tab does. Other keys go to the base class,
        // where Escape closes the dialog.
        focusNextChild();
        return;
    }
    TFrmBaseD::keyPressEvent(event);
}

} // namespace tarvo::gui
