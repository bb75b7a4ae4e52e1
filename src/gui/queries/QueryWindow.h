#pragma once

#include "gui/framework/MDIBaseQuery.h"

#include "core/queries/QueryDefinition.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QRadioButton;

namespace tarvo {
class RankingTable;
}

namespace tarvo::gui {

class DateBox;

// The window of every circulation query, ranking and daily report: what it reads,
// its caption, its condition and its column layout come from its definition. A
// query asked in a dialog first shows its condition line (and a ranking its
// thresholds) and, for loans and returns, a check box that narrows the rows at once;
// the overdue list has its date, 今日超期/今日到期 and department; a daily report
// its date, run by 查询.
class TFrmQuery : public TMDIBaseQuery
{
    Q_OBJECT
public:
    TFrmQuery(WindowContext &context, const QueryDefinition &definition, QWidget *parent = nullptr);
    ~TFrmQuery() override;

    // Asks the condition when the query asks first and opens the result; false when
    // the operator cancelled, and nothing is shown.
    bool Start();

    const QueryDefinition &definition() const { return m_definition; }
    const QueryInput &input() const { return m_input; }

protected:
    void InitForm() override;
    void BtFindClick() override;

    QLabel *LbCaption1 = nullptr;
    QCheckBox *ChkDest = nullptr;
    DateBox *DTPDate = nullptr;
    QRadioButton *Rbt1 = nullptr;
    QRadioButton *Rbt2 = nullptr;
    QComboBox *CmbDepartment = nullptr;

private:
    bool AskCondition();
    // Opens the result for the input as it stands.
    void Run();
    // The overdue list and the daily reports: the date picked, when it is one.
    bool TakeDate();

    const QueryDefinition &m_definition;
    QueryInput m_input;
    std::unique_ptr<RankingTable> m_ranking;
};

// Opens the query of a form name from a menu: asks, shows modally, releases.
void ShowQuery(WindowContext &context, const QString &formName, QWidget *parent);

} // namespace tarvo::gui
