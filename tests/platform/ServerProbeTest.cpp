// The bare connect that asks whether a server takes connections before the HTTP library is
// loaded: the servers it can ask (IPv4 URLs only) and each way the answer can go, against
// loopback sockets.
#include "platform/net/ServerProbe.h"
#include "platform/net/TcpSocket.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using ve::platform::ProbeResult;
using ve::platform::probeServer;

// A loopback TCP socket bound to a free port; listening with the backlog given, or not at all.
struct LoopbackPort {
    int fd = -1;
    unsigned short port = 0;
    explicit LoopbackPort(int backlog)
    {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof addr;
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) != 0)
            return;
        port = ntohs(addr.sin_port);
        if (backlog >= 0 && ::listen(fd, backlog) != 0) port = 0;
    }
    ~LoopbackPort()
    {
        if (fd >= 0) ::close(fd);
    }
};

TEST(ServerProbe, OnlyIpv4UrlsNameAServer)
{
    const struct {
        const char* url;
        bool named;
        const char* host;
        unsigned short port;
    } cases[] = {
        {"http://127.0.0.1:8080/velm/assets/res_crc.txt", true, "127.0.0.1", 8080},
        {"http://10.1.2.3/qx/serverlist.xml", true, "10.1.2.3", 80},
        {"https://10.1.2.3?x=1", true, "10.1.2.3", 443},
        {"http://127.0.0.1:1", true, "127.0.0.1", 1},
        {"http://example.com:8080/", false, "", 0},
        {"http://127.0.0.1:0/", false, "", 0},
        {"http://127.0.0.1:65536/", false, "", 0},
        {"http://127.0.0.1:80x/", false, "", 0},
        {"http://127.0.0.1:/", false, "", 0},
        {"ftp://127.0.0.1/", false, "", 0},
        {"127.0.0.1:8080", false, "", 0},
    };
    for (const auto& c : cases) {
        std::string host = "kept";
        unsigned short port = 7;
        EXPECT_EQ(ve::platform::ipv4UrlServer(c.url, host, port), c.named) << c.url;
        if (c.named) {
            EXPECT_EQ(host, c.host) << c.url;
            EXPECT_EQ(port, c.port) << c.url;
        } else {
            EXPECT_EQ(host, "kept") << c.url;
        }
    }
}

// A transfer through a proxy never reaches its server directly, so the server is not asked.
TEST(ServerProbe, AProxyInTheEnvironmentIsSeen)
{
    const char* names[] = {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"};
    std::vector<std::pair<std::string, std::string>> saved;
    for (const char* name : names) {
        if (const char* value = std::getenv(name)) saved.emplace_back(name, value);
        ::unsetenv(name);
    }
    EXPECT_FALSE(ve::platform::proxyConfigured());
    for (const char* name : names) {
        ::setenv(name, "", 1);
        EXPECT_FALSE(ve::platform::proxyConfigured()) << name << " empty";
        ::setenv(name, "http://10.0.0.1:3128", 1);
        EXPECT_TRUE(ve::platform::proxyConfigured()) << name;
        ::unsetenv(name);
    }
    for (const auto& [name, value] : saved) ::setenv(name.c_str(), value.c_str(), 1);
}

TEST(ServerProbe, ListeningClosedAndSilentServers)
{
    LoopbackPort listening(8);
    ASSERT_NE(listening.port, 0);
    EXPECT_EQ(probeServer("127.0.0.1", listening.port, 5000), ProbeResult::Reached);

    LoopbackPort closed(-1);   // bound, never listening: connections are refused
    ASSERT_NE(closed.port, 0);
    EXPECT_EQ(probeServer("127.0.0.1", closed.port, 5000), ProbeResult::Refused);

    // A listener whose queue is full drops further connection requests: they stay pending.
    LoopbackPort full(0);
    ASSERT_NE(full.port, 0);
    ve::platform::TcpSocket queued[2];
    for (auto& socket : queued)
        socket.connect("127.0.0.1", full.port);
    EXPECT_EQ(probeServer("127.0.0.1", full.port, 100), ProbeResult::TimedOut);
    const std::atomic<bool> closing{true};
    EXPECT_EQ(probeServer("127.0.0.1", full.port, 5000, &closing), ProbeResult::Cancelled);
}

} // namespace
