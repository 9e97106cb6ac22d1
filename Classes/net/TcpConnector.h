#pragma once
// One TCP stream to one server, polled from the main thread and never blocking the frame
// loop. Frames in both directions start with a 16-bit little-endian length that counts its
// own two bytes; the connector carries everything behind it as opaque data.
#include "platform/net/TcpSocket.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

class TcpConnector {
public:
    enum State { STATE_CLOSED = 0, STATE_CONNECTING = 1, STATE_CONNECTED = 2, STATE_LOST = 3 };

    static constexpr int RECV_CAPACITY = 1024000;
    static constexpr int SEND_CAPACITY = 8194;
    static constexpr int MAX_FRAME = 8192;   // largest frame the connector reads ahead for
    static constexpr int FRAME_HEADER = 4;   // length and message id
    // Bytes the socket has not taken yet that may wait for a later update; a peer that leaves
    // more than this unread has stopped reading and the link counts as lost.
    static constexpr size_t UNSENT_LIMIT = 256 * 1024;

    TcpConnector();
    virtual ~TcpConnector();
    TcpConnector(const TcpConnector&) = delete;
    TcpConnector& operator=(const TcpConnector&) = delete;

    // Starts a connection to a dotted IPv4 address; false when it cannot even start.
    bool connect(const char* host, unsigned short port);
    int getState();
    // Connected and a zero-byte send still passes (one system call; the update road does not
    // use it, it learns of a loss from what its reads and writes return).
    bool isConnected();
    void checkConnect();
    // Sends one frame, or queues it while the connection is being set up. What the socket
    // does not take at once stays queued and goes out on the next call that reaches the socket.
    bool sendData(const char* data, unsigned short length);
    // On entry `length` is the largest frame (length field included) the caller accepts and
    // the area holds at least length - 2 bytes; on a true result it holds the bytes placed
    // there (message id and body). A frame whose length field is below 4 or above the
    // caller's limit is a protocol error: the link counts as lost and nothing is copied.
    // Reads the socket only when no complete frame is buffered.
    bool recvData(char* out, unsigned short& length);
    void close();
    void closeSocket();
    int getLastError() const { return m_lastError; }
    // Why the link was last found lost (peer closed, reset, bad frame, stalled send).
    const std::string& getLostReason() const { return m_lostReason; }

    size_t pendingCount() const { return m_pending.size(); }
    size_t unsentBytes() const { return m_outbox.size() - m_outStart; }
    // Takes over an already connected stream socket (fuzzing and benchmarks feed frames
    // through a socket pair this way).
    void adoptConnected(int fd);

private:
    void pollConnect();
    void flushPending();
    void flushOutbox();
    void markLost(int error, const std::string& reason);

    ve::platform::TcpSocket m_sock;
    int m_state = STATE_CLOSED;
    // Left uninitialised: bytes are only read after `recv` wrote them, and untouched pages of
    // the megabyte cost nothing until a large reply arrives.
    std::unique_ptr<char[]> m_recvBuf;
    std::vector<char> m_outbox;   // framed bytes the socket has not taken yet, from m_outStart on
    size_t m_outStart = 0;
    int m_recvCapacity = RECV_CAPACITY;
    int m_recvStart = 0;   // first unread byte; bytes before it are already handed out
    int m_recvCount = 0;   // end of the filled part
    bool m_linkDown = false;   // the socket reported the end; buffered frames still count
    int m_linkDownError = 0;
    std::string m_linkDownReason;
    std::deque<std::string> m_pending;
    int m_lastError = 0;
    std::string m_lostReason;
};
