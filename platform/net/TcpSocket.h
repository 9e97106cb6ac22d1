#pragma once
// A non-blocking IPv4 stream socket: the system calls of the game's TCP connections. Hosts are
// dotted IPv4 addresses only (no name is ever resolved); sends never raise SIGPIPE; every call
// returns at once and says whether it finished, would block, was interrupted or failed.

#include <cstddef>
#include <string>

namespace ve::platform {

enum class NetResult {
    Ok,          // done
    WouldBlock,  // nothing now; try again later (a connect still in progress)
    Interrupted, // a signal arrived; try again
    Closed,      // the peer closed its side (receive only)
    Failed,      // error() says why
};

// Whether the text is a dotted IPv4 address ("a.b.c.d").
bool isDottedIPv4(const std::string& text);

class TcpSocket {
public:
    TcpSocket() = default;
    ~TcpSocket();
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // errno of the last failure.
    int error() const { return m_error; }

    // Opens a keep-alive socket, non-blocking before connecting, and starts the connection:
    // Ok when it stands at once, WouldBlock while it is in progress, Failed otherwise (the
    // socket is then closed).
    NetResult connect(const char* host, unsigned short port);
    // A connect in progress: WouldBlock while pending, Ok once connected, Failed when it was
    // refused or timed out (read from the socket's pending error, not from writability alone).
    NetResult connectResult();
    // Takes over a connected stream socket (socket pairs in fuzzing and benchmarks).
    bool adopt(int fd);

    NetResult send(const char* data, std::size_t size, std::size_t& sent);
    NetResult receive(char* data, std::size_t size, std::size_t& received);
    // A zero-byte send: Failed once the connection is gone.
    NetResult probe();
    void close();

private:
    NetResult fail();

    int m_fd = -1;
    int m_error = 0;
};

} // namespace ve::platform
