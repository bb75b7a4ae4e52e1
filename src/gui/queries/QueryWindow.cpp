/*
 * The query window: built from a QueryDefinition, it adds controls to the top panel. Rankings get
 * a condition label, some queries a narrowing check box, queries that do not ask first a date box,
 * and overdue lists two radio buttons, a department list and notice menu actions. m_input holds
 * the current condition. Start either asks for it through TFrmQueryCond or presets it from the
 * business date, and both paths end in Run, which sets the captions and then opens the statement
 * or builds a ranking table. TakeDate copies the top panel into m_input. The notice actions read
 * m_input, so they follow the last list run, not edits not yet applied.
 */
#include "QueryWindow.h"

#include "OverdueNotices.h"
#include "QueryCond.h"

#include "gui/controls/DateBox.h"

#include "core/app/AppState.h"
#include "core/app/Prompt.h"
#include "core/db/DbError.h"
#include "core/queries/RankingTable.h"
#include "core/readers/Readers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace tarvo::gui {

namespace {

using Kind = QueryDefinition::Kind;

} // namespace

TFrmQuery::TFrmQuery(WindowContext &context, const QueryDefinition &definition, QWidget *parent)
    : TMDIBaseQuery(context, parent)
    , m_definition(definition)
{
    // The form name without its T names the window's column layout.
    setObjectName(definition.formName.mid(1));
    setWindowTitle(definition.caption);
    HelpTopic = u"040301.html"_s;
    auto *top = static_cast<QHBoxLayout *>(Panel1->layout());
    if (definition.isRanking()) {
        LbCaption1 = new QLabel(u"条件:"_s, Panel1);
        LbCaption1->setObjectName(u"LbCaption1"_s);
        // The spacing goes in at the same index after the label, which pushes the label one place
        // right: whatever is first, then 24 pixels, then the label.
        top->insertWidget(1, LbCaption1);
        top->insertSpacing(1, 24);
    }
    if (const QString narrowing = definition.narrowingCaption(); !narrowing.isEmpty()) {
        ChkDest = new QCheckBox(narrowing, Panel1);
        ChkDest->setObjectName(u"ChkDest"_s);
        top->addWidget(ChkDest);
        // Reruns at once with the current m_input; the date box is not re-read.
        connect(ChkDest, &QCheckBox::toggled, this, [this](bool checked) {
            m_input.narrowed = checked;
            Run();
        });
    }
    if (!definition.asksFirst()) {
        DTPDate = new DateBox(Panel1);
        DTPDate->setObjectName(u"DTPDate"_s);
        DTPDate->setFixedWidth(120);
        top->addWidget(new QLabel(u"日期:"_s, Panel1));
        top->addWidget(DTPDate);
    }
    if (definition.kind == Kind::Overdue) {
        Rbt1 = new QRadioButton(u"今日超期"_s, Panel1);
        Rbt2 = new QRadioButton(u"今日到期"_s, Panel1);
        Rbt1->setObjectName(u"Rbt1"_s);
        Rbt2->setObjectName(u"Rbt2"_s);
        Rbt1->setChecked(true);
        CmbDepartment = new QComboBox(Panel1);
        CmbDepartment->setObjectName(u"CmbDepartment"_s);
        CmbDepartment->setMinimumWidth(120);
        top->addWidget(Rbt1);
        top->addWidget(Rbt2);
        top->addWidget(new QLabel(u"部门:"_s, Panel1));
        top->addWidget(CmbDepartment);
        // A radio button or a new date lists again; a department takes effect then.
        connect(Rbt2, &QRadioButton::toggled, this, [this] {
            if (TakeDate())
                Run();
        });
        // Reruns only for a valid date that differs from the one listed. An invalid date is left
        // for BtFind to report.
        connect(DTPDate, &DateBox::editingFinished, this, [this] {
            if (DTPDate->date().isValid() && DTPDate->date() != m_input.date && TakeDate())
                Run();
        });
        // The notices of the readers listed: the day and the department shown.
        PopupMenu2->addSeparator();
        // m_input is read when the action is chosen, so the notices match the list as last run.
        const auto notices = [this](bool preview) {
            PrintOverdueNotices(this, this->context(), *m_definition.collection, m_input.date, m_input.department,
                                preview);
        };
        PopupMenu2->addAction(u"打印催还通知单"_s, this, [notices] { notices(false); })
            ->setObjectName(u"NPrintNotices"_s);
        PopupMenu2->addAction(u"预览催还通知单"_s, this, [notices] { notices(true); })
            ->setObjectName(u"NPreviewNotices"_s);
        PopupMenu2
            ->addAction(u"设计催还通知单"_s, this,
                        [this] { DesignOverdueNotices(this, this->context(), *m_definition.collection, m_input.date); })
            ->setObjectName(u"NDesignNotices"_s);
    }
}

TFrmQuery::~TFrmQuery() = default;

void TFrmQuery::InitForm()
{
    TMDIBaseQuery::InitForm();
    if (CmbDepartment) {
        try {
            CmbDepartment->addItems(QStringList{QString()} + Readers::departments(db()));
        } catch (const DbError &e) {
            prompt().error(e.message());
        }
    }
}

bool TFrmQuery::Start()
{
    // A cancelled dialog returns false, and ShowQuery then does not open the window.
    if (m_definition.asksFirst())
        return AskCondition();
    m_input = QueryInput::forBusinessDate(state().BusinessDate);
    // Shows the preset date in the date box before the first run.
    DTPDate->setDate(m_input.date);
    Run();
    return true;
}

bool TFrmQuery::AskCondition()
{
    // Before the window is shown the dialog stands over the window that opened it.
    TFrmQueryCond dialog(context(), m_definition, isVisible() ? this : parentWidget());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The check box stays as the operator left it.
    dialog.Input.narrowed = ChkDest && ChkDest->isChecked();
    m_input = dialog.Input;
    Run();
    return true;
}

void TFrmQuery::BtFindClick()
{
    TMDIBaseQuery::BtFindClick();
    // The base's handling runs first, whichever branch follows.
    if (m_definition.asksFirst()) {
        // Cancelled, the result and its condition stay as they were.
        AskCondition();
        return;
    }
    if (TakeDate())
        Run();
}

bool TFrmQuery::TakeDate()
{
    if (!DTPDate->date().isValid()) {
        prompt().info(u"请输入正确的日期，如2024-03-05。"_s);
        DTPDate->setFocus();
        return false;
    }
    // The department is only re-read here, so a change in its list waits for a rerun.
    m_input.date = DTPDate->date();
    if (CmbDepartment)
        m_input.department = CmbDepartment->currentText().trimmed();
    if (Rbt2)
        m_input.dueOnDate = Rbt2->isChecked();
    return true;
}

void TFrmQuery::Run()
{
    SetConditionCaption(m_definition.conditionCaption(m_input));
    if (LbCaption1)
        LbCaption1->setText(m_definition.thresholdCaption(m_input));
    // Plain queries open their statement directly; only rankings need a table built first.
    if (!m_definition.isRanking()) {
        OpenQuery(m_definition.statement(m_input));
        return;
    }
    // The new ranking replaces the one shown, whose table goes after it.
    std::unique_ptr<RankingTable> ranking;
    // If building fails, the error is shown and the result already shown stays.
    try {
        ranking = std::make_unique<RankingTable>(db(), m_definition.ranking(m_input));
    } catch (const DbError &e) {
        prompt().error(e.message());
        return;
    }
    OpenQuery(ranking->rows(), u"OrderId"_s);
    m_ranking = std::move(ranking);
}

void ShowQuery(WindowContext &context, const QString &formName, QWidget *parent)
{
    // An unknown form name opens nothing.
    const QueryDefinition *definition = QueryDefinition::find(formName);
    if (!definition)
        return;
    // Modal: exec returns when the window is closed.
    TFrmQuery window(context, *definition, parent);
    if (window.Start())
        window.exec();
}

} // namespace tarvo::gui
