#pragma once

#include "core/db/ConnectionTarget.h"

#include <QHash>
#include <QStringList>

namespace tarvo::stress {

// A process started by a stress test for one role ("--role desk --db ... --seed ...").
// It reports on standard output, one line a step, fields separated by tabs; each
// line is written at once, so a process killed mid-work leaves every step it finished.
class RoleArguments
{
public:
    explicit RoleArguments(const QStringList &arguments);

    // True when the process was started for a role rather than to run the tests.
    static bool given(const QStringList &arguments);
    static QStringList forTarget(const ConnectionTarget &target);

    QString text(const QString &name) const { return m_values.value(name); }
    qint64 number(const QString &name) const { return m_values.value(name).toLongLong(); }
    ConnectionTarget target() const;

private:
    QHash<QString, QString> m_values;
};

void writeLine(const QStringList &fields);

} // namespace tarvo::stress
