/*
 * Reads the BookInfo, ReaderInfo, ReaderType and BorrowInfo rows once, in the constructor, into
 * tallies per copy and per reader. Every later answer comes from those tallies alone. brokenRules
 * compares stored counters and flags with what the loan rows add up to. unlike compares loan keys
 * and reader counts with a Ledger, and describe formats a list of findings. Because nothing is
 * read again, a fresh check is needed after the file changes.
 */
#include "InvariantCheck.h"

#include "core/db/Database.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace tarvo::stress {

namespace {

// The State and IsOut values the rows are compared against.
const QString kOpen = u"未还"_s;
const QString kReturned = u"已还"_s;
const QString kReserved = u"预约"_s;
const QString kOut = u"外借"_s;

QString n(qint64 value)
{
    return QString::number(value);
}

} // namespace

InvariantCheck::InvariantCheck(Database &db)
{
    for (ResultSet r = db.query(u"select Code, IsOut, Borrowman, Times from BookInfo"_s); !r.eof(); r.next()) {
        Copy &c = m_copies[r.text(u"Code")];
        c.isOut = r.text(u"IsOut");
        c.borrowman = r.text(u"Borrowman");
        c.times = r.integer(u"Times");
    }
    for (ResultSet r = db.query(u"select Code, Name, SortCode, BookQty, Times, Overdue from ReaderInfo"_s); !r.eof();
         r.next()) {
        Reader &reader = m_readers[r.text(u"Code")];
        reader.name = r.text(u"Name");
        reader.type = r.text(u"SortCode");
        reader.bookQty = r.integer(u"BookQty");
        reader.visits = r.integer(u"Times");
        reader.overdue = r.integer(u"Overdue");
    }
    // A type missing here reads as limit 0 through value(), for both CeQty and RenewTime.
    for (ResultSet r = db.query(u"select Code, CeQty, RenewTime from ReaderType"_s); !r.eof(); r.next()) {
        m_limits.insert(r.text(u"Code"), r.integer(u"CeQty"));
        m_renewLimits.insert(r.text(u"Code"), r.integer(u"RenewTime"));
    }

    ResultSet loans =
        db.query(u"select Id, Code, Rcode, State, RenewTimes, ExceedDay, Operator from BorrowInfo order by Id"_s);
    for (; !loans.eof(); loans.next()) {
        const QString copy = loans.text(u"Code");
        const QString reader = loans.text(u"Rcode");
        const QString state = loans.text(u"State");
        // Reservation rows are only counted per "reader copy"; they add nothing to loans,
        // renewals, Times or open counts.
        if (state == kReserved) {
            ++m_reservations[reader + u' ' + copy];
            continue;
        }
        // operator[] creates an empty entry when a loan names a copy or reader with no row. That
        // loan then breaks a rule: for example, Times 0 against loans 1.
        Copy &c = m_copies[copy];
        Reader &r = m_readers[reader];
        const int renewals = int(loans.integer(u"RenewTimes"));
        ++c.loans;
        c.renewals += renewals;
        r.renewals += renewals;
        // The same key as Ledger::loanKey, so unlike can compare loans desk by desk.
        ++m_loans[Ledger::loanKey(loans.text(u"Operator"), reader, copy)];
        if (const qint64 allowed = m_renewLimits.value(r.type); renewals > allowed)
            m_overRenewed << u"loan "_s + n(loans.integer(u"Id")) + u" of "_s + copy + u" to "_s + reader +
                                 u": renewed "_s + n(renewals) + u" times, type allows "_s + n(allowed);
        // A loan in any other state still counts as a loan and for its renewals, but neither as
        // open nor as a return.
        if (state == kOpen) {
            ++c.open;
            // With several open loans, borrower ends as the reader of the last one in Id order.
            c.borrower = reader;
            ++r.open;
        } else if (state == kReturned) {
            ++r.returns;
            if (loans.real(u"ExceedDay") > 0)
                ++r.lateReturns;
        }
    }
}

QStringList InvariantCheck::brokenRules() const
{
    QStringList broken;
    for (auto it = m_copies.cbegin(); it != m_copies.cend(); ++it) {
        const QString copy = u"copy "_s + it.key() + u": "_s;
        const Copy &c = it.value();
        if (c.open > 1)
            broken << copy + n(c.open) + u" open loans"_s;
        // IsOut must be 外借 exactly when an open loan exists; while none is open, any other value
        // passes.
        if ((c.isOut == kOut) != (c.open > 0))
            broken << copy + u"IsOut '"_s + c.isOut + u"' with "_s + n(c.open) + u" open loans"_s;
        if (c.open > 0 && c.borrowman != m_readers.value(c.borrower).name)
            broken << copy + u"Borrowman '"_s + c.borrowman + u"' while lent to "_s + c.borrower;
        // Example: a copy lent twice, with one of the loans renewed once, must have Times 3.
        if (c.times != c.loans + c.renewals)
            broken << copy + u"Times "_s + n(c.times) + u", loans "_s + n(c.loans) + u" + renewals "_s + n(c.renewals);
    }
    for (auto it = m_readers.cbegin(); it != m_readers.cend(); ++it) {
        const QString reader = u"reader "_s + it.key() + u": "_s;
        const Reader &r = it.value();
        if (r.bookQty != r.open)
            broken << reader + u"BookQty "_s + n(r.bookQty) + u", open loans "_s + n(r.open);
        if (const qint64 limit = m_limits.value(r.type); r.open > limit)
            broken << reader + n(r.open) + u" open loans, type limit "_s + n(limit);
        if (r.overdue != r.lateReturns)
            broken << reader + u"Overdue "_s + n(r.overdue) + u", late returns "_s + n(r.lateReturns);
    }
    // Over-renewed loans were found during construction and follow the copy and reader rules.
    broken << m_overRenewed;
    for (auto it = m_reservations.cbegin(); it != m_reservations.cend(); ++it) {
        if (it.value() > 1)
            broken << u"reservation "_s + it.key() + u": "_s + n(it.value()) + u" rows"_s;
    }
    return broken;
}

QStringList InvariantCheck::unlike(const Ledger &reported) const
{
    QStringList broken;
    // Keys from both sides are united, so a key present on one side only shows with 0 on the
    // other. They are sorted so the lines come out in a stable order.
    QSet<QString> keys(m_loans.keyBegin(), m_loans.keyEnd());
    keys.unite(QSet<QString>(reported.loans.keyBegin(), reported.loans.keyEnd()));
    QStringList sorted(keys.cbegin(), keys.cend());
    sorted.sort();
    for (const QString &key : std::as_const(sorted)) {
        const int rows = m_loans.value(key);
        const int said = reported.loans.value(key);
        if (rows != said)
            broken << u"loans "_s + key + u": "_s + n(rows) + u" rows, "_s + n(said) + u" reported"_s;
    }
    // Only readers with a ReaderInfo or loan row are compared; a reader seen only in the ledger
    // gets no visits line.
    for (auto it = m_readers.cbegin(); it != m_readers.cend(); ++it) {
        const QString reader = u"reader "_s + it.key() + u": "_s;
        const Reader &r = it.value();
        const auto compare = [&](const QString &what, qint64 rows, int said) {
            if (rows != said)
                broken << reader + what + u" "_s + n(rows) + u" in the rows, "_s + n(said) + u" reported"_s;
        };
        // Visits are compared with the stored Times column, while renewals and returns are counted
        // from loan rows.
        compare(u"borrowing visits"_s, r.visits, reported.visits.value(it.key()));
        compare(u"renewals"_s, r.renewals, reported.renewals.value(it.key()));
        compare(u"returns"_s, r.returns, reported.returns.value(it.key()));
    }
    return broken;
}

QString InvariantCheck::describe(const QStringList &broken)
{
    constexpr int kShown = 40;
    QString s = u"broken invariants: "_s + n(broken.size()) + u'\n';
    for (const QString &line : broken.mid(0, kShown))
        s += u"  "_s + line + u'\n';
    // With 45 lines, 40 are shown and then "… and 5 more".
    if (broken.size() > kShown)
        s += u"  … and "_s + n(broken.size() - kShown) + u" more\n"_s;
    return s;
}

} // namespace tarvo::stress
