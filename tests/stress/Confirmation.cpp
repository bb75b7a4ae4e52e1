/*
 * Turns a borrow, renew or return confirmation into five text fields and back. A Ledger then
 * tallies confirmations by reader, and loans by desk, reader and copy. For example, a return by R1
 * at desk D2 of copies B1 and B2 with one written becomes return, R1, D2, B1,B2 and 1.
 */
#include "Confirmation.h"

using namespace Qt::StringLiterals;

namespace tarvo::stress {

namespace {

using Mode = BorrowDesk::Mode;

// Indexed by the integer value of BorrowDesk::Mode, so the order must match the enum: borrow,
// renew, return.
const QStringList kModeNames = {u"borrow"_s, u"renew"_s, u"return"_s};

} // namespace

QString Confirmation::modeName() const
{
    return kModeNames.at(int(mode));
}

QStringList Confirmation::fields() const
{
    return {modeName(), reader, desk, copies.join(u','), QString::number(written)};
}

std::optional<Confirmation> Confirmation::fromFields(const QStringList &fields)
{
    // Refuses any count other than five fields, an unknown mode name and, below, a written count
    // that is not an integer.
    if (fields.size() != 5 || !kModeNames.contains(fields.at(0)))
        return std::nullopt;
    Confirmation c;
    c.mode = Mode(kModeNames.indexOf(fields.at(0)));
    c.reader = fields.at(1);
    c.desk = fields.at(2);
    // Empty parts are skipped, so an empty field gives no copies rather than one empty copy.
    c.copies = fields.at(3).split(u',', Qt::SkipEmptyParts);
    bool ok = false;
    c.written = fields.at(4).toInt(&ok);
    if (!ok)
        return std::nullopt;
    return c;
}

Confirmation Confirmation::writtenWhole() const
{
    Confirmation c = *this;
    c.written = int(copies.size());
    return c;
}

QString Ledger::loanKey(const QString &desk, const QString &reader, const QString &copy)
{
    return desk + u' ' + reader + u' ' + copy;
}

void Ledger::add(const Confirmation &c)
{
    switch (c.mode) {
    case Mode::Borrow:
        // A borrowing visit is written whole or not at all, reservations only included.
        ++visits[c.reader];
        for (const QString &copy : c.copies)
            ++loans[loanKey(c.desk, c.reader, copy)];
        return;
    case Mode::Renew:
        renewals[c.reader] += c.written;
        return;
    case Mode::Return:
        returns[c.reader] += c.written;
        return;
    }
}

} // namespace tarvo::stress
