#pragma once

#include "BaseChart.h"
#include "gui/framework/MDIBaseQuery.h"

#include "core/statistics/ClassStatistics.h"

class QHBoxLayout;
class QLineEdit;

namespace tarvo {
struct Collection;
}

namespace tarvo::gui {

// What the statistics by class share: one level of the classification at a time,
// the top classes while the class box is empty, else the direct subclasses of the
// class in it (picked with the button, "+" or F5, or typed); what is filed on that
// class itself is said under the table; 统计图 draws the result. The choices stay as
// the operator made them until changed.
class TFrmClassStatBase : public TMDIBaseQuery
{
    Q_OBJECT
public:
    TFrmClassStatBase(WindowContext &context, const Collection &collection, QWidget *parent = nullptr);

    // Lists the level of the class in the box; false (after saying so) when no class
    // has the number typed.
    bool Run();

protected:
    void InitForm() override;
    void BtFindClick() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The statement of a level, and what is filed on a class itself ("本类直接归档: …").
    virtual ListQuery Statement(const ClassStatistics::Level &level) = 0;
    virtual QString OnClassText(const QString &key) = 0;
    // How the level was chosen besides the class, for the caption and the printout.
    virtual QString ChoiceCaption() const = 0;
    virtual QList<TFrmBaseChart::Item> ChartItems() const = 0;
    // Checks the choices before a run; false after saying what is wrong.
    virtual bool ChoicesValid() { return true; }

    const Collection &collection() const { return m_collection; }

    QHBoxLayout *Choices; // the boxes of Panel1, after the class box
    QLineEdit *EditSort;
    QToolButton *BtSort;
    QToolButton *BtChart;
    QLabel *LbOnClass;

private:
    void ChooseSort();
    void ShowChart();

    const Collection &m_collection;
    QString m_key;     // the key of the class in the box
    QString m_keyCode; // the number the key was found for
};

} // namespace tarvo::gui
