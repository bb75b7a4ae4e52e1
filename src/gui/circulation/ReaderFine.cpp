/*
 * Book fine window: the shared fine base over the book collection, under the form name
 * FrmReaderFine.
 */
#include "ReaderFine.h"

using namespace Qt::StringLiterals;

namespace tarvo::gui {

TFrmReaderFine::TFrmReaderFine(WindowContext &context, QWidget *parent)
    : TFrmReaderFineBase(context, Collection::books(), u"FrmReaderFine"_s, parent)
{
}

} // namespace tarvo::gui
