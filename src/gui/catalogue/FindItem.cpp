/*
 * Runs the book lookup for a book collection and the magazine lookup for any other, modally, and
 * returns its ResultCode.
 */
#include "FindItem.h"

#include "FindBook.h"
#include "FindMagz.h"

#include "core/catalogue/Collection.h"

namespace tarvo::gui {

QString chooseItem(WindowContext &context, const Collection &collection, QWidget *parent)
{
    if (collection.isBooks()) {
        TFrmFindBook lookup(context, parent);
        lookup.exec();
        return lookup.ResultCode;
    }
    TFrmFindMagz lookup(context, parent);
    lookup.exec();
    return lookup.ResultCode;
}

} // namespace tarvo::gui
