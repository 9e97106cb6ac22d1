#pragma once
// One TCP stream to one server, polled from the main thread and never blocking the frame
// loop. Frames in both directions start with a 16-bit little-endian length that counts its
// own two bytes; the connector carries everything behind it as opaque data.
#include "platform/net/TcpSocket.h"

#include <deque>
#include <string>
#include <vector>

class TcpConnector {
public:
    enum State { STATE_CLOSED = 0, STATE_CONNECTING = 1, STATE_CONNECTED = 2, STATE_LOST = 3 };

    static constexpr int RECV_CAPACITY = 1024000;
    static constexpr int SEND_CAPACITY = 8194;
    static constexpr int MAX_FRAME = 8192;   // largest frame the connector reads ahead for
    static constexpr int FRAME_HEADER = 4;   // length and message id

    TcpConnector();
    virtual ~TcpConnector();
    TcpConnector(const TcpConnector&) = delete;
    TcpConnector& operator=(const TcpConnector&) = delete;

    // Starts a connection to a dotted IPv4 address; false when it cannot even start.
    bool connect(const char* host, unsigned short port);
    int getState();
    bool isConnected();
    void checkConnect();
    // Sends one frame, or queues it while the connection is being set up.
    bool sendData(const char* data, unsigned short length);
    // On entry `length` is the largest frame (length field included) the caller accepts and
    // the area holds at least length - 2 bytes; on a true result it holds the bytes placed
    // there (message id and body). A frame whose length field is below 4 or above the
    // caller's limit closes the connection and is never copied.
    bool recvData(char* out, unsigned short& length);
    void close();
    void closeSocket();
    int getLastError() const { return m_lastError; }

    size_t pendingCount() const { return m_pending.size(); }
    // Takes over an already connected stream socket (fuzzing and benchmarks feed frames
    // through a socket pair this way).
    void adoptConnected(int fd);

private:
    void pollConnect();
    void flushPending();
    bool waitWritable();
    void markLost();

    ve::platform::TcpSocket m_sock;
    int m_state = STATE_CLOSED;
    std::vector<char> m_recvBuf;
    std::vector<char> m_sendBuf;
    int m_recvCapacity = RECV_CAPACITY;
    int m_recvStart = 0;   // first unread byte; bytes before it are already handed out
    int m_recvCount = 0;   // end of the filled part
    bool m_peerClosed = false;
    std::deque<std::string> m_pending;
    int m_lastError = 0;
};
