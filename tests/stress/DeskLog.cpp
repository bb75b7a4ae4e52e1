/*
 * Reads back the tab-separated lines a desk process printed, and keeps run-wide counts in members
 * that grow across every call to read. read walks one process's lines in order. It collects the
 * confirmations answered by a WROTE line, and keeps the last CONFIRM not yet answered by WROTE, by
 * a refusal at 确认 or by a FAILED line. summary and failures only report the totals. Refusal and
 * failure texts are grouped by reason, with copy codes replaced by "#".
 */
#include "DeskLog.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace tarvo::stress {

namespace {

// "图书S03已经被借出,不能借出!" and "图书S11…" are one reason.
QString reason(const QString &stage, const QString &text)
{
    // Copy codes such as S03 or S11 become "#", so "图书S03…" and "图书S11…" fall under one key.
    static const QRegularExpression copy(u"S\\d+"_s);
    return stage + u"  "_s + QString(text).replace(copy, u"#"_s);
}

} // namespace

DeskLog::Output DeskLog::read(const QStringList &lines)
{
    Output out;
    for (const QString &line : lines) {
        const QStringList f = line.split(u'\t');
        // Splitting an empty line still yields one empty field, so first() has an element; that
        // line ends up as an unreadable-line fault.
        const QString &tag = f.first();
        if (tag == u"VISIT") {
            ++m_visits;
        } else if (tag == u"CONFIRM" || tag == u"WROTE") {
            // An unparsable confirmation becomes a fault and changes neither the counts nor the
            // pending confirmation.
            const std::optional<Confirmation> c = Confirmation::fromFields(f.mid(1));
            if (!c) {
                m_faults << u"unreadable line: "_s + line;
                continue;
            }
            if (tag == u"CONFIRM") {
                ++m_begun;
                // A later CONFIRM replaces any earlier one, so only the latest begun confirmation
                // can be unfinished.
                out.unfinished = c;
                continue;
            }
            ++m_written[c->modeName()];
            out.written << *c;
            // WROTE answers the pending CONFIRM, so a kill after this line leaves nothing
            // unfinished.
            out.unfinished.reset();
        } else if (tag == u"REFUSED" && f.size() == 3) {
            ++m_refusals[reason(f.at(1), f.at(2))];
            // Only a refusal at F2 (确认) answers a pending CONFIRM. An entry refusal (录入) is
            // printed before that visit's CONFIRM.
            if (f.at(1) == u"确认")
                out.unfinished.reset();
        } else if (tag == u"FAILED" && f.size() == 3) {
            ++m_failures[f.at(1)];
            ++m_failureTexts[reason(f.at(1), f.at(2))];
            // A failed F2 wrote nothing, so its pending confirmation is dropped rather than
            // treated as possibly written.
            out.unfinished.reset();
        } else if (tag == u"CANCELLED") {
            ++m_cancelled;
        } else if (tag == u"FAULT") {
            m_faults << f.mid(1).join(u' ');
        } else {
            m_faults << u"unreadable line: "_s + line;
        }
    }
    return out;
}

int DeskLog::failures() const
{
    int sum = 0;
    for (const int n : m_failures)
        sum += n;
    return sum;
}

QString DeskLog::summary() const
{
    int written = 0;
    QStringList byMode;
    for (auto it = m_written.cbegin(); it != m_written.cend(); ++it) {
        written += it.value();
        byMode << it.key() + u' ' + QString::number(it.value());
    }
    int refused = 0;
    for (const int n : m_refusals)
        refused += n;

    QString s;
    s += u"visits: %1 (confirmations begun %2, reservations cancelled %3)\n"_s.arg(m_visits).arg(m_begun).arg(
        m_cancelled);
    s += u"confirmations written: %1 (%2)\n"_s.arg(written).arg(byMode.join(u", "_s));
    s += u"refusals: %1\n"_s.arg(refused);
    for (auto it = m_refusals.cbegin(); it != m_refusals.cend(); ++it)
        s += u"  %1  %2\n"_s.arg(it.value(), 6).arg(it.key());
    // All three kinds are printed even when zero, because value() gives 0 for a kind never seen.
    for (const QString &kind : {u"deadlock"_s, u"busy"_s, u"other"_s})
        s += u"failed (%1): %2\n"_s.arg(kind).arg(m_failures.value(kind));
    for (auto it = m_failureTexts.cbegin(); it != m_failureTexts.cend(); ++it)
        s += u"  %1  %2\n"_s.arg(it.value(), 6).arg(it.key().left(300));
    s += u"faults: %1\n"_s.arg(m_faults.size());
    // Only the first 20 faults are listed, while the count above gives them all.
    for (const QString &fault : m_faults.mid(0, 20))
        s += u"  "_s + fault + u'\n';
    return s;
}

} // namespace tarvo::stress
