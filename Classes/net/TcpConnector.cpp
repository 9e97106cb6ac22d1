#include "Classes/net/TcpConnector.h"

#include "platform/base/VeAssert.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
constexpr int kSendAttempts = 15;
// Longest a send waits for room per attempt when the socket buffer is full.
constexpr int kSendWaitMs = 10;
constexpr int kCloseAttempts = 5;
} // namespace

TcpConnector::TcpConnector() : m_recvBuf(RECV_CAPACITY), m_sendBuf(SEND_CAPACITY) {}

TcpConnector::~TcpConnector() { close(); }

bool TcpConnector::connect(const char* host, unsigned short port)
{
    close();
    m_lastError = 0;
    if (!host)
        return false;

    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    // Dotted IPv4 only: a name is never resolved and never turns into 255.255.255.255.
    if (inet_pton(AF_INET, host, &addr.sin_addr) != 1) {
        m_lastError = EINVAL;
        return false;
    }

    m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_socket < 0) {
        m_lastError = errno;
        m_socket = -1;
        return false;
    }
    int on = 1;
    if (setsockopt(m_socket, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on) != 0) {
        m_lastError = errno;
        close();
        return false;
    }
    // Non-blocking before connect: an unreachable server must not freeze the frame loop.
    int flags = fcntl(m_socket, F_GETFL, 0);
    if (flags < 0 || fcntl(m_socket, F_SETFL, flags | O_NONBLOCK) != 0) {
        m_lastError = errno;
        close();
        return false;
    }

    if (::connect(m_socket, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) {
        m_state = STATE_CONNECTED;
        return true;
    }
    if (errno == EINPROGRESS || errno == EAGAIN || errno == EINTR) {
        m_state = STATE_CONNECTING;
        return true;
    }
    m_lastError = errno;
    close();
    return false;
}

void TcpConnector::adoptConnected(int fd)
{
    close();
    m_lastError = 0;
    m_socket = fd;
    int flags = fcntl(m_socket, F_GETFL, 0);
    if (flags < 0 || fcntl(m_socket, F_SETFL, flags | O_NONBLOCK) != 0) {
        m_lastError = errno;
        close();
        return;
    }
    m_state = STATE_CONNECTED;
}

void TcpConnector::pollConnect()
{
    pollfd pfd{m_socket, POLLOUT, 0};
    int ready = ::poll(&pfd, 1, 0);
    if (ready < 0) {
        if (errno == EINTR)
            return;
        m_lastError = errno;
        close();
        return;
    }
    if (ready == 0)
        return;
    // Writability only says the attempt ended; the pending error says how.
    int err = 0;
    socklen_t len = sizeof err;
    if (getsockopt(m_socket, SOL_SOCKET, SO_ERROR, &err, &len) != 0)
        err = errno;
    if (err != 0) {
        m_lastError = err;
        close();
        return;
    }
    m_state = STATE_CONNECTED;
    flushPending();
}

int TcpConnector::getState()
{
    if (m_state == STATE_CONNECTING)
        pollConnect();
    return m_state;
}

void TcpConnector::markLost()
{
    close();
    m_state = STATE_LOST;
}

bool TcpConnector::isConnected()
{
    if (m_socket < 0)
        return false;
    if (m_state == STATE_CONNECTING)
        pollConnect();
    if (m_state != STATE_CONNECTED)
        return false;
    if (::send(m_socket, nullptr, 0, MSG_NOSIGNAL) != -1)
        return true;
    if (errno == EAGAIN || errno == EWOULDBLOCK)
        return false;
    if (errno == EINTR)
        return true;
    m_lastError = errno;
    markLost();
    return false;
}

void TcpConnector::checkConnect()
{
    getState();
    if (m_state != STATE_CONNECTING && !m_pending.empty())
        flushPending();
}

void TcpConnector::flushPending()
{
    if (isConnected()) {
        // sendData may close the socket and thereby clear the queue, so take it first.
        std::deque<std::string> blocks;
        blocks.swap(m_pending);
        for (const std::string& block : blocks) {
            if (!sendData(block.data(), static_cast<unsigned short>(block.size())))
                break;
        }
    }
    m_pending.clear();
}

bool TcpConnector::waitWritable()
{
    pollfd pfd{m_socket, POLLOUT, 0};
    return ::poll(&pfd, 1, kSendWaitMs) >= 0 || errno == EINTR;
}

bool TcpConnector::sendData(const char* data, unsigned short length)
{
    VE_ASSERT((data != nullptr || length == 0) && length < MAX_FRAME,
              "sendData: frame data missing or too long");
    if (getState() == STATE_CONNECTING) {
        m_pending.emplace_back(data, length);
        return true;
    }
    if (!isConnected())
        return false;

    const int total = length + 2;
    m_sendBuf[0] = static_cast<char>(total & 0xFF);
    m_sendBuf[1] = static_cast<char>((total >> 8) & 0xFF);
    if (length > 0)
        std::memcpy(m_sendBuf.data() + 2, data, length);

    int sent = 0;
    for (int attempt = 0; attempt < kSendAttempts; ++attempt) {
        ssize_t n = ::send(m_socket, m_sendBuf.data() + sent, total - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<int>(n);
            if (sent == total)
                return true;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            m_lastError = errno;
            closeSocket();
            return false;
        }
        if (!waitWritable())
            break;
    }
    // A frame that cannot be finished leaves the stream unusable.
    closeSocket();
    return false;
}

bool TcpConnector::recvData(char* out, unsigned short& length)
{
    if (!isConnected())
        return false;
    VE_ASSERT(out != nullptr, "recvData: no output area");
    const unsigned short limit = length;

    // Handed-out bytes are reclaimed only when the tail has no room for another read and
    // either half the buffer is spent or little is left to move: moving a large backlog down
    // after every frame would cost a megabyte of copying per frame.
    const int unread = m_recvCount - m_recvStart;
    if (m_recvStart > 0 && m_recvCapacity - m_recvCount <= MAX_FRAME &&
        (m_recvStart >= m_recvCapacity / 2 || unread <= 2 * MAX_FRAME)) {
        std::memmove(m_recvBuf.data(), m_recvBuf.data() + m_recvStart, m_recvCount - m_recvStart);
        m_recvCount -= m_recvStart;
        m_recvStart = 0;
    }
    const int room = m_recvCapacity - m_recvCount;
    if (!m_peerClosed && room > MAX_FRAME) {
        ssize_t n = ::recv(m_socket, m_recvBuf.data() + m_recvCount, room, 0);
        if (n > 0) {
            m_recvCount += static_cast<int>(n);
        } else if (n == 0) {
            // The peer closed its side; what it sent before still counts.
            m_peerClosed = true;
        } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            m_lastError = errno;
            closeSocket();
            length = 0;
            return false;
        }
    }

    const int buffered = m_recvCount - m_recvStart;
    if (buffered >= 2) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(m_recvBuf.data() + m_recvStart);
        const int frame = p[0] | (p[1] << 8);
        if (frame < FRAME_HEADER || frame > limit) {
            m_lastError = EPROTO;
            closeSocket();
            length = 0;
            return false;
        }
        if (buffered >= frame) {
            std::memcpy(out, p + 2, frame - 2);
            length = static_cast<unsigned short>(frame - 2);
            m_recvStart += frame;
            if (m_recvStart == m_recvCount)
                m_recvStart = m_recvCount = 0;
            return true;
        }
    }
    length = 0;
    if (m_peerClosed)
        markLost();
    return false;
}

void TcpConnector::close()
{
    if (m_socket >= 0) {
        for (int i = 0; i < kCloseAttempts; ++i) {
            if (::close(m_socket) == 0 || errno != EINTR)
                break;
        }
        m_socket = -1;
    }
    m_recvStart = m_recvCount = 0;
    m_peerClosed = false;
    m_state = STATE_CLOSED;
    // Requests queued for this server must never reach the next one.
    m_pending.clear();
}

void TcpConnector::closeSocket()
{
    if (m_socket < 0)
        return;
    m_recvStart = m_recvCount = 0;
    m_peerClosed = false;
    ::close(m_socket);
    m_socket = -1;
    m_state = STATE_CLOSED;
    m_pending.clear();
}
