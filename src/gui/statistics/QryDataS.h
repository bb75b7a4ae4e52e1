#pragma once

#include "ClassStatBase.h"

class QComboBox;

namespace tarvo::gui {

// 馆藏分类统计: the copies of a collection and their value by class, of every state
// or of one (在馆, 外借, 报废).
class TFrmQryDataS : public TFrmClassStatBase
{
    Q_OBJECT
public:
    TFrmQryDataS(WindowContext &context, const Collection &collection, QWidget *parent = nullptr);

protected:
    ListQuery Statement(const ClassStatistics::Level &level) override;
    QString OnClassText(const QString &key) override;
    QString ChoiceCaption() const override;
    QList<TFrmBaseChart::Item> ChartItems() const override;

    QComboBox *CmbState;
};

// 馆藏图书分类统计.
class TFrmQryBookDataS : public TFrmQryDataS
{
    Q_OBJECT
public:
    explicit TFrmQryBookDataS(WindowContext &context, QWidget *parent = nullptr);
};

// 馆藏期刊分类统计.
class TFrmQryMagzDataS : public TFrmQryDataS
{
    Q_OBJECT
public:
    explicit TFrmQryMagzDataS(WindowContext &context, QWidget *parent = nullptr);
};

} // namespace tarvo::gui
