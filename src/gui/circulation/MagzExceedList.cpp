/*
 * Overdue list for magazines: the shared overdue-list base over the magazine collection, with the
 * magazine window's own object name and title.
 */
#include "MagzExceedList.h"

using namespace Qt::StringLiterals;

namespace tarvo::gui {

TFrmMagzExceedList::TFrmMagzExceedList(WindowContext &context, QWidget *parent)
    : TFrmExceedListBase(context, Collection::magazines(), parent)
{
    setObjectName(u"FrmMagzExceedList"_s);
    setWindowTitle(u"期刊逾期未还"_s);
}

} // namespace tarvo::gui
