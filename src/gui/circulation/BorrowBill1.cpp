/*
 * The magazine lending desk. The shared desk is bound to the magazine collection, picks an item
 * through the magazine finder and shows reservations in the magazine reservation window.
 */
#include "BorrowBill1.h"

#include "MagzDest.h"
#include "gui/catalogue/FindMagz.h"

using namespace Qt::StringLiterals;

namespace tarvo::gui {

TFrmBorrowBill1::TFrmBorrowBill1(WindowContext &context, QWidget *parent)
    : TMDIBase(context, Collection::magazines(), parent)
{
    setObjectName(u"FrmBorrowBill1"_s);
    setWindowTitle(u"借还期刊"_s);
}

QString TFrmBorrowBill1::PickItem()
{
    TFrmFindMagz lookup(context(), this);
    lookup.exec();
    // This is empty when the finder closes without a choice, and SbtBookClick then adds nothing.
    return lookup.ResultCode;
}

void TFrmBorrowBill1::ShowReservations(const ReservationList::Query &query)
{
    TFrmMagzDest window(context(), this);
    window.SetQuery(query);
    window.exec();
}

} // namespace tarvo::gui
