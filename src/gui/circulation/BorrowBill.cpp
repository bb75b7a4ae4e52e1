/*
 * The book lending desk. The shared desk is bound to the book collection, picks an item through
 * the book finder and shows reservations in the book reservation window.
 */
#include "BorrowBill.h"

#include "BookDest.h"
#include "gui/catalogue/FindBook.h"

using namespace Qt::StringLiterals;

namespace tarvo::gui {

TFrmBorrowBill::TFrmBorrowBill(WindowContext &context, QWidget *parent)
    : TMDIBase(context, Collection::books(), parent)
{
    setObjectName(u"FrmBorrowBill"_s);
    setWindowTitle(u"借还图书"_s);
}

QString TFrmBorrowBill::PickItem()
{
    TFrmFindBook lookup(context(), this);
    lookup.exec();
    // This is empty when the finder closes without a choice, and SbtBookClick then adds nothing.
    return lookup.ResultCode;
}

void TFrmBorrowBill::ShowReservations(const ReservationList::Query &query)
{
    TFrmBookDest window(context(), this);
    window.SetQuery(query);
    window.exec();
}

} // namespace tarvo::gui
