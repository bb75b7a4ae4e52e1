#pragma once

#include "MDIBase.h"

namespace tarvo::gui {

// 借还图书: lending, renewing and taking back books, one reader at a time.
class TFrmBorrowBill : public TMDIBase
{
    Q_OBJECT
public:
    explicit TFrmBorrowBill(WindowContext &context, QWidget *parent = nullptr);

protected:
    QString PickItem() override;
    void ShowReservations(const ReservationList::Query &query) override;
};

} // namespace tarvo::gui
