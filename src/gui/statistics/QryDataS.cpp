/*
 * Holdings statistics by class, counting copies and their value, for books and for magazines. The
 * state box's text goes unchanged into the statement and the on-class line. Its empty first entry
 * stands for every state and appears as 全部 in the caption.
 */
#include "QryDataS.h"

#include "core/catalogue/Collection.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace tarvo::gui {

TFrmQryDataS::TFrmQryDataS(WindowContext &context, const Collection &collection, QWidget *parent)
    : TFrmClassStatBase(context, collection, parent)
    , CmbState(new QComboBox(Panel1))
{
    setWindowTitle(u"馆藏"_s + collection.itemWord + u"分类统计"_s);
    // The two fields the chart also offers.
    SumFields = {u"BookQty"_s, u"BookSum"_s};
    CmbState->setObjectName(u"CmbState"_s);
    // The empty first entry is selected at the start, so a window opens on every state.
    CmbState->addItems({QString(), u"在馆"_s, u"外借"_s, u"报废"_s});
    Choices->addSpacing(12);
    Choices->addWidget(new QLabel(u"状态:"_s, Panel1));
    Choices->addWidget(CmbState);
}

ListQuery TFrmQryDataS::Statement(const ClassStatistics::Level &level)
{
    return ClassStatistics::holdings(collection(), level, CmbState->currentText());
}

QString TFrmQryDataS::OnClassText(const QString &key)
{
    const ClassStatistics::OnClass on =
        ClassStatistics::holdingsOnClass(db(), collection(), key, CmbState->currentText());
    // The amount is shown with two decimals; for example, 1234.5 appears as 1234.50.
    return u"本类直接归档: %1 册, 金额 %2 元"_s.arg(on.qty).arg(on.sum, 0, 'f', 2);
}

QString TFrmQryDataS::ChoiceCaption() const
{
    return u"状态: "_s + (CmbState->currentText().isEmpty() ? u"全部"_s : CmbState->currentText());
}

QList<TFrmBaseChart::Item> TFrmQryDataS::ChartItems() const
{
    return {{u"册数"_s, u"BookQty"_s}, {u"金额"_s, u"BookSum"_s}};
}

TFrmQryBookDataS::TFrmQryBookDataS(WindowContext &context, QWidget *parent)
    : TFrmQryDataS(context, Collection::books(), parent)
{
    setObjectName(u"FrmQryBookDataS"_s);
}

TFrmQryMagzDataS::TFrmQryMagzDataS(WindowContext &context, QWidget *parent)
    : TFrmQryDataS(context, Collection::magazines(), parent)
{
    setObjectName(u"FrmQryMagzDataS"_s);
}

} // namespace tarvo::gui
