/*
 * Shared base of the statistics-by-class windows. Run checks the subclass's choices, resolves the
 * class number in the box to its key, opens the subclass's Statement for that key and shows the
 * on-class text under the table. The key is looked up again only when the number differs from the
 * last one looked up. ChooseSort fills both number and key from the picker, so Run then needs no
 * lookup. 统计图 opens a chart dialog over the current result.
 */
#include "ClassStatBase.h"

#include "gui/catalogue/SortSet.h"
#include "gui/controls/FieldWidgets.h"
#include "gui/controls/ToolButtons.h"

#include "core/app/Prompt.h"
#include "core/db/DbError.h"
#include "core/framework/PagedResult.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace tarvo::gui {

TFrmClassStatBase::TFrmClassStatBase(WindowContext &context, const Collection &collection, QWidget *parent)
    : TMDIBaseQuery(context, parent)
    , Choices(new QHBoxLayout)
    , EditSort(new QLineEdit(Panel1))
    , BtSort(lookupButton(Panel1, u"BtSort"_s))
    , LbOnClass(new QLabel(Panel2))
    , m_collection(collection)
{
    resize(900, 560);
    EditSort->setObjectName(u"EditSort"_s);
    EditSort->setMaximumWidth(110);
    const QString hint = u"点击按钮或按+/F5键选择设定数据"_s;
    EditSort->setToolTip(hint);
    BtSort->setToolTip(hint);
    EditSort->installEventFilter(this);
    auto *top = static_cast<QHBoxLayout *>(Panel1->layout());
    top->addSpacing(16);
    top->addWidget(new QLabel(u"分类号:"_s, Panel1));
    top->addWidget(EditSort);
    top->addWidget(BtSort);
    top->addLayout(Choices);
    LbOnClass->setObjectName(u"LbOnClass"_s);
    static_cast<QHBoxLayout *>(Panel2->layout())->addWidget(LbOnClass);
    BtChart = addToolButton(ToolBar1, u"BtChart"_s, u" 统计图 "_s, u"把统计结果画成饼形、柱形或线形图"_s);
    // Moves the last action, the chart button just added, to the second place on the toolbar.
    ToolBar1->insertAction(ToolBar1->actions().at(1), ToolBar1->actions().last());
    connect(BtSort, &QToolButton::clicked, this, &TFrmClassStatBase::ChooseSort);
    connect(BtChart, &QToolButton::clicked, this, &TFrmClassStatBase::ShowChart);
    connect(EditSort, &QLineEdit::returnPressed, this, &TFrmClassStatBase::Run);
}

void TFrmClassStatBase::InitForm()
{
    TMDIBaseQuery::InitForm();
    Run();
}

void TFrmClassStatBase::BtFindClick()
{
    Run();
}

bool TFrmClassStatBase::Run()
{
    if (!ChoicesValid())
        return false;
    try {
        const QString typed = EditSort->text().trimmed();
        // Cached by number: the database is asked only when the typed number differs from the one
        // last looked up or picked.
        if (typed != m_keyCode) {
            m_key = ClassStatistics::keyOf(db(), typed);
            m_keyCode = typed;
        }
        // An empty box with an empty key means the top level. A typed number that found no key is
        // refused.
        if (!typed.isEmpty() && m_key.isEmpty()) {
            prompt().info(u"无此分类号!"_s);
            EditSort->setFocus();
            EditSort->selectAll();
            return false;
        }
        const QString level = typed.isEmpty() ? u"第一级分类"_s : typed + u" 的下级分类"_s;
        SetConditionCaption(level + u"    "_s + ChoiceCaption());
        OpenQuery(Statement({m_key}));
        // The line under the table is cleared at the top level.
        LbOnClass->setText(m_key.isEmpty() ? QString() : OnClassText(m_key));
    } catch (const DbError &e) {
        prompt().error(e.message());
        return false;
    }
    return true;
}

void TFrmClassStatBase::ChooseSort()
{
    TFrmSortSet picker(context(), this);
    picker.exec();
    if (!picker.ChosenCode.isEmpty()) {
        EditSort->setText(picker.ChosenCode);
        m_keyCode = picker.ChosenCode;
        // A key from the picker is used as it is; the key is looked up only when the picker gave
        // none.
        m_key = picker.ChosenKey.isEmpty() ? ClassStatistics::keyOf(db(), picker.ChosenCode) : picker.ChosenKey;
        Run();
    }
    EditSort->setFocus();
}

void TFrmClassStatBase::ShowChart()
{
    if (!result() || result()->count() == 0)
        return;
    // The chart keeps a reference to the rows. The dialog is modal and ends before this method
    // returns, so the rows outlive it.
    TFrmBaseChart chart(context(), windowTitle(), *result(), u"Sortcode"_s, u"SortName"_s, ChartItems(), this);
    chart.exec();
}

bool TFrmClassStatBase::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EditSort && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Plus || key == Qt::Key_F5) {
            ChooseSort();
            // Consumed, so the + is not also typed into the box.
            return true;
        }
    }
    return TMDIBaseQuery::eventFilter(watched, event);
}

} // namespace tarvo::gui
