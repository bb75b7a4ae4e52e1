/*
 * The overdue list for books: the shared overdue list with the book collection, its own object
 * name and title.
 */
#include "BookExceedList.h"

using namespace Qt::StringLiterals;

namespace tarvo::gui {

TFrmBookExceedList::TFrmBookExceedList(WindowContext &context, QWidget *parent)
    : TFrmExceedListBase(context, Collection::books(), parent)
{
    setObjectName(u"FrmBookExceedList"_s);
    setWindowTitle(u"图书逾期未还"_s);
}

} // namespace tarvo::gui
