/*
 * Frames a non-blocking socket into length-prefixed messages. Each frame starts with a two-byte
 * little-endian length that counts itself. Sends made during a connect queue in m_pending and go
 * out once it succeeds. Established sends go into an outbox that flushOutbox drains as the socket
 * takes bytes. recvData reads into a receive buffer and hands out one whole frame per call. A peer
 * close or receive error waits in m_linkDown until the buffered frames are handed out, and only
 * then marks the link lost.
 */
#include "Classes/net/TcpConnector.h"

#include "platform/base/VeAssert.h"

#include <cerrno>
#include <cstring>

using ve::platform::NetResult;

// `new char[n]` leaves the bytes uninitialised, as make_unique_for_overwrite would.
TcpConnector::TcpConnector() : m_recvBuf(new char[RECV_CAPACITY]) { m_outbox.reserve(SEND_CAPACITY); }

TcpConnector::~TcpConnector() { close(); }

bool TcpConnector::connect(const char* host, unsigned short port)
{
    // Closing first drops the old socket, buffers and anything queued for the previous server.
    close();
    m_lastError = 0;
    if (!host)
        return false;
    // A non-blocking connect usually answers WouldBlock; its end is learned later through
    // pollConnect.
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

// While undecided, the state stays CONNECTING; on success the frames queued meanwhile are sent at
// once.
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
    // Polls a pending connect as a side effect, so the state may change between two calls.
    if (m_state == STATE_CONNECTING)
        pollConnect();
    return m_state;
}

void TcpConnector::markLost(int error, const std::string& reason)
{
    // close sets the state to CLOSED, so the error, the reason and the LOST state are stored after
    // it.
    close();
    m_lastError = error;
    m_lostReason = reason;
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
    // WouldBlock counts as not connected without marking the link lost; any result other than
    // those listed marks it lost.
    switch (m_sock.probe()) {
    case NetResult::Ok:
    case NetResult::Interrupted:
        return true;
    case NetResult::WouldBlock:
        return false;
    default:
        markLost(m_sock.error(), std::strerror(m_sock.error()));
        return false;
    }
}

void TcpConnector::checkConnect()
{
    getState();
    // Once the connect has ended, queued frames are sent on success or dropped on failure, since
    // flushPending clears them either way.
    if (m_state != STATE_CONNECTING && !m_pending.empty())
        flushPending();
    if (m_state == STATE_CONNECTED)
        flushOutbox();
}

void TcpConnector::flushPending()
{
    if (m_state == STATE_CONNECTED) {
        // sendData may find the link lost and thereby clear the queue, so take it first.
        std::deque<std::string> blocks;
        blocks.swap(m_pending);
        for (const std::string& block : blocks) {
            if (!sendData(block.data(), static_cast<unsigned short>(block.size())))
                break;
        }
    }
    // Cleared even when not connected: frames queued for a failed connect are discarded.
    m_pending.clear();
}

// Hands the socket what it takes now; the rest waits for the next call. A send error on an
// established link means the link is gone (reset, broken pipe, time-out).
void TcpConnector::flushOutbox()
{
    while (m_outStart < m_outbox.size()) {
        size_t n = 0;
        const NetResult result = m_sock.send(m_outbox.data() + m_outStart, m_outbox.size() - m_outStart, n);
        if (result == NetResult::Interrupted)
            continue;
        if (result == NetResult::Failed) {
            markLost(m_sock.error(), std::string("send: ") + std::strerror(m_sock.error()));
            return;
        }
        // WouldBlock or a zero-byte send stops the loop; the rest waits in the outbox for a later
        // flush.
        if (result != NetResult::Ok || n == 0)
            break;
        m_outStart += n;
    }
    if (m_outStart == m_outbox.size()) {
        m_outbox.clear();
        m_outStart = 0;
    } else if (m_outStart >= m_outbox.size() / 2) {
        m_outbox.erase(m_outbox.begin(), m_outbox.begin() + static_cast<std::ptrdiff_t>(m_outStart));
        m_outStart = 0;
    }
}

bool TcpConnector::sendData(const char* data, unsigned short length)
{
    VE_ASSERT((data != nullptr || length == 0) && length < MAX_FRAME,
              "sendData: frame data missing or too long");
    // While connecting, each frame is queued whole and reported as sent; queued frames keep their
    // order.
    if (getState() == STATE_CONNECTING) {
        m_pending.emplace_back(data, length);
        return true;
    }
    if (m_state != STATE_CONNECTED)
        return false;
    // The prefix counts its own two bytes: a 100-byte body is announced as 102.
    const size_t total = length + 2u;
    // Past the unsent limit the link is marked lost instead of letting the outbox grow further.
    if (unsentBytes() + total > UNSENT_LIMIT) {
        markLost(EWOULDBLOCK, "send: the peer has stopped reading (" + std::to_string(unsentBytes()) +
                                  " bytes not taken)");
        return false;
    }
    m_outbox.push_back(static_cast<char>(total & 0xFF));
    m_outbox.push_back(static_cast<char>((total >> 8) & 0xFF));
    m_outbox.insert(m_outbox.end(), data, data + length);
    flushOutbox();
    // True only if the link survived the flush; bytes still in the outbox count as sent.
    return m_state == STATE_CONNECTED;
}

bool TcpConnector::recvData(char* out, unsigned short& length)
{
    VE_ASSERT(out != nullptr, "recvData: no output area");
    // On entry, length caps the declared frame length (prefix included); on return it is the body
    // length, or 0 whenever false is returned.
    const unsigned short limit = length;
    length = 0;
    if (m_state == STATE_CONNECTING)
        pollConnect();
    if (m_state != STATE_CONNECTED)
        return false;
    // Unsent bytes get a chance to leave on every receive, and that flush may itself find the link
    // lost.
    if (unsentBytes() > 0) {
        flushOutbox();
        if (m_state != STATE_CONNECTED)
            return false;
    }

    int buffered = m_recvCount - m_recvStart;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(m_recvBuf.get() + m_recvStart);
    // A frame is ready once its whole declared length, prefix included, is buffered; the socket is
    // then not read.
    const bool frameReady = buffered >= 2 && buffered >= (p[0] | (p[1] << 8));
    if (!frameReady && !m_linkDown) {
        // Handed-out bytes are reclaimed only when the tail has no room for another read and
        // either half the buffer is spent or little is left to move: moving a large backlog
        // down after every frame would cost a megabyte of copying per frame.
        if (m_recvStart > 0 && m_recvCapacity - m_recvCount <= MAX_FRAME &&
            (m_recvStart >= m_recvCapacity / 2 || buffered <= 2 * MAX_FRAME)) {
            std::memmove(m_recvBuf.get(), m_recvBuf.get() + m_recvStart, static_cast<size_t>(buffered));
            m_recvCount = buffered;
            m_recvStart = 0;
        }
        const int room = m_recvCapacity - m_recvCount;
        // Reads only when the tail has more than MAX_FRAME bytes free; otherwise the data waits in
        // the socket until frames are handed out.
        if (room > MAX_FRAME) {
            size_t n = 0;
            switch (m_sock.receive(m_recvBuf.get() + m_recvCount, static_cast<size_t>(room), n)) {
            case NetResult::Ok:
                m_recvCount += static_cast<int>(n);
                break;
            case NetResult::Closed:
                // The peer closed its side; what it sent before still counts.
                m_linkDown = true;
                m_linkDownError = 0;
                m_linkDownReason = "closed by the peer";
                break;
            case NetResult::Failed:
                // A reset or time-out: frames already buffered are still handed out.
                m_linkDown = true;
                m_linkDownError = m_sock.error();
                m_linkDownReason = std::string("recv: ") + std::strerror(m_sock.error());
                break;
            default:
                break;
            }
        }
        buffered = m_recvCount - m_recvStart;
        p = reinterpret_cast<const unsigned char*>(m_recvBuf.get() + m_recvStart);
    }

    if (buffered >= 2) {
        const int frame = p[0] | (p[1] << 8);
        // A length below the header size or above the caller's limit is treated as a corrupt
        // stream. With a limit of 8192, a declared 9000 marks the link lost.
        if (frame < FRAME_HEADER || frame > limit) {
            markLost(EPROTO, "bad frame length " + std::to_string(frame) + " (allowed " +
                                 std::to_string(FRAME_HEADER) + " to " + std::to_string(limit) + ")");
            return false;
        }
        if (buffered >= frame) {
            std::memcpy(out, p + 2, static_cast<size_t>(frame - 2));
            length = static_cast<unsigned short>(frame - 2);
            // When the last buffered byte is handed out, both offsets return to 0 so the next read
            // starts at the front.
            m_recvStart += frame;
            if (m_recvStart == m_recvCount)
                m_recvStart = m_recvCount = 0;
            return true;
        }
    }
    // Reached only when no whole frame is left. The held close or error now turns into LOST,
    // noting when part of a frame was still buffered.
    if (m_linkDown) {
        const int error = m_linkDownError;
        const std::string reason = buffered > 0 ? m_linkDownReason + " inside a frame" : m_linkDownReason;
        markLost(error, reason);
    }
    return false;
}

void TcpConnector::close()
{
    // Leaves every buffer and queue empty and the state CLOSED; the lost reason is kept.
    m_sock.close();
    m_recvStart = m_recvCount = 0;
    m_outbox.clear();
    m_outStart = 0;
    m_linkDown = false;
    m_state = STATE_CLOSED;
    // Requests queued for this server must never reach the next one.
    m_pending.clear();
}

void TcpConnector::closeSocket()
{
    // Does nothing when the socket is not open, leaving the state and the last error as they are.
    if (!m_sock.isOpen())
        return;
    close();
}
