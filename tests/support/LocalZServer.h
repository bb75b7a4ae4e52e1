#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace tarvo::test {

// YAZ's test server (yaz-ztest, Debian package yaz) on a free local port: it answers
// Z39.50 and SRU on the same port, with a hit count taken from the leading digits of
// the search term and MARC 21 records from its built-in set.
class LocalZServer
{
public:
    static bool available();

    LocalZServer();
    ~LocalZServer();

    // False (with the reason in error()) when the server did not come up.
    bool start();
    int port() const { return m_port; }
    QString error() const { return m_error; }

private:
    QTemporaryDir m_folder;
    QProcess m_process;
    int m_port = 0;
    QString m_error;
};

// A local port nothing listens on, for a refused connection.
int closedPort();

// A socket that listens but never accepts or answers, for a server that hangs.
class SilentListener
{
public:
    SilentListener();
    ~SilentListener();
    int port() const { return m_port; }

private:
    int m_socket = -1;
    int m_port = 0;
};

} // namespace tarvo::test
