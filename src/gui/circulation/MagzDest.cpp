/*
 * Magazine variant of the destination window: the shared base gets the magazine collection and the
 * form name FrmMagzDest.
 */
#include "MagzDest.h"

using namespace Qt::StringLiterals;

namespace tarvo::gui {

TFrmMagzDest::TFrmMagzDest(WindowContext &context, QWidget *parent)
    : TFrmDestBase(context, Collection::magazines(), u"FrmMagzDest"_s, parent)
{
}

} // namespace tarvo::gui
