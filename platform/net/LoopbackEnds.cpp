/*
 * Walks /proc/self/fd and queries each socket descriptor with fstat, getsockopt, getsockname,
 * getpeername and the SIOCOUTQ ioctl, none of which changes the socket. Loopback sockets still in
 * SYN_SENT are kept whatever their peer. Connected ones are kept only when their peer is a
 * loopback port in `ports`, with byte counts from tcp_info and the send queue. Both functions need
 * a tcp_info that reaches past tcpi_bytes_received (kCountsEnd).
 */
#include "platform/net/LoopbackEnds.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <linux/sockios.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>

namespace ve::platform {

namespace {

// The byte counts come late in tcp_info: a kernel whose tcp_info ends before them cannot tell.
constexpr socklen_t kCountsEnd = offsetof(tcp_info, tcpi_bytes_received) + sizeof(uint64_t);

bool isLoopback(const sockaddr_in& addr) { return (ntohl(addr.sin_addr.s_addr) >> 24) == 127; }

class Dir {
public:
    explicit Dir(const char* path) : m_dir(::opendir(path)) {}
    ~Dir()
    {
        if (m_dir)
            ::closedir(m_dir);
    }
    Dir(const Dir&) = delete;
    Dir& operator=(const Dir&) = delete;
    DIR* get() const { return m_dir; }

private:
    DIR* m_dir;
};

} // namespace

bool listConnectingEnds(const std::vector<uint16_t>& ports, std::vector<ConnectingEnd>& ends, std::string& error)
{
    ends.clear();
    const Dir fds("/proc/self/fd");
    if (!fds.get()) {
        error = std::string("this process's descriptors cannot be listed: ") + std::strerror(errno);
        return false;
    }
    const auto ours = [&](uint16_t port) { return std::find(ports.begin(), ports.end(), port) != ports.end(); };
    std::vector<int> numbers;
    // Numbers are gathered before any descriptor is queried. Names with no digits ("." and "..")
    // fail the strtol check, and the directory stream's own descriptor is skipped.
    while (const dirent* entry = ::readdir(fds.get())) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        if (end != entry->d_name && *end == '\0' && fd != ::dirfd(fds.get()))
            numbers.push_back(static_cast<int>(fd));
    }
    std::sort(numbers.begin(), numbers.end());
    // Only queries that change nothing: the descriptors belong to the game and the servers.
    for (const int fd : numbers) {
        struct stat st{};
        int domain = 0, protocol = 0;
        socklen_t size = sizeof domain;
        if (::fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode) ||
            ::getsockopt(fd, SOL_SOCKET, SO_DOMAIN, &domain, &size) != 0 || domain != AF_INET)
            continue;
        size = sizeof protocol;
        if (::getsockopt(fd, SOL_SOCKET, SO_PROTOCOL, &protocol, &size) != 0 || protocol != IPPROTO_TCP)
            continue;
        sockaddr_in local{};
        socklen_t localSize = sizeof local;
        // Drops non-loopback sockets and the servers' own sockets, whose local port is one of
        // `ports`.
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0 || !isLoopback(local) ||
            ours(ntohs(local.sin_port)))
            continue;
        // The send queue first: an acknowledgement that comes between the two reads can only
        // make the sum larger than what was written, never smaller.
        int unacked = 0;
        const bool queued = ::ioctl(fd, SIOCOUTQ, &unacked) == 0;
        tcp_info info{};
        socklen_t infoSize = sizeof info;
        if (::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &infoSize) != 0)
            continue;
        ConnectingEnd end;
        end.addr = local.sin_addr.s_addr;
        end.port = ntohs(local.sin_port);
        end.state = info.tcpi_state;
        // A socket still connecting is kept with serverPort 0 and zero counts, before its peer is
        // checked.
        if (end.state == kSynSent) {
            ends.push_back(end);
            continue;
        }
        sockaddr_in remote{};
        socklen_t remoteSize = sizeof remote;
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&remote), &remoteSize) != 0 || !isLoopback(remote) ||
            !ours(ntohs(remote.sin_port)))
            continue;
        // The counts are required only for an end connected to one of `ports`; lacking them fails
        // the whole listing rather than give wrong sums.
        if (infoSize < kCountsEnd || !queued) {
            error = "the kernel does not count a connection's bytes";
            return false;
        }
        end.serverPort = ntohs(remote.sin_port);
        // The connecting end counts its SYN among the bytes acknowledged.
        const uint64_t acked = info.tcpi_bytes_acked;
        // For example, 101 bytes acked and 20 in the send queue gives 100 + 20 = 120 written. An
        // acked count of 0 stays 0 instead of wrapping.
        end.written = (acked > 0 ? acked - 1 : 0) + static_cast<uint64_t>(unacked);
        end.received = info.tcpi_bytes_received;
        ends.push_back(end);
    }
    return true;
}

bool bytesReceived(int fd, uint64_t& received)
{
    tcp_info info{};
    socklen_t size = sizeof info;
    // A tcp_info that ends before tcpi_bytes_received yields false.
    if (::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &size) != 0 || size < kCountsEnd)
        return false;
    received = info.tcpi_bytes_received;
    return true;
}

}  // namespace ve::platform
