/*
 * Restarts this same executable with --role and the role's arguments, sending its standard output
 * and errors to two files. It then reads those files back: lines() returns what the child wrote,
 * while exitedWell() and ending() judge how it stopped.
 */
#include "ChildProcess.h"

#include <QCoreApplication>
#include <QFile>

using namespace Qt::StringLiterals;

namespace tarvo::stress {

ChildProcess::ChildProcess(const QStringList &roleArguments, const QString &outputFile)
    : m_output(outputFile)
{
    m_process.setStandardOutputFile(m_output);
    m_process.setStandardErrorFile(m_output + u".err"_s);
    m_process.start(QCoreApplication::applicationFilePath(), QStringList{u"--role"_s} + roleArguments);
    // The result is not checked; a failed start later shows in ending() as did not start.
    m_process.waitForStarted();
}

void ChildProcess::kill()
{
    m_process.kill();
    // The wait has no time limit, so kill() returns only once the process is gone and its exit
    // state can be read.
    m_process.waitForFinished(-1);
}

bool ChildProcess::exitedWell() const
{
    // NotRunning is required, so a child that is still running never counts as having exited well.
    return m_process.state() == QProcess::NotRunning && m_process.exitStatus() == QProcess::NormalExit &&
           m_process.exitCode() == 0;
}

QStringList ChildProcess::lines() const
{
    QFile file(m_output);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    // The last piece is empty after a complete line, or a line cut short.
    lines.removeLast();
    return lines;
}

QString ChildProcess::ending() const
{
    QFile errors(m_output + u".err"_s);
    const QString written =
        errors.open(QIODevice::ReadOnly) ? QString::fromUtf8(errors.readAll()).trimmed() : QString();
    QString how = m_process.exitStatus() == QProcess::CrashExit
                      ? u"crashed"_s
                      : u"exit code "_s + QString::number(m_process.exitCode());
    // A child that never started gets this wording in place of an exit status.
    if (m_process.error() == QProcess::FailedToStart)
        how = u"did not start"_s;
    return written.isEmpty() ? how : how + u": "_s + written;
}

} // namespace tarvo::stress
