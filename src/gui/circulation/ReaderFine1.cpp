/*
 * Magazine fine window: the same fine base the book window uses, run over the magazine collection
 * under its own form name.
 */
#include "ReaderFine1.h"

using namespace Qt::StringLiterals;

namespace tarvo::gui {

TFrmReaderFine1::TFrmReaderFine1(WindowContext &context, QWidget *parent)
    : TFrmReaderFineBase(context, Collection::magazines(), u"FrmReaderFine1"_s, parent)
{
}

} // namespace tarvo::gui
