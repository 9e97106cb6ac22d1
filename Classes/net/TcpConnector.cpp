#include "Classes/net/TcpConnector.h"

#include "platform/base/VeAssert.h"

#include <cerrno>
#include <cstring>

using ve::platform::NetResult;

namespace {
constexpr int kSendAttempts = 15;
// Longest a send waits for room per attempt when the socket buffer is full.
constexpr int kSendWaitMs = 10;
} // namespace

TcpConnector::TcpConnector() : m_recvBuf(RECV_CAPACITY), m_sendBuf(SEND_CAPACITY) {}

TcpConnector::~TcpConnector() { close(); }

bool TcpConnector::connect(const char* host, unsigned short port)
{
    close();
    m_lastError = 0;
    if (!host)
        return false;
    switch (m_sock.connect(host, port)) {
    case NetResult::Ok:
        m_state = STATE_CONNECTED;
        return true;
    case NetResult::WouldBlock:
        m_state = STATE_CONNECTING;
        return true;
    default:
        m_lastError = m_sock.error();
        close();
        return false;
    }
}

void TcpConnector::adoptConnected(int fd)
{
    close();
    m_lastError = 0;
    if (!m_sock.adopt(fd)) {
        m_lastError = m_sock.error();
        close();
        return;
    }
    m_state = STATE_CONNECTED;
}

void TcpConnector::pollConnect()
{
    switch (m_sock.connectResult()) {
    case NetResult::Ok:
        m_state = STATE_CONNECTED;
        flushPending();
        return;
    case NetResult::Failed:
        m_lastError = m_sock.error();
        close();
        return;
    default:
        return;
    }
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
    if (!m_sock.isOpen())
        return false;
    if (m_state == STATE_CONNECTING)
        pollConnect();
    if (m_state != STATE_CONNECTED)
        return false;
    switch (m_sock.probe()) {
    case NetResult::Ok:
    case NetResult::Interrupted:
        return true;
    case NetResult::WouldBlock:
        return false;
    default:
        m_lastError = m_sock.error();
        markLost();
        return false;
    }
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
    return m_sock.waitWritable(kSendWaitMs);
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
        size_t n = 0;
        const NetResult result = m_sock.send(m_sendBuf.data() + sent, static_cast<size_t>(total - sent), n);
        if (result == NetResult::Ok && n > 0) {
            sent += static_cast<int>(n);
            if (sent == total)
                return true;
            continue;
        }
        if (result == NetResult::Interrupted)
            continue;
        if (result == NetResult::Failed) {
            m_lastError = m_sock.error();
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
        size_t n = 0;
        switch (m_sock.receive(m_recvBuf.data() + m_recvCount, static_cast<size_t>(room), n)) {
        case NetResult::Ok:
            m_recvCount += static_cast<int>(n);
            break;
        case NetResult::Closed:
            // The peer closed its side; what it sent before still counts.
            m_peerClosed = true;
            break;
        case NetResult::Failed:
            m_lastError = m_sock.error();
            closeSocket();
            length = 0;
            return false;
        default:
            break;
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
    m_sock.close();
    m_recvStart = m_recvCount = 0;
    m_peerClosed = false;
    m_state = STATE_CLOSED;
    // Requests queued for this server must never reach the next one.
    m_pending.clear();
}

void TcpConnector::closeSocket()
{
    if (!m_sock.isOpen())
        return;
    close();
}
