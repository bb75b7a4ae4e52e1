/*
 * Runs a circulation desk for one reader in one of three modes: borrowing, renewing or returning
 * copies of a collection whose tables and columns come from the Collection. LoadReader reads the
 * reader, the limits of the reader's type and the loans still out. Each AddDetail checks a scanned
 * copy against the database and adds or marks an in-memory LoanRow by its state string, without
 * writing. Confirm then saves the marked rows in a transaction that locks the reader row,
 * re-checks what other desks changed meanwhile and writes loans, renewals or returns, retrying on
 * conflict. m_loanCount and m_editQty must stay in step with the row states.
 */
#include "BorrowDesk.h"

#include "DueDate.h"
#include "core/app/AppState.h"
#include "core/app/Helpers.h"
#include "core/app/Prompt.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/FailureReason.h"
#include "core/db/PinyinOrder.h"
#include "core/db/Transaction.h"
#include "core/framework/SqlCondition.h"

#include <QHash>
#include <QMap>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarvo {

namespace {

// kReserved is also the state written to the database for a reservation. The new-loan, renewal and
// new-return states are desk-only marks that decide what Confirm writes.
const QString kReserved = u"预约"_s;
const QString kNewLoan = u"新借"_s;
const QString kRenewReserved = u"此书已经被他人预约,不能续借!"_s;
const QString kRenewal = u"续借"_s;
const QString kNewReturn = u"新还"_s;

// Copy and reader codes compare without regard to case, both on the desk and against query
// results.
bool sameCode(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A null value typed as QDate, used to bind an empty due date for a reservation.
QVariant nullDate()
{
    return QVariant(QMetaType::fromType<QDate>());
}

} // namespace

BorrowDesk::BorrowDesk(Database &db, Prompt &prompt, const AppState &app, const Collection &collection)
    : m_db(db)
    , m_prompt(prompt)
    , m_app(app)
    , m_collection(collection)
{}

// Switching mode drops the reader and all rows, because limits, loaded rows and layouts all depend
// on the mode.
void BorrowDesk::setMode(Mode mode)
{
    m_mode = mode;
    clear();
}

bool BorrowDesk::worksInMode() const
{
    // Renew mode works only if the collection allows renewals; Borrow and Return always work.
    return m_mode != Mode::Renew || m_collection.renews;
}

QString BorrowDesk::TableCode() const
{
    switch (m_mode) {
    case Mode::Renew:
        return m_collection.renewLayout;
    case Mode::Return:
        return m_collection.returnLayout;
    case Mode::Borrow:
        break;
    }
    return m_collection.borrowLayout;
}

void BorrowDesk::clear()
{
    resetReader();
}

bool BorrowDesk::canClose()
{
    // Asks before closing only when rows are present, whether or not any of them is unsaved.
    return m_rows.isEmpty() || ConfirmDiscard(m_prompt);
}

void BorrowDesk::resetReader()
{
    m_reader = {};
    m_typeIsLimit = false;
    m_typeCeQty = 0;
    m_typeLimitDay = 0;
    m_typeRenewTimes = 0;
    m_loanCount = 0;
    m_editQty = 0;
    m_rows.clear();
}

// No limit is shown without a reader, or in Return mode, where the type's limits are never loaded.
std::optional<int> BorrowDesk::shownCeQty() const
{
    if (!hasReader() || m_mode == Mode::Return)
        return std::nullopt;
    return m_typeCeQty;
}

bool BorrowDesk::LoadReader(const QString &code)
{
    // Resets first, so a failed load leaves the desk with no reader and no rows.
    resetReader();
    ResultSet r = m_db.query(u"select Code, Name, SortCode, Department, Photo, PhotoBmp, DepoSum, Isstop, "_s +
                                 m_collection.heldCount + u" as Held from ReaderInfo where Code = ?"_s,
                             {code.trimmed()});
    if (r.isEmpty()) {
        // Said, so that the next card scanned does not go to a desk without a reader.
        if (!code.trimmed().isEmpty())
            m_prompt.info(u"没有此读者,请重新输入!"_s);
        return false;
    }
    // A suspended reader may still bring books back.
    if (m_mode != Mode::Return && r.boolean(u"Isstop")) {
        m_prompt.info(u"此读者已经被停用!"_s);
        return false;
    }
    m_reader.Code = r.text(u"Code");
    m_reader.Name = r.text(u"Name");
    m_reader.SortCode = r.text(u"SortCode");
    m_reader.Department = r.text(u"Department");
    m_reader.Photo = r.text(u"Photo");
    m_reader.PhotoBmp = r.value(u"PhotoBmp").toByteArray();
    m_reader.BookQty = int(r.integer(u"Held"));
    m_reader.DepoSum = r.real(u"DepoSum");

    // The reader type is looked up by the reader's SortCode. RenewTime is read in every mode, but
    // the borrowing limits only outside Return. If no type is found, the limits stay 0, so
    // AddBorrow refuses every copy (0 >= 0).
    ResultSet type =
        m_db.query(u"select RenewTime, "_s + m_collection.typeCount + u" as CeQty, "_s + m_collection.typeDays +
                       u" as LimitDay, "_s + m_collection.typeLimited + u" as IsLimit from ReaderType where Code = ?"_s,
                   {m_reader.SortCode});
    if (!type.isEmpty()) {
        m_typeRenewTimes = int(type.integer(u"RenewTime"));
        if (m_mode != Mode::Return) {
            m_typeIsLimit = type.boolean(u"IsLimit");
            m_typeCeQty = int(type.integer(u"CeQty"));
            m_typeLimitDay = int(type.integer(u"LimitDay"));
        }
    }
    loadRows();
    // The loan count starts at the number of open loans shown, and AddBorrow and DeleteDetail keep
    // it in step.
    m_loanCount = int(m_rows.size());
    return true;
}

QString BorrowDesk::itemSelect(const QString &alias) const
{
    // Each desk column is prefixed with the alias and a leading comma, ready to follow another
    // select list.
    QString columns;
    for (const QString &column : m_collection.deskColumns)
        columns += u", "_s + alias + u'.' + column;
    return columns;
}

// Loans (a) with their items' columns (b).
QString BorrowDesk::loanSelect() const
{
    // A left join keeps a loan whose item row is gone, with its item columns null.
    return u"select a.Code, a.Rcode, a.State, a.BorrowDate, a.ReturnDate, a.RenewDate, a.RenewTimes, a.ExceedDay,"
           " a.ExceedFund"_s +
           itemSelect(u"b"_s) + u" from "_s + m_collection.loans + u" a left join "_s + m_collection.items +
           u" b on a.Code = b.Code"_s;
}

namespace {

LoanRow rowFrom(const ResultSet &rs, const QStringList &itemColumns)
{
    LoanRow row;
    row.Code = rs.text(u"Code");
    row.Rcode = rs.text(u"Rcode");
    row.State = rs.text(u"State");
    row.BorrowDate = rs.date(u"BorrowDate");
    row.ReturnDate = rs.date(u"ReturnDate");
    row.RenewDate = rs.date(u"RenewDate");
    row.RenewTimes = int(rs.integer(u"RenewTimes"));
    row.ExceedDay = rs.real(u"ExceedDay");
    row.ExceedFund = rs.money(u"ExceedFund");
    for (const QString &column : itemColumns)
        row.item.insert(column, rs.value(column));
    return row;
}

} // namespace

void BorrowDesk::loadRows()
{
    // In Renew mode without renewals allowed, no loans are listed.
    if (!worksInMode())
        return;
    const QString select = loanSelect() + u" where a.Rcode = ? and a.State = '未还' order by a.BorrowDate, a.Id"_s;
    for (ResultSet rs = m_db.query(select, {m_reader.Code}); !rs.eof(); rs.next())
        m_rows.append(rowFrom(rs, m_collection.deskColumns));
}

// stable_sort keeps the borrowing order from loadRows within rows of one state.
void BorrowDesk::sortRows()
{
    // "State DESC" in Chinese order: reservations and pending work above the loans held.
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [](const LoanRow &a, const LoanRow &b) { return PinyinOrder::compare(a.State, b.State) > 0; });
}

// Returns the first row whose code matches regardless of case, or -1 when none does.
int BorrowDesk::findRow(const QString &code) const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (sameCode(m_rows.at(i).Code, code))
            return i;
    }
    return -1;
}

bool BorrowDesk::refuse(const QString &message)
{
    // Always returns false, so callers can write "return refuse(...)" in one step.
    m_prompt.info(message);
    return false;
}

bool BorrowDesk::checkReaderFirst()
{
    // Only borrowing needs a reader first; renewals and returns can find the borrower from the
    // copy.
    if (m_mode == Mode::Borrow && !hasReader())
        return refuse(u"请先输入读者编号!"_s);
    return true;
}

bool BorrowDesk::AddDetail(const QString &code)
{
    const QString b = code.trimmed();
    if (!checkReaderFirst() || b.isEmpty())
        return false;
    switch (m_mode) {
    case Mode::Borrow:
        return AddBorrow(b);
    case Mode::Renew:
        return worksInMode() && AddRenew(b);
    case Mode::Return:
        return AddReturn(b);
    }
    return false;
}

bool BorrowDesk::AddBorrow(const QString &code)
{
    // The count covers held loans plus new ones, but not reservations. For example, with a limit
    // of 5 and 4 held, one copy can be added, and the next is refused because 5 >= 5.
    if (m_loanCount >= m_typeCeQty)
        return refuse(u"借书数量超出"_s + QString::number(m_typeCeQty) + u"本,不能再借!"_s);
    // A copy already on the desk is ignored silently.
    if (findRow(code) >= 0)
        return false;
    ResultSet book = m_db.query(u"select Code, IsOut, IsLimit"_s + itemSelect(u"b"_s) + u" from "_s +
                                    m_collection.items + u" b where b.Code = ?"_s,
                                {code});
    if (book.isEmpty())
        return refuse(u"无此编号图书,请重新输入!"_s);
    if (book.text(u"IsLimit") == u"限制" && m_typeIsLimit)
        return refuse(u"此读者被限制借出此书!"_s);
    if (book.text(u"IsOut") == u"报废")
        return refuse(u"此书已经报废,不能借出!"_s);

    LoanRow row;
    row.Code = book.text(u"Code");
    row.Rcode = m_reader.Code;
    row.BorrowDate = m_app.BusinessDate;
    for (const QString &column : m_collection.deskColumns)
        row.item.insert(column, book.value(column));

    // An open loan of this copy, by anyone, decides between lending it and offering a reservation.
    ResultSet loan = m_db.query(u"select ReturnDate from "_s + m_collection.loans +
                                    u" where Code = ? and State = '未还'"_s + m_db.dialect().limitClause(1),
                                {row.Code});
    if (loan.isEmpty()) {
        if (m_db.exists(u"select 1 from "_s + m_collection.loans +
                            u" where Code = ? and State = '预约' and Rcode <> ?"_s,
                        {row.Code, m_reader.Code}))
            return refuse(u"此书已经被他人预约,不能借出!"_s);
        // An earlier loan, or the reader's own reservation.
        if (m_db.exists(u"select 1 from "_s + m_collection.loans + u" where Code = ? and Rcode = ?"_s,
                        {row.Code, m_reader.Code}) &&
            m_prompt.question(u"这本书已经借过了,是否再借一次？"_s, u"提示！"_s,
                              Prompt::Button::Ok | Prompt::Button::Cancel, Prompt::Button::Ok) != Prompt::Button::Ok)
            return false;
        row.State = kNewLoan;
        // The due date counts from the business date by the reader type's loan days.
        row.ReturnDate = DueDate::dueDate(m_app.BusinessDate, m_typeLimitDay);
        m_rows.append(row);
        ++m_loanCount;
        ++m_editQty;
        sortRows();
        return true;
    }

    // Lent to another reader: the reader may queue for it, once.
    if (reservedByReader(row.Code))
        return refuse(u"此读者已经预约了此书,不能重复预约!"_s);
    // A reservation carries no due date and does not count toward the limit or toward m_editQty.
    if (m_prompt.question(u"这本书被借出了,应还日为"_s + dateText(loan.date(u"ReturnDate")) + u",是否预约？"_s,
                          u"询问"_s, Prompt::Button::Yes | Prompt::Button::No,
                          Prompt::Button::Yes) != Prompt::Button::Yes)
        return false;
    row.State = kReserved;
    m_rows.append(row);
    sortRows();
    return true;
}

std::optional<LoanRow> BorrowDesk::openLoan(const QString &code, const QString &notLentMessage)
{
    const QString select = loanSelect() + u" where a.Code = ? and a.State = '未还'"_s;
    // With a reader loaded, the copy must be on loan to that reader.
    if (hasReader()) {
        ResultSet rs = m_db.query(select + u" and a.Rcode = ?"_s, {code, m_reader.Code});
        if (rs.isEmpty()) {
            refuse(u"此读者还未借出此书,请重新输入!"_s);
            return std::nullopt;
        }
        return rowFrom(rs, m_collection.deskColumns);
    }
    ResultSet rs = m_db.query(select, {code});
    if (rs.isEmpty()) {
        refuse(notLentMessage);
        return std::nullopt;
    }
    // The borrower is found from the book alone.
    const LoanRow loan = rowFrom(rs, m_collection.deskColumns);
    // Loading the borrower resets the desk and reloads that reader's open loans. It fails for an
    // unknown reader, or for a suspended one outside Return mode.
    if (!LoadReader(loan.Rcode))
        return std::nullopt;
    return loan;
}

bool BorrowDesk::checkRenewal(const QString &code, const QString &reservedMessage)
{
    const QString why = renewalRefusal(code, reservedMessage);
    // True when there is no refusal; otherwise the reason is shown and false is returned.
    return why.isEmpty() || refuse(why);
}

QString BorrowDesk::renewalRefusal(const QString &code, const QString &reservedMessage)
{
    // Only the head of the reservation queue (earliest BorrowDate, then Id) matters. A queue
    // headed by this reader does not block the renewal.
    ResultSet first =
        m_db.query(u"select Rcode from "_s + m_collection.loans +
                       u" where Code = ? and State = '预约' order by BorrowDate, Id"_s + m_db.dialect().limitClause(1),
                   {code});
    if (!first.isEmpty() && !sameCode(first.text(u"Rcode"), m_reader.Code))
        return reservedMessage;
    ResultSet loan = m_db.query(u"select ReturnDate, RenewTimes from "_s + m_collection.loans +
                                    u" where Code = ? and State = '未还'"_s + m_db.dialect().limitClause(1),
                                {code});
    if (loan.isEmpty())
        return u"此读者还未借出此书,请重新输入!"_s;
    // A loan is renewed only before its due date.
    const QDate due = loan.date(u"ReturnDate");
    // A due date equal to the business date already counts as overdue, as does a missing one.
    if (!due.isValid() || due <= m_app.BusinessDate)
        return u"此书已经超期,不能续借!"_s;
    const int times = int(loan.integer(u"RenewTimes"));
    // For example, with RenewTime 2, a loan renewed twice is refused because 2 + 1 > 2.
    if (times + 1 > m_typeRenewTimes)
        return u"此书已经续借"_s + QString::number(times) + u"次,不能续借了!"_s;
    return {};
}

void BorrowDesk::markRenewal(LoanRow &row)
{
    row.State = kRenewal;
    row.RenewDate = m_app.BusinessDate;
    // The new due date counts from the renewal day.
    row.ReturnDate = DueDate::dueDate(m_app.BusinessDate, m_typeLimitDay);
    ++m_editQty;
    sortRows();
}

void BorrowDesk::markReturn(LoanRow &row)
{
    row.State = kNewReturn;
    // Overdue days are counted against the old due date before the return date overwrites it. The
    // fine uses the rate that the collection's member pointer picks from the system parameters.
    const int days = DueDate::overdueDays(row.ReturnDate, m_app.BusinessDate);
    row.ExceedDay = days;
    row.ExceedFund = DueDate::fine(days, m_app.sysParams.*m_collection.perFine, m_app.sysParams.IfFine);
    row.ReturnDate = m_app.BusinessDate;
    ++m_editQty;
    sortRows();
}

bool BorrowDesk::AddRenew(const QString &code)
{
    const std::optional<LoanRow> loan = openLoan(code, u"此书未被借出,请重新输入!"_s);
    if (!loan || !checkRenewal(loan->Code, kRenewReserved))
        return false;
    int i = findRow(loan->Code);
    // A row already marked for renewal is not marked twice.
    if (i >= 0 && m_rows.at(i).State == kRenewal)
        return false;
    // Only a loan absent from the list is appended, so the row marked is the one the desk shows.
    if (i < 0) {
        // Lent after the reader was loaded, at another desk.
        m_rows.append(*loan);
        i = int(m_rows.size()) - 1;
    }
    markRenewal(m_rows[i]);
    return true;
}

bool BorrowDesk::AddReturn(const QString &code)
{
    const std::optional<LoanRow> loan = openLoan(code, u"此书还未借出,请重新输入!"_s);
    if (!loan)
        return false;
    int i = findRow(loan->Code);
    // A row already marked returned is left as it is.
    if (i >= 0 && m_rows.at(i).State == kNewReturn)
        return false;
    if (i < 0) {
        m_rows.append(*loan);
        i = int(m_rows.size()) - 1;
    }
    markReturn(m_rows[i]);
    return true;
}

void BorrowDesk::DeleteDetail(int row)
{
    // Rows can be deleted only in Borrow mode. Only removing a new loan gives back its place in
    // the limit; removing a held loan or a reservation just hides it.
    if (m_mode != Mode::Borrow || row < 0 || row >= m_rows.size())
        return;
    if (m_rows.at(row).State == kNewLoan) {
        --m_editQty;
        --m_loanCount;
    }
    m_rows.removeAt(row);
}

void BorrowDesk::DeleteRow(int row)
{
    // Removes a row in any mode without touching the counters.
    if (row >= 0 && row < m_rows.size())
        m_rows.removeAt(row);
}

void BorrowDesk::DoubleClick(int row, const DueDateChooser &chooseDueDate)
{
    // Reservation rows have no due date and nothing to renew or return, so double-clicks on them
    // are ignored.
    if (row < 0 || row >= m_rows.size() || m_rows.at(row).State == kReserved)
        return;
    LoanRow &r = m_rows[row];
    switch (m_mode) {
    case Mode::Borrow:
        // Only new loans are written, so a changed date of a loan already held is dropped.
        if (chooseDueDate) {
            const std::optional<QDate> date = chooseDueDate(r.ReturnDate);
            // A cancelled chooser, or an invalid date, leaves the due date as it was.
            if (!date || !date->isValid())
                return;
            // A loan overdue from its first day is a slip of the mouse.
            if (*date < r.BorrowDate) {
                refuse(u"应还日期不能早于借书日期!"_s);
                return;
            }
            r.ReturnDate = *date;
        }
        return;
    case Mode::Renew:
        // In Renew and Return mode a double-click marks the row, under the same checks as scanning
        // its copy.
        if (worksInMode() && r.State != kRenewal && checkRenewal(r.Code, u"此书已经被预约,不能续借!"_s))
            markRenewal(r);
        return;
    case Mode::Return:
        if (r.State != kNewReturn)
            markReturn(r);
        return;
    }
}

bool BorrowDesk::CheckBill()
{
    if (!hasReader())
        return refuse(u"请输入读者编号,否则不能存盘!"_s);
    if (m_rows.isEmpty())
        return refuse(u"请输入借书明细资料,否则不能存盘!"_s);
    return true;
}

bool BorrowDesk::Confirm()
{
    // Cleared before saving, so waitingReservations reflects only a return saved by this call.
    m_returned.clear();
    if (!CheckBill())
        return false;
    bool saved = false;
    switch (m_mode) {
    case Mode::Borrow:
        saved = SaveBorrow();
        break;
    case Mode::Renew:
        saved = SaveRenew();
        break;
    case Mode::Return:
        saved = SaveReturn();
        break;
    }
    // A successful save clears the desk; a refused one keeps the rows for correction.
    if (saved)
        clear();
    return saved;
}

QString BorrowDesk::lendRefusal(const QStringList &codes)
{
    // One read for every copy; the first refusal in the order they were entered.
    const SqlCondition entered = SqlCondition().oneOf(u"a.Code"_s, codes);
    // The reader code is bound first because its placeholder, inside the reservation subquery,
    // comes before those of the where clause. %1 is used twice.
    const ResultSet items =
        m_db.query(u"select a.Code, a.IsOut,"
                   " exists (select 1 from %1 l where l.Code = a.Code and l.State = '未还'),"
                   " exists (select 1 from %1 l where l.Code = a.Code and l.State = '预约' and l.Rcode <> ?)"
                   " from %2 a"_s.arg(m_collection.loans, m_collection.items) +
                       entered.whereClause(),
                   QVariantList{m_reader.Code} + entered.params());
    QHash<QString, qsizetype> rowOf;
    for (qsizetype row = 0; row < items.count(); ++row)
        rowOf.insert(items.at(row, 0).toString().toCaseFolded(), row);
    // For each code the checks run in a fixed order: gone, written off, lent, reserved by another
    // reader.
    for (const QString &code : codes) {
        const auto found = rowOf.constFind(code.toCaseFolded());
        if (found == rowOf.cend())
            return u"图书"_s + code + u"已经不存在,不能借出!"_s;
        if (items.at(*found, 1).toString() == u"报废")
            return u"图书"_s + code + u"已经报废,不能借出!"_s;
        if (items.at(*found, 2).toBool())
            return u"图书"_s + code + u"已经被借出,不能借出!"_s;
        if (items.at(*found, 3).toBool())
            return u"图书"_s + code + u"已经被他人预约,不能借出!"_s;
    }
    return {};
}

QString BorrowDesk::loanText(const QString &what, int count) const
{
    return m_reader.Name + what + QString::number(count) + u"本！"_s;
}

QString BorrowDesk::doneText(const QString &what, int done, int elsewhere) const
{
    // Loans another desk took back meanwhile are said as such, not counted.
    if (done == 0 && elsewhere > 0)
        return u"这些图书已在别处归还，本次未"_s + what + u"！"_s;
    QString text = loanText(what + u"成功,本次"_s + what, done);
    if (elsewhere > 0)
        text += u"\n另有"_s + QString::number(elsewhere) + u"本已在别处归还，本次未"_s + what + u"。"_s;
    return text;
}

bool BorrowDesk::reservedByReader(const QString &code)
{
    return m_db.exists(u"select 1 from "_s + m_collection.loans + u" where Code = ? and Rcode = ? and State = '预约'"_s,
                       {code, m_reader.Code});
}

QString BorrowDesk::limitRefusal(int newLoans)
{
    // Counts the open loans as stored now, not those loaded. For example, 4 held plus 2 new
    // against a limit of 5 is refused.
    const qint64 held =
        m_db.scalar(u"select count(*) from "_s + m_collection.loans + u" where Rcode = ? and State = '未还'"_s,
                    {m_reader.Code})
            .toLongLong();
    if (held + newLoans <= m_typeCeQty)
        return {};
    return u"借书数量超出"_s + QString::number(m_typeCeQty) + u"本,不能再借!"_s;
}

QString BorrowDesk::confirmRefusal()
{
    // Another desk may have lent, discarded or reserved a copy since it was scanned,
    // or lent to this reader meanwhile.
    const QStringList lent = newLoanCodes();
    if (lent.isEmpty())
        return {};
    if (const QString why = lendRefusal(lent); !why.isEmpty())
        return why;
    // The limit is checked only after every copy passed, so the first copy-level reason wins.
    return limitRefusal(int(lent.size()));
}

QStringList BorrowDesk::newLoanCodes() const
{
    QStringList codes;
    // Codes come in desk order, which is the order lendRefusal reports in.
    for (const LoanRow &row : m_rows) {
        if (row.State == kNewLoan)
            codes << row.Code;
    }
    return codes;
}

QString BorrowDesk::renewConfirmRefusal()
{
    // Another desk may have renewed a loan up to the limit, or another reader
    // reserved its copy, since it was entered. A loan returned meanwhile is not a
    // refusal: it is left out and said as such.
    for (const LoanRow &row : std::as_const(m_rows)) {
        // Renewal rows whose loan is no longer open for this reader are skipped rather than
        // refused; writeRenewal then leaves them uncounted.
        if (row.State != kRenewal || !m_db.exists(u"select 1 from "_s + m_collection.loans +
                                                      u" where Code = ? and Rcode = ? and State = '未还'"_s,
                                                  {row.Code, m_reader.Code}))
            continue;
        if (const QString why = renewalRefusal(row.Code, kRenewReserved); !why.isEmpty())
            return u"图书"_s + row.Code + u"："_s + why;
    }
    return {};
}

void BorrowDesk::lockReader()
{
    // Two desks serving one reader take turns from here to their commit, so each
    // re-check counts what the other wrote.
    m_db.query(u"select Code from ReaderInfo where Code = ?"_s + m_db.dialect().forUpdate(), {m_reader.Code});
}

bool BorrowDesk::SaveBorrow()
{
    int lent = 0;
    QString refusal;
    try {
        // The lambda may run more than once, so everything it reports is re-set inside it.
        retryOnConflict([&] {
            Transaction transaction(m_db);
            // The lock comes before the re-check, so the re-check sees what a concurrent desk
            // already committed.
            lockReader();
            refusal = confirmRefusal();
            // A refusal returns before commit, so nothing of this attempt is committed.
            if (!refusal.isEmpty())
                return;
            lent = writeLoans();
            for (const LoanRow &row : std::as_const(m_rows)) {
                // A reservation is written only if the reader does not already hold one for that
                // copy.
                if (row.State == kReserved && !reservedByReader(row.Code)) {
                    m_db.exec(u"insert into "_s + m_collection.loans +
                                  u" (Code, Rcode, State, BorrowDate, ReturnDate, RenewTimes, ExceedDay, ExceedFund,"
                                  " Operator, IsPay) values (?, ?, '预约', ?, ?, 0, 0, 0, ?, ?)"_s,
                              {row.Code, m_reader.Code, row.BorrowDate, nullDate(), m_app.OperatorName, false});
                }
            }
            // One visit, however many books.
            m_db.exec(u"update ReaderInfo set %1 = coalesce(%1, 0) + ?, %2 = coalesce(%2, 0) + 1, BorrowDate = ?"
                      " where Code = ?"_s.arg(m_collection.heldCount, m_collection.visits),
                      {lent, m_app.BusinessDate, m_reader.Code});
            transaction.commit();
        });
    } catch (const DbError &e) {
        // A desk that committed the same copy meanwhile trips the unique index: say which copy.
        try {
            // The re-check runs outside any transaction to name the copy. If it fails too, the
            // generic message with the database's reason is shown.
            refusal = confirmRefusal();
        } catch (const DbError &) {
            refusal.clear();
        }
        return refuse(refusal.isEmpty() ? withReason(u"存盘失败！"_s, m_db, e) : refusal);
    }
    if (!refusal.isEmpty())
        return refuse(refusal);
    m_prompt.info(loanText(u"借书成功,本次借出"_s, lent));
    return true;
}

int BorrowDesk::writeLoans()
{
    try {
        return insertLoans();
    } catch (const DbError &e) {
        // Another desk committed a loan of a copy after the re-check read it free:
        // the re-check is run again, and names the copy.
        if (e.kind() == DbError::Kind::Duplicate)
            throw DbError(e.message(), DbError::Kind::Conflict);
        throw;
    }
}

int BorrowDesk::insertLoans()
{
    // A statement of each kind for all the copies: a desk on a server waits for each
    // round trip.
    QStringList values;
    QVariantList params;
    QMap<QDate, QStringList> lentOn;
    for (const LoanRow &row : std::as_const(m_rows)) {
        if (row.State != kNewLoan)
            continue;
        // Each new loan adds a value tuple with seven placeholders, matched by the seven params in
        // the same order. SortCode is copied from the item by subquery.
        values << u"(?, ?, '未还', ?, ?, 0, 0, 0, ?, ?, (select SortCode from "_s + m_collection.items +
                      u" where Code = ?))"_s;
        params << row.Code << m_reader.Code << row.BorrowDate << row.ReturnDate << m_app.OperatorName << false
               << row.Code;
        lentOn[row.BorrowDate] << row.Code;
    }
    // Returns 0 without writing when there are no new loans.
    if (values.isEmpty())
        return 0;
    const SqlCondition lent = SqlCondition().oneOf(u"Code"_s, newLoanCodes());
    // A reader's own reservations of the copies now lent are removed first, so they no longer
    // stand in the queue.
    m_db.exec(u"delete from "_s + m_collection.loans + u" where Rcode = ? and State = '预约' and "_s + lent.sql(),
              QVariantList{m_reader.Code} + lent.params());
    m_db.exec(u"insert into "_s + m_collection.loans +
                  u" (Code, Rcode, State, BorrowDate, ReturnDate, RenewTimes, ExceedDay, ExceedFund,"
                  " Operator, IsPay, SortCode) values "_s +
                  values.join(u", "_s),
              params);
    // Items are updated once per distinct borrow date, since each update sets a single BorrowDate.
    for (auto day = lentOn.cbegin(); day != lentOn.cend(); ++day) {
        const SqlCondition copies = SqlCondition().oneOf(u"Code"_s, day.value());
        m_db.exec(u"update "_s + m_collection.items +
                      u" set IsOut = '外借', Times = coalesce(Times, 0) + 1, Borrowman = ?, BorrowDate = ? where "_s +
                      copies.sql(),
                  QVariantList{m_reader.Name, day.key()} + copies.params());
    }
    return int(values.size());
}

bool BorrowDesk::SaveRenew()
{
    int renewed = 0;
    QString refusal;
    // Counted once before saving, so the copies returned elsewhere are the marked rows that the
    // writes did not change.
    const int renewals =
        int(std::count_if(m_rows.cbegin(), m_rows.cend(), [](const LoanRow &row) { return row.State == kRenewal; }));
    try {
        retryOnConflict([&] {
            // Reset on each attempt, since a retried lambda starts over.
            renewed = 0;
            Transaction transaction(m_db);
            lockReader();
            refusal = renewConfirmRefusal();
            if (!refusal.isEmpty())
                return;
            for (const LoanRow &row : std::as_const(m_rows)) {
                if (row.State == kRenewal && writeRenewal(row))
                    ++renewed;
            }
            transaction.commit();
        });
    } catch (const DbError &e) {
        return refuse(withReason(u"存盘失败！"_s, m_db, e));
    }
    if (!refusal.isEmpty())
        return refuse(refusal);
    m_prompt.info(doneText(u"续借"_s, renewed, renewals - renewed));
    return true;
}

bool BorrowDesk::writeRenewal(const LoanRow &row)
{
    // A loan returned meanwhile at another desk is neither renewed nor counted.
    const int changed = m_db.exec(u"update "_s + m_collection.loans +
                                      u" set RenewDate = ?, ReturnDate = ?,"
                                      " RenewTimes = coalesce(RenewTimes, 0) + 1"
                                      " where Code = ? and Rcode = ? and State = '未还'"_s,
                                  {row.RenewDate, row.ReturnDate, row.Code, m_reader.Code});
    // A loan no longer open for this reader changes no rows and is not counted.
    if (changed == 0)
        return false;
    // A renewal also adds to the item's Times counter, as a loan does.
    m_db.exec(u"update "_s + m_collection.items + u" set Times = coalesce(Times, 0) + 1 where Code = ?"_s, {row.Code});
    return true;
}

bool BorrowDesk::SaveReturn()
{
    QStringList returned;
    const int returns =
        int(std::count_if(m_rows.cbegin(), m_rows.cend(), [](const LoanRow &row) { return row.State == kNewReturn; }));
    try {
        retryOnConflict([&] {
            // Neither a lock nor a re-check is taken here; writeReturn's conditional update is
            // what keeps a second return from counting.
            returned.clear();
            Transaction transaction(m_db);
            for (const LoanRow &row : std::as_const(m_rows)) {
                if (row.State == kNewReturn && writeReturn(row))
                    returned << row.Code;
            }
            transaction.commit();
        });
    } catch (const DbError &e) {
        return refuse(withReason(u"存盘失败！"_s, m_db, e));
    }
    // Set only after a successful save, for waitingReservations to look up.
    m_returned = returned;
    m_prompt.info(doneText(u"还书"_s, int(returned.size()), returns - int(returned.size())));
    return true;
}

bool BorrowDesk::writeReturn(const LoanRow &row)
{
    // A loan another desk already took back moves no counter a second time.
    const int changed = m_db.exec(u"update "_s + m_collection.loans +
                                      u" set State = '已还', ReturnDate = ?, ExceedDay = ?, ExceedFund = ?"
                                      " where Code = ? and Rcode = ? and State = '未还'"_s,
                                  {row.ReturnDate, row.ExceedDay, row.ExceedFund, row.Code, m_reader.Code});
    if (changed == 0)
        return false;
    // A copy written off while out (lost, then found) stays written off.
    m_db.exec(u"update "_s + m_collection.items +
                  u" set IsOut = case when IsOut = '报废' then IsOut else '' end, Borrowman = '' where Code = ?"_s,
              {row.Code});
    // The reader's held count drops by one for each return, and the overdue counter rises only for
    // a late return.
    m_db.exec(u"update ReaderInfo set "_s + m_collection.heldCount + u" = coalesce("_s + m_collection.heldCount +
                  u", 0) - 1 where Code = ?"_s,
              {m_reader.Code});
    if (row.ExceedDay > 0) {
        m_db.exec(u"update ReaderInfo set "_s + m_collection.overdue + u" = coalesce("_s + m_collection.overdue +
                      u", 0) + 1 where Code = ?"_s,
                  {m_reader.Code});
    }
    return true;
}

std::optional<ReservationList::Query> BorrowDesk::waitingReservations()
{
    if (m_returned.isEmpty())
        return std::nullopt;
    ReservationList::Query waiting = ReservationList::ofItems(m_collection, m_returned);
    // The query is handed back only if at least one reservation waits on the returned copies,
    // which one row proves.
    if (m_db.query(waiting.select + m_db.dialect().limitClause(1), waiting.params).isEmpty())
        return std::nullopt;
    return waiting;
}

ReservationList::Query BorrowDesk::reservations() const
{
    // Without a reader, all reservations are listed; with one, only that reader's.
    if (!hasReader())
        return ReservationList::all(m_collection);
    return ReservationList::ofReader(m_collection, m_reader.Code);
}

} // namespace tarvo
