/*
 * Wraps one non-blocking IPv4 stream descriptor at a time. connect and adopt close any earlier
 * descriptor before opening or taking over a new one, and connectResult finishes a connect that is
 * still pending. send, receive and probe classify errno into NetResult and keep the raw code in
 * m_error through fail. The destructor closes whatever descriptor is still held.
 */
#include "platform/net/TcpSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ve::platform {

namespace {

bool setNonBlocking(int fd)
{
    int flags = fcntl(fd, F_GETFL, 0);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

NetResult classify(int err)
{
    // EAGAIN and EWOULDBLOCK are tested apart for systems where they differ; EINPROGRESS comes
    // from a connect that has not finished yet.
    if (err == EAGAIN || err == EWOULDBLOCK || err == EINPROGRESS) return NetResult::WouldBlock;
    if (err == EINTR) return NetResult::Interrupted;
    return NetResult::Failed;
}

} // namespace

bool isDottedIPv4(const std::string& text)
{
    // A NUL would end the text early for inet_pton and hide what follows it.
    if (text.find('\0') != std::string::npos) return false;
    in_addr addr{};
    return inet_pton(AF_INET, text.c_str(), &addr) == 1;
}

TcpSocket::~TcpSocket()
{
    close();
}

// errno must be read right after the failing call, before any other call can overwrite it.
NetResult TcpSocket::fail()
{
    m_error = errno;
    return classify(m_error);
}

NetResult TcpSocket::connect(const char* host, unsigned short port)
{
    // Closing first lets one TcpSocket be reused for a new connection. Clearing m_error makes
    // error() report 0 after a connect that succeeds.
    close();
    m_error = 0;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    // A null host or one that is not dotted IPv4 fails with EINVAL before any socket is made; no
    // name lookup is ever tried.
    if (!host || inet_pton(AF_INET, host, &addr.sin_addr) != 1) {
        m_error = EINVAL;
        return NetResult::Failed;
    }
    // SOCK_CLOEXEC keeps the descriptor out of programs started through exec.
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0) {
        m_error = errno;
        return NetResult::Failed;
    }
    int on = 1;
    // Non-blocking before connect: an unreachable server must not freeze the frame loop.
    if (setsockopt(m_fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on) != 0 || !setNonBlocking(m_fd)) {
        m_error = errno;
        close();
        return NetResult::Failed;
    }
    // Even a non-blocking connect can complete at once, for example on loopback, so Ok is possible
    // here.
    if (::connect(m_fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) return NetResult::Ok;
    // An interrupted connect goes on in the background, like one in progress.
    if (errno == EINPROGRESS || errno == EAGAIN || errno == EINTR) return NetResult::WouldBlock;
    m_error = errno;
    close();
    return NetResult::Failed;
}

NetResult TcpSocket::connectResult()
{
    pollfd pfd{m_fd, POLLOUT, 0};
    int ready = ::poll(&pfd, 1, 0);
    // An interrupted poll counts as still pending. With a zero timeout, ready == 0 means the
    // attempt has not ended yet.
    if (ready < 0) return errno == EINTR ? NetResult::WouldBlock : fail();
    if (ready == 0) return NetResult::WouldBlock;
    // Writability only says the attempt ended; the pending error says how.
    int err = 0;
    socklen_t len = sizeof err;
    // If SO_ERROR cannot be read, getsockopt's own errno is reported, so the attempt ends as
    // Failed.
    if (getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
    if (err != 0) {
        m_error = err;
        return NetResult::Failed;
    }
    return NetResult::Ok;
}

// The socket takes over fd and closes it later. If fd cannot be made non-blocking, it is closed
// here and false is returned.
bool TcpSocket::adopt(int fd)
{
    close();
    m_error = 0;
    m_fd = fd;
    if (setNonBlocking(m_fd)) return true;
    m_error = errno;
    close();
    return false;
}

NetResult TcpSocket::send(const char* data, std::size_t size, std::size_t& sent)
{
    sent = 0;
    // MSG_NOSIGNAL turns a send to a closed peer into an EPIPE failure instead of SIGPIPE. A
    // partial send returns Ok with sent < size, so the caller sends the rest.
    ssize_t n = ::send(m_fd, data, size, MSG_NOSIGNAL);
    if (n < 0) return fail();
    sent = static_cast<std::size_t>(n);
    return NetResult::Ok;
}

NetResult TcpSocket::receive(char* data, std::size_t size, std::size_t& received)
{
    received = 0;
    ssize_t n = ::recv(m_fd, data, size, 0);
    if (n < 0) return fail();
    if (n == 0) return NetResult::Closed;
    received = static_cast<std::size_t>(n);
    return NetResult::Ok;
}

NetResult TcpSocket::probe()
{
    // No bytes are sent; only the kernel's refusal is looked at, and its errno is classified like
    // any other failure.
    if (::send(m_fd, nullptr, 0, MSG_NOSIGNAL) != -1) return NetResult::Ok;
    return fail();
}

void TcpSocket::close()
{
    // Linux releases the descriptor even when close is interrupted: never retry it.
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

} // namespace ve::platform
