/*
 * A dialog that clears data by one of three choices, the third limited to a period of return
 * dates. The period boxes are enabled only while that choice is checked. InitForm fills them with
 * a default range derived from the business date. On 确定, the chosen data are cleared in order.
 * First a backup is offered, then ClearData::confirm asks for consent, then ClearData::run clears
 * with a progress bar. The dialog is accepted only when the run reports success. Commands.cpp sets
 * BackupFirst to RunBackup on the main window.
 */
#include "ClearData.h"

#include "core/app/AppState.h"
#include "core/app/ClearData.h"
#include "core/app/Prompt.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "gui/controls/Colours.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarvo::gui {

namespace {

// Builds each date box the same way: year-month-day display, a calendar popup and room for the
// full date.
QDateEdit *datePicker(QWidget *parent, const QString &name)
{
    auto *picker = new QDateEdit(parent);
    picker->setObjectName(name);
    picker->setDisplayFormat(u"yyyy-MM-dd"_s);
    picker->setCalendarPopup(true);
    picker->setMinimumWidth(130);
    return picker;
}

} // namespace

TFrmClearData::TFrmClearData(WindowContext &context, QWidget *parent)
    : TFrmBaseD(context, parent)
    , RadioAll(new QRadioButton(u"清理全部数据资料(包括基础资料和借还数据)"_s, this))
    , RadioCirculation(new QRadioButton(u"清理全部业务数据(仅借还数据)"_s, this))
    , RadioReturned(new QRadioButton(u"清理指定日期段的还书数据"_s, this))
    , DateFrom(datePicker(this, u"DateFrom"_s))
    , DateTo(datePicker(this, u"DateTo"_s))
    , ProgressBar1(new QProgressBar(this))
    , BtOk(new QPushButton(u"确定"_s, this))
    , BtCancel(new QPushButton(u"取消"_s, this))
{
    setObjectName(u"FrmClearData"_s);
    setWindowTitle(u"清理数据"_s);
    paint(this, Colours::QueryPanel);
    RadioAll->setObjectName(u"RadioAll"_s);
    RadioCirculation->setObjectName(u"RadioCirculation"_s);
    RadioReturned->setObjectName(u"RadioReturned"_s);
    // The narrowest choice is checked before the toggled connections are made. The pickers start
    // enabled, which already matches it.
    RadioReturned->setChecked(true);
    ProgressBar1->setObjectName(u"ProgressBar1"_s);
    // The bar stays hidden until a run begins in BtOkClick.
    ProgressBar1->setVisible(false);
    BtOk->setObjectName(u"BtOk"_s);
    BtCancel->setObjectName(u"BtCancel"_s);
    BtOk->setAutoDefault(false);
    BtCancel->setDefault(true);

    auto *note = new QLabel(u"注意：  清理数据前请先备份数据。"_s, this);
    note->setStyleSheet(u"color: #1f3fbf; font-weight: bold;"_s);
    auto *choices = new QGroupBox(u"清理内容"_s, this);
    auto *choiceRows = new QVBoxLayout(choices);
    choiceRows->setSpacing(10);
    choiceRows->addWidget(RadioAll);
    choiceRows->addWidget(RadioCirculation);
    choiceRows->addWidget(RadioReturned);
    auto *range = new QHBoxLayout;
    range->setContentsMargins(22, 0, 0, 0);
    range->addWidget(new QLabel(u"还书日期 从："_s));
    range->addWidget(DateFrom);
    range->addSpacing(8);
    range->addWidget(new QLabel(u"到："_s));
    range->addWidget(DateTo);
    range->addStretch();
    choiceRows->addLayout(range);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtOk);
    buttons->addWidget(BtCancel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(12);
    layout->addWidget(note);
    layout->addWidget(choices);
    layout->addWidget(ProgressBar1);
    layout->addLayout(buttons);

    // The period counts for the third choice only.
    for (QDateEdit *picker : {DateFrom, DateTo})
        connect(RadioReturned, &QRadioButton::toggled, picker, &QWidget::setEnabled);
    connect(BtOk, &QPushButton::clicked, this, &TFrmClearData::BtOkClick);
    connect(BtCancel, &QPushButton::clicked, this, &TFrmClearData::reject);
}

void TFrmClearData::InitForm()
{
    TFrmBaseD::InitForm();
    // The default range comes from the business date, not the computer's clock.
    const ClearData::Range range = ClearData::defaultRange(state().BusinessDate);
    DateFrom->setDate(range.from);
    DateTo->setDate(range.to);
}

void TFrmClearData::BtOkClick()
{
    // The three radio buttons share one group box, so exactly one is checked; when neither of the
    // first two is, the choice is the period of returns.
    const ClearData::Choice choice = RadioAll->isChecked()           ? ClearData::Choice::Everything
                                     : RadioCirculation->isChecked() ? ClearData::Choice::Circulation
                                                                     : ClearData::Choice::ReturnedBetween;
    // The range is read and passed for every choice, even those that do not use it.
    const ClearData::Range range{DateFrom->date(), DateTo->date()};
    // A backup is offered only when BackupFirst was set and the database is SQLite. Cancel
    // abandons the whole clear, No goes on without a backup, and Yes is the default answer.
    if (BackupFirst && db().engine() == Engine::SQLite) {
        const Prompt::Button answer =
            prompt().question(u"清理数据之前，是否先备份数据？"_s, u"提示！"_s,
                              Prompt::Button::Yes | Prompt::Button::No | Prompt::Button::Cancel, Prompt::Button::Yes);
        if (answer == Prompt::Button::Cancel)
            return;
        if (answer == Prompt::Button::Yes)
            BackupFirst();
    }
    // Confirmation comes after the backup and may fail with a DbError. The error is shown and
    // nothing is cleared. A false answer also leaves the dialog open.
    try {
        if (!ClearData::confirm(db(), prompt(), choice, range))
            return;
    } catch (const DbError &e) {
        prompt().error(e.message());
        return;
    }
    ProgressBar1->setVisible(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The callback sets the bar and lets paint events through while excluding user input, so
    // clicks and keys are not acted on in the middle of the run.
    const bool cleared = ClearData::run(db(), prompt(), choice, range, [this](int percent) {
        ProgressBar1->setValue(percent);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    QApplication::restoreOverrideCursor();
    // On a run that did not clear, the dialog stays open for another choice.
    if (cleared)
        accept();
}

} // namespace tarvo::gui
