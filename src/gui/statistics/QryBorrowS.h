#pragma once

#include "ClassStatBase.h"

namespace tarvo::gui {

class DateBox;

// 借还分类统计: the loans of a period by class: lent, returned, not returned. The
// period starts as the business date's month up to the business date.
class TFrmQryBorrowStat : public TFrmClassStatBase
{
    Q_OBJECT
public:
    TFrmQryBorrowStat(WindowContext &context, const Collection &collection, QWidget *parent = nullptr);

protected:
    void InitForm() override;
    ListQuery Statement(const ClassStatistics::Level &level) override;
    QString OnClassText(const QString &key) override;
    QString ChoiceCaption() const override;
    QList<TFrmBaseChart::Item> ChartItems() const override;
    bool ChoicesValid() override;

    DateBox *DateFrom;
    DateBox *DateTo;
};

// 图书借还分类统计.
class TFrmQryBorrowS : public TFrmQryBorrowStat
{
    Q_OBJECT
public:
    explicit TFrmQryBorrowS(WindowContext &context, QWidget *parent = nullptr);
};

// 期刊借还分类统计.
class TFrmQryBorrowqS : public TFrmQryBorrowStat
{
    Q_OBJECT
public:
    explicit TFrmQryBorrowqS(WindowContext &context, QWidget *parent = nullptr);
};

} // namespace tarvo::gui
