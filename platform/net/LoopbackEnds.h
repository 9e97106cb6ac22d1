#pragma once
// The connecting ends of this process's loopback TCP connections to some ports, read from the
// kernel (read-only queries on the process's own descriptors): their state and how many bytes
// each has written and received. A stand-in that runs in the same process as its client (tests,
// scripted runs) compares them with its own ends to tell whether anything is still on its way
// between the two: a connect, bytes, a close.
#include <cstdint>
#include <string>
#include <vector>

namespace ve::platform {

// The kernel's TCP states, numbered as it reports them.
enum TcpState : unsigned {
    kEstablished = 1,
    kSynSent = 2,
    kSynRecv = 3,
    kFinWait1 = 4,
    kFinWait2 = 5,
    kTimeWait = 6,
    kClose = 7,
    kCloseWait = 8,
    kLastAck = 9,
    kListen = 10,
    kClosing = 11,
};

struct ConnectingEnd {
    uint32_t addr = 0;          // its own address, network order
    uint16_t port = 0;          // its own port
    uint16_t serverPort = 0;    // the port it is connected to; 0 while it connects (kSynSent)
    unsigned state = 0;         // a TcpState
    // Bytes its program wrote, and bytes it took in, in sequence (a close counts as one byte
    // each way).
    uint64_t written = 0;
    uint64_t received = 0;

    bool operator==(const ConnectingEnd& o) const
    {
        return addr == o.addr && port == o.port && serverPort == o.serverPort && state == o.state &&
               written == o.written && received == o.received;
    }
};

// Every TCP socket of this process connected to 127.0.0.0/8 on one of `ports`, and every one
// still connecting from a loopback address (wherever to: the kernel does not name the server of
// a connect in progress), in the order of their descriptors. Sockets whose own port is one of
// `ports` (the servers' own) are left out, and so are those whose connection has ended (reset).
// False, with the reason, when the descriptors cannot be listed or the kernel does not count a
// connection's bytes.
bool listConnectingEnds(const std::vector<uint16_t>& ports, std::vector<ConnectingEnd>& ends, std::string& error);

// The bytes the connected socket `fd` took in, in sequence (a close counts as one); false when
// the kernel does not tell.
bool bytesReceived(int fd, uint64_t& received);

}  // namespace ve::platform
