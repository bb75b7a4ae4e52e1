#pragma once

#include "MDIBase.h"

namespace tarvo::gui {

// 借还期刊: lending and taking back magazine copies, one reader at a time. The
// renew mode is there on F10 but takes nothing: magazines are not renewed.
class TFrmBorrowBill1 : public TMDIBase
{
    Q_OBJECT
public:
    explicit TFrmBorrowBill1(WindowContext &context, QWidget *parent = nullptr);

protected:
    QString PickItem() override;
    void ShowReservations(const ReservationList::Query &query) override;
};

} // namespace tarvo::gui
