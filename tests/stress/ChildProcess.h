#pragma once

#include <QProcess>
#include <QStringList>

namespace tarvo::stress {

// This test program started again in a role (see RoleArguments), its standard
// output and errors written to files, so that a parent busy with other children
// never holds it up on a full pipe.
class ChildProcess
{
public:
    ChildProcess(const QStringList &roleArguments, const QString &outputFile);

    bool waitForFinished(int milliseconds) { return m_process.waitForFinished(milliseconds); }
    // SIGKILL, then waits for the end.
    void kill();
    bool exitedWell() const;
    // Every complete line it wrote.
    QStringList lines() const;
    // How it ended, with what it wrote on its standard error.
    QString ending() const;

private:
    QProcess m_process;
    QString m_output;
};

} // namespace tarvo::stress
