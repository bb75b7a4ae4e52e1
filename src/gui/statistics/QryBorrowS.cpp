/*
 * Loan statistics by class over a date period, for books and for magazines. The two classes differ
 * only in collection and object name. The dates sit after the class box and feed the statement,
 * the on-class line and the caption. ChoicesValid refuses a run while either date is invalid.
 */
#include "QryBorrowS.h"

#include "gui/controls/DateBox.h"

#include "core/app/AppState.h"
#include "core/app/Helpers.h"
#include "core/app/Prompt.h"
#include "core/catalogue/Collection.h"

#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace tarvo::gui {

TFrmQryBorrowStat::TFrmQryBorrowStat(WindowContext &context, const Collection &collection, QWidget *parent)
    : TFrmClassStatBase(context, collection, parent)
    , DateFrom(new DateBox(Panel1))
    , DateTo(new DateBox(Panel1))
{
    setWindowTitle(collection.itemWord + u"借还分类统计"_s);
    // The same three fields the chart offers.
    SumFields = {u"BookQty"_s, u"BeQty"_s, u"NotQty"_s};
    for (DateBox *box : {DateFrom, DateTo}) {
        box->setObjectName(box == DateFrom ? u"DateFrom"_s : u"DateTo"_s);
        box->setMinimumWidth(120);
    }
    Choices->addSpacing(12);
    Choices->addWidget(new QLabel(u"借书日期：从"_s, Panel1));
    Choices->addWidget(DateFrom);
    Choices->addWidget(new QLabel(u"到"_s, Panel1));
    Choices->addWidget(DateTo);
}

void TFrmQryBorrowStat::InitForm()
{
    // Set once: afterwards the period stays as the operator chose it.
    const QDate today = state().BusinessDate;
    // For example, a business date on the 18th gives a period from the 1st of that month to the
    // 18th.
    DateFrom->setDate(QDate(today.year(), today.month(), 1));
    DateTo->setDate(today);
    // Set before the base InitForm, whose first Run reads these dates.
    TFrmClassStatBase::InitForm();
}

bool TFrmQryBorrowStat::ChoicesValid()
{
    if (DateFrom->date().isValid() && DateTo->date().isValid())
        return true;
    prompt().info(u"请输入正确的借书日期，如2024-03-05。"_s);
    (DateFrom->date().isValid() ? DateTo : DateFrom)->setFocus();
    return false;
}

ListQuery TFrmQryBorrowStat::Statement(const ClassStatistics::Level &level)
{
    return ClassStatistics::circulation(collection(), level, DateFrom->date(), DateTo->date());
}

QString TFrmQryBorrowStat::OnClassText(const QString &key)
{
    const ClassStatistics::OnClass on =
        ClassStatistics::circulationOnClass(db(), collection(), key, DateFrom->date(), DateTo->date());
    return u"本类直接归档: 借书 %1, 已还 %2, 未还 %3"_s.arg(on.qty).arg(on.returned).arg(on.notReturned);
}

QString TFrmQryBorrowStat::ChoiceCaption() const
{
    return u"借书日期: 从"_s + dateText(DateFrom->date()) + u" 到 "_s + dateText(DateTo->date());
}

QList<TFrmBaseChart::Item> TFrmQryBorrowStat::ChartItems() const
{
    return {{u"借书数"_s, u"BookQty"_s}, {u"已还数"_s, u"BeQty"_s}, {u"未还数"_s, u"NotQty"_s}};
}

TFrmQryBorrowS::TFrmQryBorrowS(WindowContext &context, QWidget *parent)
    : TFrmQryBorrowStat(context, Collection::books(), parent)
{
    setObjectName(u"FrmQryBorrowS"_s);
}

TFrmQryBorrowqS::TFrmQryBorrowqS(WindowContext &context, QWidget *parent)
    : TFrmQryBorrowStat(context, Collection::magazines(), parent)
{
    setObjectName(u"FrmQryBorrowqS"_s);
}

} // namespace tarvo::gui
