#include "platform/net/LoopbackPeer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <netinet/in.h>
#include <sstream>
#include <sys/socket.h>
#include <unistd.h>

namespace ve::platform {

namespace {

// One end of a connection as the kernel lists it: each 32-bit word of the address printed as
// it lies in memory, then the port in host order, all in upper-case hex.
struct Endpoint {
    std::string v4;   // for /proc/net/tcp; empty for an address IPv4 cannot name
    std::string v6;   // for /proc/net/tcp6 (an IPv4 address mapped)
    std::string shown;
};

std::string words(const uint32_t* w, int count, unsigned port)
{
    char text[4 * 8 + 6] = {};
    int at = 0;
    for (int i = 0; i < count; ++i) at += std::snprintf(text + at, sizeof text - at, "%08X", w[i]);
    std::snprintf(text + at, sizeof text - at, ":%04X", port);
    return text;
}

bool endpointOf(const sockaddr_storage& addr, Endpoint& out)
{
    char shown[INET6_ADDRSTRLEN] = {};
    if (addr.ss_family == AF_INET) {
        const auto& in = reinterpret_cast<const sockaddr_in&>(addr);
        const unsigned port = ntohs(in.sin_port);
        uint32_t v4 = 0;
        std::memcpy(&v4, &in.sin_addr, sizeof v4);
        const uint32_t mapped[4] = {0, 0, htonl(0xFFFF), v4};
        out.v4 = words(&v4, 1, port);
        out.v6 = words(mapped, 4, port);
        inet_ntop(AF_INET, &in.sin_addr, shown, sizeof shown);
        out.shown = std::string(shown) + ":" + std::to_string(port);
        return true;
    }
    if (addr.ss_family == AF_INET6) {
        const auto& in6 = reinterpret_cast<const sockaddr_in6&>(addr);
        const unsigned port = ntohs(in6.sin6_port);
        uint32_t w[4];
        std::memcpy(w, &in6.sin6_addr, sizeof w);
        out.v6 = words(w, 4, port);
        if (IN6_IS_ADDR_V4MAPPED(&in6.sin6_addr)) out.v4 = words(&w[3], 1, port);
        inet_ntop(AF_INET6, &in6.sin6_addr, shown, sizeof shown);
        out.shown = "[" + std::string(shown) + "]:" + std::to_string(port);
        return true;
    }
    return false;
}

// The owner of the socket listed in `table` with these local and remote ends; -1 when none is.
// `readable` is cleared when the table cannot be read.
long ownerIn(const char* table, const std::string& local, const std::string& remote, bool& readable)
{
    if (local.empty()) return -1;
    std::ifstream in(table);
    if (!in) {
        readable = false;
        return -1;
    }
    std::string line;
    std::getline(in, line);   // the column names
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string slot, own, other, state, queues, timer, retransmits;
        long uid = -1;
        if (!(fields >> slot >> own >> other >> state >> queues >> timer >> retransmits >> uid)) continue;
        if (own == local && other == remote) return uid;
    }
    return -1;
}

}  // namespace

bool loopbackPeerIsOurs(int fd, std::string& why)
{
    sockaddr_storage ours{}, theirs{};
    socklen_t ourLen = sizeof ours, theirLen = sizeof theirs;
    Endpoint self, peer;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&ours), &ourLen) != 0 ||
        ::getpeername(fd, reinterpret_cast<sockaddr*>(&theirs), &theirLen) != 0) {
        why = std::string("a peer whose address cannot be read: ") + std::strerror(errno);
        return false;
    }
    if (!endpointOf(ours, self) || !endpointOf(theirs, peer)) {
        why = "a peer that is not on TCP over IP";
        return false;
    }
    // The peer's socket has the peer's end as its local one; an IPv4 peer may have a dual-stack
    // socket, listed among the IPv6 ones with mapped addresses.
    bool readable = true;
    long owner = ownerIn("/proc/net/tcp", peer.v4, self.v4, readable);
    if (owner < 0) owner = ownerIn("/proc/net/tcp6", peer.v6, self.v6, readable);
    if (owner < 0) {
        // Who cannot be told is not served.
        why = peer.shown + (readable ? ": no socket of this machine is its end (closed already, or not local)"
                                     : ": its owner cannot be told (/proc/net/tcp or tcp6 cannot be read)");
        return false;
    }
    if (static_cast<uid_t>(owner) != ::geteuid()) {
        why = peer.shown + ": its socket belongs to user " + std::to_string(owner) + ", not to this one (" +
              std::to_string(::geteuid()) + ")";
        return false;
    }
    return true;
}

}  // namespace ve::platform
