/*
 * Runs one circulation desk inside its own process. Each visit sets the business date from its
 * index, then picks borrow, renew or return. It enters a reader and a few copies, waits a moment
 * and confirms, printing one line per step through writeLine. From these lines the parent can tell
 * which confirmations were written. The prompt's told list gathers the desk's messages and is
 * cleared at each stage, so entry refusals, the F2 message and the next visit never mix. The seed
 * taken from the arguments drives every random choice.
 */
#include "DeskRole.h"

#include "Confirmation.h"
#include "RoleArguments.h"
#include "StressLibrary.h"

#include "core/catalogue/Collection.h"
#include "core/circulation/ReservationList.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"

#include <QRegularExpression>
#include <QThread>

using namespace Qt::StringLiterals;

namespace tarvo::stress {

namespace {

using Mode = BorrowDesk::Mode;
using Button = Prompt::Button;

// The fragment that marks an F2 failure as caused by another desk holding the database; confirm
// sorts failures by it.
const QString kBusy = u"其他借还台正在使用数据库"_s;

// The state a row of the mode takes when it is marked for the confirmation.
QString markedState(Mode mode)
{
    // Borrow, and any mode not listed, falls through to 新借, so the function always returns a
    // state.
    switch (mode) {
    case Mode::Renew:
        return u"续借"_s;
    case Mode::Return:
        return u"新还"_s;
    case Mode::Borrow:
        break;
    }
    return u"新借"_s;
}

// The count in the desk's message: "…本次借出2本！", "…本次续借1本！", "这些图书已在别处归还，本次未还书！".
std::optional<int> writtenCount(const QString &message)
{
    // The captured group is the count: "…本次续借1本！" gives 1. A message containing 本次未 without a
    // count means 0. Any other message gives nullopt, which confirm reports as a FAULT.
    static const QRegularExpression count(u"本次(?:借出|续借|还书)(\\d+)本"_s);
    if (const QRegularExpressionMatch m = count.match(message); m.hasMatch())
        return m.captured(1).toInt();
    if (message.contains(u"本次未"_s))
        return 0;
    return std::nullopt;
}

} // namespace

DeskRole::DeskRole(Database &db, int desk, quint64 seed)
    : m_db(db)
    , m_dice(seed)
    , m_desk(db, m_prompt, m_app)
{
    // Loans carry this name as their Operator, and confirm copies it into the confirmation's desk,
    // so Ledger keys match the rows.
    m_app.OperatorName = u"借还台"_s + QString::number(desk);
    m_app.sysParams.IfFine = true;
    m_app.sysParams.PerFine = 0.1;
    // A copy lent to someone else is reserved now and then.
    m_prompt.answer = [this](const QString &text, Button defaultButton) {
        // Only the reservation question is answered at random (Yes in 15 of 100); every other
        // prompt takes its default button.
        if (text.contains(u"是否预约"_s))
            return m_dice.chance(15) ? Button::Yes : Button::No;
        return defaultButton;
    };
}

void DeskRole::visit(int index)
{
    // The date comes from the visit index, so a new process started at the next index continues
    // the dates.
    m_app.BusinessDate = StressLibrary::dayOf(index);
    writeLine({u"VISIT"_s});
    m_prompt.told.clear();
    try {
        // Rolls under 45 borrow, rolls from 45 to 64 renew, and the rest return.
        const int roll = m_dice.below(100);
        if (roll < 45)
            borrow();
        else if (roll < 65)
            renew();
        else
            giveBack();
        // Entry refusals are reported here, so the told list holds only the F2 message when
        // confirm reads it.
        reportRefusals(u"录入"_s);
        // The librarian looks at the grid before F2, while other desks go on.
        QThread::usleep(unsigned(m_dice.below(3000)));
        confirm();
    } catch (const DbError &e) {
        writeLine({u"FAULT"_s, u"a desk visit failed: "_s + e.message()});
    }
    m_desk.clear();
}

void DeskRole::borrow()
{
    m_desk.setMode(Mode::Borrow);
    if (m_dice.chance(20))
        cancelReservation();
    // If the reader fails to load, nothing is entered; confirm then finds no marked rows and
    // prints nothing.
    if (!m_desk.LoadReader(m_dice.pick(StressLibrary::readers())))
        return;
    for (int i = m_dice.between(1, 3); i > 0; --i)
        m_desk.AddDetail(m_dice.pick(StressLibrary::copies()));
}

void DeskRole::renew()
{
    m_desk.setMode(Mode::Renew);
    if (!m_desk.LoadReader(m_dice.pick(StressLibrary::readers())))
        return;
    for (int i = m_dice.between(1, 2); i > 0; --i)
        m_desk.AddDetail(heldOrAnyCopy());
}

void DeskRole::giveBack()
{
    m_desk.setMode(Mode::Return);
    // Half the returns start from the reader's card, half from a book alone.
    if (m_dice.chance(50) && !m_desk.LoadReader(m_dice.pick(StressLibrary::readers())))
        return;
    for (int i = m_dice.between(1, 2); i > 0; --i)
        m_desk.AddDetail(heldOrAnyCopy());
}

// Mostly a copy the reader holds, sometimes any copy (which the desk may refuse).
QString DeskRole::heldOrAnyCopy()
{
    QStringList held;
    for (const LoanRow &row : m_desk.rows()) {
        if (row.State == u"未还"_s)
            held << row.Code;
    }
    // With no held copy the choice is always a random copy.
    if (!held.isEmpty() && m_dice.chance(80))
        return m_dice.pick(held);
    return m_dice.pick(StressLibrary::copies());
}

void DeskRole::cancelReservation()
{
    const ReservationList::Query all = ReservationList::all(Collection::books());
    ResultSet rows = m_db.query(all.select, all.params);
    if (rows.isEmpty())
        return;
    rows.first();
    // Moves from the first row past a random number of rows to choose one reservation.
    for (int skip = m_dice.below(int(rows.count())); skip > 0; --skip)
        rows.next();
    // CANCELLED is printed only when the removal reports success.
    if (ReservationList::remove(m_db, Collection::books(), rows.integer(u"Id")))
        writeLine({u"CANCELLED"_s});
}

void DeskRole::reportRefusals(const QString &stage)
{
    for (const QString &text : std::as_const(m_prompt.told))
        writeLine({u"REFUSED"_s, stage, text});
    m_prompt.told.clear();
}

void DeskRole::confirm()
{
    Confirmation c;
    c.mode = m_desk.mode();
    c.reader = m_desk.reader().Code;
    c.desk = m_app.OperatorName;
    bool reserving = false;
    // A 预约 row alone is enough to go on to F2, so a confirmation may carry no copies.
    for (const LoanRow &row : m_desk.rows()) {
        if (row.State == markedState(c.mode))
            c.copies << row.Code;
        reserving = reserving || row.State == u"预约"_s;
    }
    if (c.copies.isEmpty() && !reserving)
        return;

    // CONFIRM is printed before Confirm() runs, so a kill during the write leaves it unanswered.
    // DeskLog then returns it as unfinished.
    writeLine(QStringList{u"CONFIRM"_s} + c.fields());
    const bool saved = m_desk.Confirm();
    const QString said = m_prompt.told.join(u'\n');
    m_prompt.told.clear();
    if (!saved) {
        // Any failed save without 存盘失败！ is a refusal at F2, not a failure.
        if (!said.startsWith(u"存盘失败！"_s)) {
            writeLine({u"REFUSED"_s, u"确认"_s, said});
            return;
        }
        // Without the busy text the kind is "other"; with it, PostgreSQL gives "deadlock" and
        // other engines give "busy".
        const QString kind = !said.contains(kBusy)                 ? u"other"_s
                             : m_db.engine() == Engine::PostgreSQL ? u"deadlock"_s
                                                                   : u"busy"_s;
        writeLine({u"FAILED"_s, kind, c.modeName() + u": "_s + said});
        return;
    }
    const std::optional<int> written = writtenCount(said);
    if (!written) {
        writeLine({u"FAULT"_s, u"a confirmation said neither what it wrote nor why not: "_s + said});
        return;
    }
    c.written = *written;
    writeLine(QStringList{u"WROTE"_s} + c.fields());
    // Only a borrowing must write every marked copy. For renewals and returns a smaller count,
    // such as 0, is accepted.
    if (c.mode == Mode::Borrow && c.written != c.copies.size())
        writeLine({u"FAULT"_s, u"a borrowing of "_s + c.copies.join(u',') + u" said: "_s + said});
}

int runDesk(const RoleArguments &arguments)
{
    Database db;
    db.open(arguments.target());
    DeskRole desk(db, int(arguments.number(u"desk"_s)), quint64(arguments.number(u"seed"_s)));
    const int first = int(arguments.number(u"first"_s));
    const int visits = int(arguments.number(u"visits"_s));
    // Visits run from first to first + visits − 1 and share one DeskRole, so one Dice stream
    // covers them all.
    for (int i = first; i < first + visits; ++i)
        desk.visit(i);
    return 0;
}

} // namespace tarvo::stress
