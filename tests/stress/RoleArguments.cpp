/*
 * Parses a role process's command line into --name value pairs and builds the engine and database
 * pair that hands a connection target to a child. It also writes tab-separated report lines
 * straight to standard output.
 */
#include "RoleArguments.h"

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tarvo::stress {

RoleArguments::RoleArguments(const QStringList &arguments)
{
    // Starts at 1 to skip the program name and steps by pairs. "prog --role desk --db x" gives
    // role=desk and db=x. A trailing name without a value is dropped, and a pair not starting with
    // "--" is skipped whole.
    for (qsizetype i = 1; i + 1 < arguments.size(); i += 2) {
        if (arguments.at(i).startsWith(u"--"_s))
            m_values.insert(arguments.at(i).mid(2), arguments.at(i + 1));
    }
}

bool RoleArguments::given(const QStringList &arguments)
{
    // The role must be the first option and must have a value.
    return arguments.size() > 2 && arguments.at(1) == u"--role"_s;
}

QStringList RoleArguments::forTarget(const ConnectionTarget &target)
{
    return {u"--engine"_s, target.engine == Engine::PostgreSQL ? u"postgresql"_s : u"sqlite"_s, u"--db"_s,
            target.location};
}

ConnectionTarget RoleArguments::target() const
{
    const bool server = text(u"engine"_s) == u"postgresql"_s;
    // The third field is true only for postgresql.
    return {server ? Engine::PostgreSQL : Engine::SQLite, text(u"db"_s), server};
}

void writeLine(const QStringList &fields)
{
    QStringList clean;
    // Tabs and newlines become spaces, so one field can never split a column or a line.
    for (QString field : fields)
        clean << field.replace(u'\t', u' ').replace(u'\n', u' ');
    const QByteArray line = clean.join(u'\t').toUtf8() + '\n';
    // One write a line: a kill never leaves half a line behind a finished step.
    qsizetype done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, line.constData() + done, size_t(line.size() - done));
        // On an error or a zero-length write, the rest of the line is dropped without a report.
        if (n <= 0)
            return;
        done += n;
    }
}

} // namespace tarvo::stress
