#include "LocalZServer.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tarvo::test {

namespace {

const auto kProgram = u"yaz-ztest"_s;

// A socket bound to a free port of 127.0.0.1; -1 when none could be had.
int boundSocket(int &port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The zeroed address has port 0, so bind lets the kernel choose and getsockname reads the
    // choice back.
    socklen_t length = sizeof address;
    if (::bind(s, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        ::close(s);
        return -1;
    }
    // port is written only on success; on failure it keeps its old value.
    port = ntohs(address.sin_port);
    return s;
}

bool accepts(int port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(quint16(port));
    // A successful connect means the port is listening; the probe socket is closed either way.
    const bool connected = ::connect(s, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(s);
    return connected;
}

} // namespace

bool LocalZServer::available()
{
    return !QStandardPaths::findExecutable(kProgram).isEmpty();
}

LocalZServer::LocalZServer() = default;

LocalZServer::~LocalZServer()
{
    // The server is killed, then given up to 5 s to exit.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool LocalZServer::start()
{
    // The port is free when chosen but not held, so yaz-ztest binds it itself; its log goes to the
    // temporary folder.
    m_port = closedPort();
    m_process.start(kProgram, {u"-l"_s, m_folder.filePath(u"ztest.log"_s), u"tcp:127.0.0.1:%1"_s.arg(m_port)});
    if (!m_process.waitForStarted(5000)) {
        m_error = u"yaz-ztest did not start: "_s + m_process.errorString();
        return false;
    }
    // Polls every 20 ms for up to 5 s, and gives up early if the process has exited.
    const QDeadlineTimer deadline(5000);
    while (!accepts(m_port)) {
        if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning) {
            m_error = u"yaz-ztest does not listen on port %1"_s.arg(m_port);
            return false;
        }
        QThread::msleep(20);
    }
    return true;
}

int closedPort()
{
    int port = 0;
    const int s = boundSocket(port);
    if (s >= 0)
        ::close(s);
    return port;
}

SilentListener::SilentListener()
{
    // With backlog 8 a client's connect completes in the kernel, but no accept or reply ever
    // follows.
    m_socket = boundSocket(m_port);
    if (m_socket >= 0)
        ::listen(m_socket, 8);
}

SilentListener::~SilentListener()
{
    if (m_socket >= 0)
        ::close(m_socket);
}

} // namespace tarvo::test
