// Over real loopback sockets: the peer of a connection is ours only while its socket is
// established and owned by this user; a socket its program closed right after sending, another
// user's, and anything that cannot be told are refused, however many other sockets the machine
// holds. As the overflow user (in a user namespace of its own) no owner can be told at all.
#include "platform/net/LoopbackPeer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

constexpr uid_t kNobody = 65534;

// Sockets closed when the test ends.
struct Sockets {
    Sockets() = default;
    Sockets(const Sockets&) = delete;
    Sockets& operator=(const Sockets&) = delete;
    ~Sockets()
    {
        for (const int fd : fds)
            ::close(fd);
    }
    int add(int fd)
    {
        fds.push_back(fd);
        return fd;
    }
    std::vector<int> fds;
};

// A listening socket on 127.0.0.1 at a free port.
class Listener {
public:
    Listener()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && ::listen(m_fd, 4096) == 0 &&
            ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
            m_port = ntohs(addr.sin_port);
    }
    ~Listener() { ::close(m_fd); }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    uint16_t port() const { return m_port; }
    int fd() const { return m_fd; }
    // The next connection, or -1 when none comes within ten seconds.
    int accept() const
    {
        pollfd ready{m_fd, POLLIN, 0};
        return ::poll(&ready, 1, 10000) == 1 ? ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC) : -1;
    }
    // Whether the peer of the next connection is told ours; `why` says why not.
    bool nextIsOurs(std::string& why) const
    {
        const int fd = accept();
        if (fd < 0) {
            why = "no connection came";
            return false;
        }
        const bool ours = ve::platform::loopbackPeerIsOurs(fd, why);
        ::close(fd);
        return ours;
    }

private:
    int m_fd = -1;
    uint16_t m_port = 0;
};

// A socket connected to the listener at `port`: an IPv4 one, or a dual-stack IPv6 one reaching
// it at its mapped address. -1 when the connection fails. Allocates nothing (a forked child
// of a threaded process uses it).
int connectTo(uint16_t port, int family = AF_INET)
{
    const int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int connected = -1;
    if (family == AF_INET) {
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(port);
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    } else {
        sockaddr_in6 addr{};
        addr.sin6_family = AF_INET6;
        addr.sin6_port = htons(port);
        inet_pton(AF_INET6, "::ffff:127.0.0.1", &addr.sin6_addr);
        connected = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    }
    if (connected != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Runs `body` in a child process that acts as user nobody when this one is root (as this user
// otherwise); the child's exit code is what body returns, 100 when it could not change user.
template <typename Body>
pid_t child(Body body)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            _exit(100);
        _exit(body());
    }
    return pid;
}

int exitCodeOf(pid_t pid)
{
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

TEST(LoopbackPeer, OnlyAnEstablishedSocketOfThisUserIsOurs)
{
    const Listener listener;
    ASSERT_NE(listener.port(), 0);
    struct Case {
        const char* name;
        int family;
        bool closeAfterSending;
        bool ours;
    };
    const Case cases[] = {
        {"an IPv4 socket", AF_INET, false, true},
        {"a dual-stack IPv6 socket", AF_INET6, false, true},
        // Its program let it go: the kernel keeps it closing, listed as root's.
        {"a socket closed right after sending", AF_INET, true, false},
        {"a dual-stack socket closed right after sending", AF_INET6, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sockets sockets;
        const int fd = connectTo(listener.port(), c.family);
        ASSERT_GE(fd, 0);
        const bool sent = ::send(fd, "receipt", 7, MSG_NOSIGNAL) == 7;
        if (c.closeAfterSending)
            ::close(fd);
        else
            sockets.add(fd);
        ASSERT_TRUE(sent);
        std::string why;
        EXPECT_EQ(listener.nextIsOurs(why), c.ours) << why;
        if (c.closeAfterSending) {
            EXPECT_TRUE(contains(why, "no longer established")) << why;
        }
    }
}

// The stand-in run as root: another user's socket is refused while it is open and when it was
// closed right after sending (the closing socket the kernel keeps is listed as root's).
TEST(LoopbackPeer, AnotherUsersSocketIsRefusedOpenOrClosedAtOnce)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as another user needs root: not run";
    const Listener listener;
    ASSERT_NE(listener.port(), 0);
    const uint16_t port = listener.port();
    {
        SCOPED_TRACE("held open");
        int hold[2];
        ASSERT_EQ(::pipe(hold), 0);
        const pid_t other = child([&] {
            ::close(hold[1]);
            const int fd = connectTo(port);
            if (fd < 0 || ::send(fd, "receipt", 7, MSG_NOSIGNAL) != 7)
                return 1;
            char end;
            (void)!::read(hold[0], &end, 1);   // until the test is done with it
            return 0;
        });
        ::close(hold[0]);
        std::string why;
        EXPECT_FALSE(listener.nextIsOurs(why));
        EXPECT_TRUE(contains(why, "belongs to user 65534")) << why;
        ::close(hold[1]);
        EXPECT_EQ(exitCodeOf(other), 0);
    }
    {
        SCOPED_TRACE("closed at once");
        const pid_t other = child([&] {
            const int fd = connectTo(port);
            if (fd < 0 || ::send(fd, "receipt", 7, MSG_NOSIGNAL) != 7)
                return 1;
            ::close(fd);
            return 0;
        });
        ASSERT_EQ(exitCodeOf(other), 0);   // its socket is closed before the connection is looked at
        std::string why;
        EXPECT_FALSE(listener.nextIsOurs(why));
        EXPECT_TRUE(contains(why, "no longer established")) << why;
    }
}

// 20,000 sockets of another process (another user's when run as root) and their accepted ends:
// the one socket asked for is still found and told right.
TEST(LoopbackPeer, TheAnswerHoldsAmongTwentyThousandOtherSockets)
{
    constexpr int kConnections = 10000;   // two sockets each
    const Listener listener;
    ASSERT_NE(listener.port(), 0);
    const uint16_t port = listener.port();
    int ready[2], hold[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(hold), 0);
    const pid_t other = child([&] {
        ::close(ready[0]);
        ::close(hold[1]);
        char told = 'k';
        for (int i = 0; i < kConnections && told == 'k'; ++i)
            told = connectTo(port) >= 0 ? 'k' : 'f';
        if (::write(ready[1], &told, 1) != 1 || told != 'k')
            return 1;
        char end;
        (void)!::read(hold[0], &end, 1);   // holds them until the test is done
        return 0;
    });
    ::close(ready[1]);
    ::close(hold[0]);
    Sockets accepted;
    accepted.fds.reserve(kConnections);
    // Accepted as they come: the child stops at the first connection that fails.
    while (static_cast<int>(accepted.fds.size()) < kConnections) {
        pollfd either[2] = {{listener.fd(), POLLIN, 0}, {ready[0], POLLIN, 0}};
        if (::poll(either, 2, 30000) <= 0 || !(either[0].revents & POLLIN))
            break;
        accepted.add(::accept4(listener.fd(), nullptr, nullptr, SOCK_CLOEXEC));
    }
    char told = 0;
    EXPECT_EQ(::read(ready[0], &told, 1), 1);
    EXPECT_EQ(told, 'k') << "the other process could not open its connections";
    EXPECT_EQ(accepted.fds.size(), static_cast<size_t>(kConnections));

    if (told == 'k') {
        Sockets mine;
        ASSERT_GE(mine.add(connectTo(port)), 0);
        std::string why;
        EXPECT_TRUE(listener.nextIsOurs(why)) << why;
        // The peers of the other process: its user's, so ours only when that is this user.
        const bool otherIsUs = ::geteuid() != 0;
        for (const int fd : {accepted.fds.front(), accepted.fds[kConnections / 2], accepted.fds.back()}) {
            EXPECT_EQ(ve::platform::loopbackPeerIsOurs(fd, why), otherIsUs) << why;
            if (!otherIsUs) {
                EXPECT_TRUE(contains(why, "belongs to user 65534")) << why;
            }
        }
    }
    ::close(hold[1]);
    ::close(ready[0]);
    EXPECT_EQ(exitCodeOf(other), 0);
}

// In a user namespace that maps no user to this process, it is the overflow user, and sock_diag
// names every user outside that uid too: a connection from outside (another user's when run as
// root) would pass for its own. Every peer is refused, saying why.
TEST(LoopbackPeer, AsTheOverflowUserNoPeerIsOurs)
{
    int toldPort[2], toldVerdict[2], hold[2];
    ASSERT_EQ(::pipe(toldPort), 0);
    ASSERT_EQ(::pipe(toldVerdict), 0);
    ASSERT_EQ(::pipe(hold), 0);
    // The server's side, in a user namespace of its own: "skip", or the port it listens on, then
    // its verdict on the one connection that comes.
    const pid_t server = ::fork();
    if (server == 0) {
        ::close(toldPort[0]);
        ::close(toldVerdict[0]);
        auto tell = [](int fd, const std::string& text) {
            return ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        };
        if (::unshare(CLONE_NEWUSER) != 0 || ::geteuid() != ve::platform::overflowUser()) {
            tell(toldPort[1], "skip");
            _exit(0);
        }
        const Listener listener;
        if (!tell(toldPort[1], std::to_string(listener.port())))
            _exit(1);
        ::close(toldPort[1]);
        std::string why;
        const bool ours = listener.nextIsOurs(why);
        std::string ownWhy;
        const bool ownTold = ve::platform::ownUserCanBeTold(ownWhy);
        const std::string verdict = std::string(ours ? "ours" : "refused") + (ownTold ? " told" : " untold");
        _exit(tell(toldVerdict[1], verdict + "\n" + why) ? 0 : 1);
    }
    ::close(toldPort[1]);
    ::close(toldVerdict[1]);
    char text[4096];
    const ssize_t portBytes = ::read(toldPort[0], text, sizeof text - 1);
    ::close(toldPort[0]);
    ASSERT_GT(portBytes, 0);
    const std::string port(text, static_cast<size_t>(portBytes));
    if (port == "skip") {
        ::close(toldVerdict[0]);
        ::close(hold[0]);
        ::close(hold[1]);
        EXPECT_EQ(exitCodeOf(server), 0);
        GTEST_SKIP() << "no user namespace of its own can be made here: not run";
    }
    const uint16_t serverPort = static_cast<uint16_t>(std::stoi(port));
    const pid_t other = child([&] {
        ::close(hold[1]);
        const int fd = connectTo(serverPort);
        if (fd < 0 || ::send(fd, "receipt", 7, MSG_NOSIGNAL) != 7)
            return 1;
        char end;
        (void)!::read(hold[0], &end, 1);   // until the verdict is in
        return 0;
    });
    ::close(hold[0]);
    std::string verdict;
    for (ssize_t n; (n = ::read(toldVerdict[0], text, sizeof text)) > 0;)
        verdict.append(text, static_cast<size_t>(n));
    ::close(toldVerdict[0]);
    ::close(hold[1]);
    EXPECT_EQ(exitCodeOf(other), 0);
    EXPECT_EQ(exitCodeOf(server), 0);
    EXPECT_TRUE(contains(verdict, "refused untold\n")) << verdict;
    EXPECT_TRUE(contains(verdict, ": its owner cannot be told (this process runs as the overflow user (")) << verdict;
}

} // namespace
