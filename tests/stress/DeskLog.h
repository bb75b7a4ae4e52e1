#pragma once

#include "Confirmation.h"

#include <QList>
#include <QMap>
#include <QStringList>
#include <optional>

namespace tarvo::stress {

// What desk processes said (see DeskRole), read back from their output, and the
// counts of the run: visits, confirmations written, refusals by reason, failures
// and faults.
class DeskLog
{
public:
    // One desk process's lines, in order.
    struct Output
    {
        QList<Confirmation> written;
        // A confirmation begun and never answered: the process was killed during it.
        std::optional<Confirmation> unfinished;
    };

    Output read(const QStringList &lines);

    int visits() const { return m_visits; }
    int failures() const;
    const QStringList &faults() const { return m_faults; }
    void addFault(const QString &fault) { m_faults << fault; }
    // The counts, one to a line.
    QString summary() const;

private:
    int m_visits = 0;
    int m_begun = 0;
    int m_cancelled = 0;
    QMap<QString, int> m_written;      // by mode
    QMap<QString, int> m_refusals;     // by stage and text, copy numbers left out
    QMap<QString, int> m_failures;     // by kind
    QMap<QString, int> m_failureTexts; // by kind and text
    QStringList m_faults;
};

} // namespace tarvo::stress
