#pragma once

#include "core/circulation/BorrowDesk.h"

#include <QMap>
#include <QStringList>
#include <optional>

namespace tarvo::stress {

// One confirmation (F2) of a desk as the desk reports it: the reader, the desk
// (the operator its loans carry), the copies marked for the mode, and how many
// the desk's message says it wrote.
struct Confirmation
{
    BorrowDesk::Mode mode = BorrowDesk::Mode::Borrow;
    QString reader;
    QString desk;
    QStringList copies;
    int written = 0;

    QStringList fields() const;
    static std::optional<Confirmation> fromFields(const QStringList &fields);
    QString modeName() const;
    // As a confirmation that wrote every copy marked.
    Confirmation writtenWhole() const;
};

// The confirmations reported as written, counted as the rows keep them.
struct Ledger
{
    QMap<QString, int> loans;    // "desk reader copy": loans lent by that desk
    QMap<QString, int> visits;   // by reader: borrowing visits (ReaderInfo.Times)
    QMap<QString, int> renewals; // by reader
    QMap<QString, int> returns;  // by reader

    void add(const Confirmation &c);
    bool operator==(const Ledger &) const = default;
    static QString loanKey(const QString &desk, const QString &reader, const QString &copy);
};

} // namespace tarvo::stress
