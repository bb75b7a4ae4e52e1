/*
 * The book reservation window: the shared reservation list, bound to the book collection under its
 * own form name.
 */
#include "BookDest.h"

using namespace Qt::StringLiterals;

namespace tarvo::gui {

TFrmBookDest::TFrmBookDest(WindowContext &context, QWidget *parent)
    : TFrmDestBase(context, Collection::books(), u"FrmBookDest"_s, parent)
{
}

} // namespace tarvo::gui
