#include "platform/net/LoopbackPeer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace ve::platform {

namespace {

// An address and port as sock_diag carries them: network order, an IPv4 address in the first
// word (family AF_INET) or sixteen bytes (AF_INET6).
struct End {
    int family = AF_UNSPEC;
    uint32_t addr[4] = {};
    uint16_t port = 0;   // network order
    std::string shown;
};

bool endOf(const sockaddr_storage& storage, End& out)
{
    char shown[INET6_ADDRSTRLEN] = {};
    if (storage.ss_family == AF_INET) {
        const auto& in = reinterpret_cast<const sockaddr_in&>(storage);
        out.family = AF_INET;
        std::memcpy(out.addr, &in.sin_addr, sizeof in.sin_addr);
        out.port = in.sin_port;
        inet_ntop(AF_INET, &in.sin_addr, shown, sizeof shown);
        out.shown = std::string(shown) + ":" + std::to_string(ntohs(in.sin_port));
        return true;
    }
    if (storage.ss_family == AF_INET6) {
        const auto& in6 = reinterpret_cast<const sockaddr_in6&>(storage);
        out.port = in6.sin6_port;
        inet_ntop(AF_INET6, &in6.sin6_addr, shown, sizeof shown);
        out.shown = "[" + std::string(shown) + "]:" + std::to_string(ntohs(in6.sin6_port));
        // The kernel finds an IPv4 connection by its IPv4 addresses, whichever family the
        // socket at either end was made with.
        if (IN6_IS_ADDR_V4MAPPED(&in6.sin6_addr)) {
            out.family = AF_INET;
            std::memcpy(out.addr, &in6.sin6_addr.s6_addr[12], 4);
        } else {
            out.family = AF_INET6;
            std::memcpy(out.addr, &in6.sin6_addr, sizeof out.addr);
        }
        return true;
    }
    return false;
}

// The IPv6 form of an address the kernel reports, an IPv4 one mapped, for comparing.
void mapped(int family, const uint32_t (&addr)[4], uint32_t (&out)[4])
{
    if (family == AF_INET) {
        out[0] = out[1] = 0;
        out[2] = htonl(0xFFFF);
        out[3] = addr[0];
    } else {
        std::memcpy(out, addr, sizeof out);
    }
}

bool sameEnd(int family, const uint32_t (&addr)[4], uint16_t port, const End& end)
{
    uint32_t a[4], b[4];
    mapped(family, addr, a);
    mapped(end.family, end.addr, b);
    return port == end.port && std::memcmp(a, b, sizeof a) == 0;
}

class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// What the kernel said of the socket with these ends.
struct Found {
    enum Kind { Socket, None, Unknown } kind = Unknown;
    unsigned state = 0;
    uid_t uid = 0;
    std::string error;   // when Unknown
};

std::string stateName(unsigned state)
{
    static const char* const names[] = {"?",         "ESTABLISHED", "SYN_SENT",  "SYN_RECV",
                                        "FIN_WAIT1", "FIN_WAIT2",   "TIME_WAIT", "CLOSE",
                                        "CLOSE_WAIT", "LAST_ACK",   "LISTEN",    "CLOSING"};
    return state < sizeof names / sizeof names[0] ? names[state] : std::to_string(state);
}

Found unknown(const std::string& error)
{
    Found found;
    found.error = error;
    return found;
}

// Asks the kernel for the TCP socket whose local end is `local` and remote end `remote`. The
// request names the whole four-tuple without NLM_F_DUMP, so the kernel looks that one socket up
// rather than listing the machine's: the cost does not grow with the sockets of other users.
Found lookUp(const End& local, const End& remote)
{
    const Fd diag(::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG));
    if (diag.get() < 0) return unknown(std::string("no sock_diag socket: ") + std::strerror(errno));
    // The kernel answers at once; a bound keeps a server's loop from waiting on it for ever.
    const timeval bound{2, 0};
    ::setsockopt(diag.get(), SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);

    struct {
        nlmsghdr head;
        inet_diag_req_v2 req;
    } ask{};
    ask.head.nlmsg_len = sizeof ask;
    ask.head.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    ask.head.nlmsg_flags = NLM_F_REQUEST;
    ask.head.nlmsg_seq = 1;
    ask.req.sdiag_family = static_cast<uint8_t>(local.family);
    ask.req.sdiag_protocol = IPPROTO_TCP;
    // Every state, so that the answer says which one; only an established socket is taken.
    ask.req.idiag_states = ~0u;
    ask.req.id.idiag_sport = local.port;
    ask.req.id.idiag_dport = remote.port;
    std::memcpy(ask.req.id.idiag_src, local.addr, sizeof local.addr);
    std::memcpy(ask.req.id.idiag_dst, remote.addr, sizeof remote.addr);
    ask.req.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
    ask.req.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    if (::sendto(diag.get(), &ask, sizeof ask, 0, reinterpret_cast<const sockaddr*>(&kernel), sizeof kernel) !=
        static_cast<ssize_t>(sizeof ask))
        return unknown(std::string("sock_diag request not sent: ") + std::strerror(errno));

    alignas(nlmsghdr) char buffer[8192];
    sockaddr_nl from{};
    socklen_t fromLen = sizeof from;
    ssize_t n;
    do {
        n = ::recvfrom(diag.get(), buffer, sizeof buffer, MSG_TRUNC, reinterpret_cast<sockaddr*>(&from), &fromLen);
    } while (n < 0 && errno == EINTR);
    if (n < 0) return unknown(std::string("no sock_diag answer: ") + std::strerror(errno));
    if (static_cast<size_t>(n) > sizeof buffer) return unknown("a sock_diag answer too long to read");
    if (fromLen != sizeof from || from.nl_pid != 0) return unknown("a sock_diag answer not from the kernel");

    Found found;
    int sockets = 0;
    size_t left = static_cast<size_t>(n);
    for (auto* msg = reinterpret_cast<nlmsghdr*>(buffer); NLMSG_OK(msg, left); msg = NLMSG_NEXT(msg, left)) {
        if (msg->nlmsg_seq != ask.head.nlmsg_seq) continue;
        if (msg->nlmsg_type == NLMSG_ERROR) {
            if (msg->nlmsg_len < NLMSG_LENGTH(sizeof(nlmsgerr))) return unknown("a short sock_diag error");
            const int error = -static_cast<const nlmsgerr*>(NLMSG_DATA(msg))->error;
            if (error == ENOENT) {
                found.kind = Found::None;
                return found;
            }
            return unknown(std::string("sock_diag: ") + std::strerror(error));
        }
        if (msg->nlmsg_type == NLMSG_DONE) break;
        if (msg->nlmsg_type != SOCK_DIAG_BY_FAMILY) continue;
        if (msg->nlmsg_len < NLMSG_LENGTH(sizeof(inet_diag_msg))) return unknown("a short sock_diag answer");
        const auto* socket = static_cast<const inet_diag_msg*>(NLMSG_DATA(msg));
        // The kernel falls back on a listening socket when no connection has these ends: only
        // the very socket asked for is taken.
        uint32_t src[4], dst[4];
        std::memcpy(src, socket->id.idiag_src, sizeof src);
        std::memcpy(dst, socket->id.idiag_dst, sizeof dst);
        if (!sameEnd(socket->idiag_family, src, socket->id.idiag_sport, local) ||
            !sameEnd(socket->idiag_family, dst, socket->id.idiag_dport, remote)) {
            found.kind = Found::None;
            continue;
        }
        ++sockets;
        found.kind = Found::Socket;
        found.state = socket->idiag_state;
        found.uid = socket->idiag_uid;
    }
    if (sockets > 1) return unknown("sock_diag named " + std::to_string(sockets) + " sockets with its ends");
    if (sockets == 0 && found.kind == Found::Unknown) return unknown("sock_diag named no socket");
    return found;
}

}  // namespace

uid_t overflowUser()
{
    constexpr uid_t kDefault = 65534;
    const Fd file(::open("/proc/sys/kernel/overflowuid", O_RDONLY | O_CLOEXEC));
    char text[16] = {};
    const ssize_t n = file.get() < 0 ? -1 : ::read(file.get(), text, sizeof text - 1);
    if (n <= 0) return kDefault;
    char* end = nullptr;
    errno = 0;
    const unsigned long uid = std::strtoul(text, &end, 10);
    if (errno != 0 || end == text || (*end != '\n' && *end != '\0') || uid > 0xFFFFFFFEul) return kDefault;
    return static_cast<uid_t>(uid);
}

bool ownUserCanBeTold(std::string& why)
{
    const uid_t own = ::geteuid();
    const uid_t overflow = overflowUser();
    if (own != overflow) return true;
    why = "this process runs as the overflow user (" + std::to_string(overflow) +
          "), the uid the kernel gives every user it cannot map into this user namespace: another user's "
          "socket cannot be told from its own";
    return false;
}

bool loopbackPeerIsOurs(int fd, std::string& why)
{
    sockaddr_storage ours{}, theirs{};
    socklen_t ourLen = sizeof ours, theirLen = sizeof theirs;
    End self, peer;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&ours), &ourLen) != 0 ||
        ::getpeername(fd, reinterpret_cast<sockaddr*>(&theirs), &theirLen) != 0) {
        why = std::string("a peer whose address cannot be read: ") + std::strerror(errno);
        return false;
    }
    if (!endOf(ours, self) || !endOf(theirs, peer) || self.family != peer.family) {
        why = "a peer that is not on TCP over IP";
        return false;
    }
    // As the overflow user, every socket of a user this namespace does not map would pass below.
    if (std::string cause; !ownUserCanBeTold(cause)) {
        why = peer.shown + ": its owner cannot be told (" + cause + ")";
        return false;
    }
    // Who cannot be told is not served.
    const Found found = lookUp(peer, self);
    switch (found.kind) {
    case Found::Unknown: why = peer.shown + ": its owner cannot be told (" + found.error + ")"; return false;
    case Found::None: why = peer.shown + ": no socket of this machine is its end (closed already, or not local)"; return false;
    case Found::Socket: break;
    }
    // A socket its program has closed is kept by the kernel in a closing state, listed as
    // root's: what it sent cannot be told to be its user's.
    if (found.state != TCP_ESTABLISHED) {
        why = peer.shown + ": its socket is no longer established (" + stateName(found.state) +
              "): its owner cannot be told";
        return false;
    }
    if (found.uid != ::geteuid()) {
        why = peer.shown + ": its socket belongs to user " + std::to_string(found.uid) + ", not to this one (" +
              std::to_string(::geteuid()) + ")";
        return false;
    }
    return true;
}

}  // namespace ve::platform
