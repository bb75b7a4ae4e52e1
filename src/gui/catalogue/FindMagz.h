#pragma once

#include "core/db/Database.h"
#include "core/framework/Lookups.h"
#include "gui/framework/FindCode.h"

namespace tarvo::gui {

// 选择期刊: magazine copies by number, title or its initials, or class, with each
// issue's year and number and the due date of an open loan.
class TFrmFindMagz : public TFrmFindCode
{
    Q_OBJECT
public:
    explicit TFrmFindMagz(WindowContext &context, QWidget *parent = nullptr)
        : TFrmFindCode(context, Lookups::magazine(context.db.engine()), parent)
    {
        setObjectName(QStringLiteral("FrmFindMagz"));
    }
};

} // namespace tarvo::gui
