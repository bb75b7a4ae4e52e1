#pragma once

#include "StressPrompt.h"
#include "StressSettings.h"

#include "core/app/AppState.h"
#include "core/circulation/BorrowDesk.h"

namespace tarvo::stress {

class RoleArguments;

// One circulation desk run by a process of its own: random visits of the hot
// set's readers (borrow, renew or return a few copies, then confirm), each step
// reported on a line:
//   VISIT
//   CONFIRM  <confirmation>          before F2
//   WROTE    <confirmation>          F2 wrote it; the count is the desk's message's
//   REFUSED  录入|确认  <text>       a refusal on entering a copy or at F2
//   FAILED   deadlock|busy|other  <text>   F2 failed with 存盘失败！
//   CANCELLED                        a reservation removed (预约记录, 删除记录)
//   FAULT    <text>                  something no desk may ever do
class DeskRole
{
public:
    DeskRole(Database &db, int desk, quint64 seed);

    void visit(int index);

private:
    void borrow();
    void renew();
    void giveBack();
    void cancelReservation();
    void confirm();
    void reportRefusals(const QString &stage);
    QString heldOrAnyCopy();

    Database &m_db;
    Dice m_dice;
    StressPrompt m_prompt;
    AppState m_app;
    BorrowDesk m_desk;
};

// The desk role's process: --desk N --first <visit> --visits <count> --seed S.
int runDesk(const RoleArguments &arguments);

} // namespace tarvo::stress
