#pragma once

#include "Confirmation.h"

#include <QHash>
#include <QMap>
#include <QStringList>

namespace tarvo {
class Database;
}

namespace tarvo::stress {

// What the book circulation rows must say whatever several desks did at once and
// wherever a process was stopped. The rows are read once, when it is made; each
// broken rule comes back as a line naming the copy or reader.
class InvariantCheck
{
public:
    explicit InvariantCheck(Database &db);

    // The rows among themselves:
    // - a copy has at most one open ("未还") loan;
    // - its IsOut is "外借" exactly while it has one, and Borrowman names the borrower;
    // - its Times counts its loans and their renewals;
    // - a reader's BookQty counts their open loans, which never pass the type's CeQty;
    // - a reader's Overdue counts their late returns;
    // - a loan is renewed at most as often as the reader's type allows (RenewTime);
    // - a reader reserves a copy at most once.
    QStringList brokenRules() const;
    // The rows against the confirmations the desks reported as written: every loan
    // each desk lent, each reader's borrowing visits, renewals and returns, no more
    // and no fewer.
    QStringList unlike(const Ledger &reported) const;

    // "broken invariants: N" and the first of them, one to a line.
    static QString describe(const QStringList &broken);

private:
    struct Copy
    {
        QString isOut;
        QString borrowman;
        qint64 times = 0;
        int open = 0;
        int loans = 0;
        int renewals = 0;
        QString borrower;
    };
    struct Reader
    {
        QString name;
        QString type;
        qint64 bookQty = 0;
        qint64 visits = 0;
        qint64 overdue = 0;
        int open = 0;
        int returns = 0;
        int lateReturns = 0;
        int renewals = 0;
    };

    QMap<QString, Copy> m_copies;
    QMap<QString, Reader> m_readers;
    QHash<QString, qint64> m_limits;      // CeQty by type
    QHash<QString, qint64> m_renewLimits; // RenewTime by type
    QStringList m_overRenewed;
    QMap<QString, int> m_reservations; // "reader copy"
    QMap<QString, int> m_loans;        // Ledger::loanKey
};

} // namespace tarvo::stress
