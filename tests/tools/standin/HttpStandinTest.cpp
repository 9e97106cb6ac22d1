// The stand-in's HTTP port over real loopback sockets: every connection's thread is joined once
// it has finished, so it serves any number of requests; past its bound on open connections a
// new one is answered 503 at once, and served again once one ends. A client that never takes its
// answer is dropped after the send bound, so such clients never keep the server list from the
// game, and stop() closes a connection still open rather than wait on it. The listening socket
// keeps a burst of connects waiting to be accepted.
#include "tools/standin/HttpStandin.h"
#include "tools/standin/StandinServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// A connection to the stand-in that has sent a GET for `path`; -1 when it could not. A
// `receiveBuffer` keeps the client's buffer that small: a client that never reads then holds
// the answer back after a few kilobytes, however large the machine's buffers may grow.
int sendGet(uint16_t port, const std::string& path, int receiveBuffer = 0)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (receiveBuffer)
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const timeval bound{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
    const std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Everything the stand-in sends on `fd` until it closes the connection; the socket is closed.
std::string answerOn(int fd)
{
    std::string answer;
    char buffer[4096];
    for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
        answer.append(buffer, static_cast<size_t>(n));
    ::close(fd);
    return answer;
}

std::string get(uint16_t port, const std::string& path)
{
    const int fd = sendGet(port, path);
    return fd < 0 ? std::string("no connection") : answerOn(fd);
}

bool startsWith(const std::string& text, const std::string& start) { return text.compare(0, start.size(), start) == 0; }

// Waits, within a bound no working machine comes near, until `done` holds.
bool eventually(const std::function<bool()>& done)
{
    for (int i = 0; i < 12000; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

constexpr const char* kUpdatePack = "/velm/assets/update/pack.bin";

// Client sockets, closed together at the end of their scope.
struct Sockets : std::vector<int> {
    Sockets() = default;
    Sockets(const Sockets&) = delete;
    Sockets& operator=(const Sockets&) = delete;
    ~Sockets()
    {
        for (const int fd : *this)
            if (fd >= 0)
                ::close(fd);
    }
};

} // namespace

// Connections one after another, each served. A thread left unjoined keeps its stack mapped, so
// a process runs out of them after about 32,700 (the kernel's default map count); with a bound
// of two open connections the same fault refuses the third already, so 500 requests, 250 times
// the bound, show each thread joined without waiting on 33,000 of them.
TEST(HttpStandin, ServesConnectionAfterConnectionJoiningEachThread)
{
    constexpr int kRequests = 500;
    standin::HttpStandin http;
    http.setMaxConnections(2);
    http.route("/a", {200, "a"});
    ASSERT_TRUE(http.start());
    int served = 0;
    size_t mostHeld = 0;
    std::string unexpected;
    for (int i = 0; i < kRequests && unexpected.empty(); ++i) {
        const std::string answer = get(http.port(), "/a");
        if (startsWith(answer, "HTTP/1.1 200 ") && answer.size() > 1 && answer.back() == 'a')
            ++served;
        else
            unexpected = "request " + std::to_string(i) + ": " + answer;
        mostHeld = std::max(mostHeld, http.threadsHeld());
    }
    EXPECT_EQ(served, kRequests) << unexpected;
    EXPECT_EQ(http.hits("/a"), kRequests);
    EXPECT_EQ(http.refused(), 0);
    EXPECT_LE(mostHeld, 2u);
    http.stop();
    EXPECT_EQ(http.threadsHeld(), 0u);
}

// Three connections held open by answers that wait: a fourth is answered 503 at once (the
// client is told, not left waiting), and served once one of the three has ended.
TEST(HttpStandin, PastItsBoundAConnectionIsRefusedAtOnce)
{
    standin::HttpStandin http;
    http.setMaxConnections(3);
    standin::HttpStandin::Response held{200, "held body"};
    held.stallAfter = 0;
    held.held = true;
    http.route("/held", held);
    http.route("/a", {200, "a"});
    ASSERT_TRUE(http.start());
    std::vector<int> waiting;
    for (int i = 0; i < 3; ++i) {
        waiting.push_back(sendGet(http.port(), "/held"));
        ASSERT_GE(waiting.back(), 0);
    }
    for (int tries = 0; tries < 1000 && http.hits("/held") < 3; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(http.hits("/held"), 3);

    const std::string refused = get(http.port(), "/a");
    EXPECT_TRUE(startsWith(refused, "HTTP/1.1 503 ")) << refused;
    EXPECT_NE(refused.find("busy: 3 connections open"), std::string::npos) << refused;
    EXPECT_EQ(http.refused(), 1);
    EXPECT_EQ(http.hits("/a"), 0);
    EXPECT_EQ(http.threadsHeld(), 3u);

    http.release();
    for (const int fd : waiting) {
        const std::string answer = answerOn(fd);
        EXPECT_TRUE(startsWith(answer, "HTTP/1.1 200 ")) << answer;
        EXPECT_NE(answer.find("held body"), std::string::npos) << answer;
    }
    const std::string served = get(http.port(), "/a");
    EXPECT_TRUE(startsWith(served, "HTTP/1.1 200 ")) << served;
    EXPECT_EQ(http.refused(), 1);
}

// Clients that ask for the sample update (6 MiB) and never read it: each is dropped once its
// answer has waited the send bound, told in a line, and its thread is let go. As many of them
// as the stand-in serves at once do not keep the game's server list from being answered.
TEST(HttpStandin, ClientsThatNeverTakeTheirAnswerAreDropped)
{
    standin::HttpStandin http;
    http.setSendBound(std::chrono::milliseconds(200));
    http.offerSampleUpdate();
    http.route("/qx/serverlist.xml", {200, standin::HttpStandin::serverList(2001, 2002)});
    ASSERT_TRUE(http.start());
    testing::internal::CaptureStderr();
    // Closed before the stand-in stops, whatever ends the test.
    Sockets neverReading;
    for (size_t i = 0; i < standin::HttpStandin::kMaxConnections; ++i) {
        neverReading.push_back(sendGet(http.port(), kUpdatePack, 4096));
        EXPECT_GE(neverReading.back(), 0);
    }
    const bool allDropped = eventually([&] { return http.dropped() == static_cast<int>(neverReading.size()); });
    const std::string told = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(allDropped) << http.dropped() << " of " << neverReading.size() << " dropped";
    EXPECT_EQ(http.hits(kUpdatePack), static_cast<int>(neverReading.size()));
    EXPECT_NE(told.find("connection(s) dropped: the client did not take its answer within 200 ms (the last: GET " +
                        std::string(kUpdatePack) + ")"),
              std::string::npos)
        << told;
    EXPECT_TRUE(eventually([&] { return http.threadsHeld() == 0; })) << http.threadsHeld();

    const std::string list = get(http.port(), "/qx/serverlist.xml");
    EXPECT_TRUE(startsWith(list, "HTTP/1.1 200 ")) << list.substr(0, 200);
    EXPECT_NE(list.find("gameserver=\"127.0.0.1:2002\""), std::string::npos) << list.substr(0, 200);
    // Each dropped client finds its connection reset.
    for (const int fd : neverReading) {
        pollfd p{fd, 0, 0};
        int error = 0;
        socklen_t size = sizeof error;
        EXPECT_EQ(::poll(&p, 1, 0), 1);
        EXPECT_TRUE(p.revents & POLLHUP) << p.revents;
        EXPECT_EQ(::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size), 0);
        EXPECT_EQ(error, ECONNRESET);
    }
    EXPECT_EQ(http.refused(), 0);
}

// stop() with a client connected that has asked for the update and reads nothing (under a send
// bound that would hold it for an hour): the connection is closed and stop() returns.
TEST(HttpStandin, StopClosesAConnectionItsClientLeavesWaiting)
{
    standin::HttpStandin http;
    http.setSendBound(std::chrono::hours(1));
    http.offerSampleUpdate();
    ASSERT_TRUE(http.start());
    Sockets client;   // closed before the stand-in stops, whatever ends the test
    client.push_back(sendGet(http.port(), kUpdatePack, 4096));
    ASSERT_GE(client[0], 0);
    ASSERT_TRUE(eventually([&] { return http.hits(kUpdatePack) == 1; }));
    auto stopped = std::async(std::launch::async, [&http] { http.stop(); });
    if (stopped.wait_for(std::chrono::seconds(120)) != std::future_status::ready) {
        ADD_FAILURE() << "stop() still waits on the connection";
        // A reset from the client lets it end, so that the test itself ends.
        const linger reset{1, 0};
        ::setsockopt(client[0], SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        ::close(std::exchange(client[0], -1));
        stopped.wait();
        return;
    }
    EXPECT_EQ(http.threadsHeld(), 0u);
    EXPECT_EQ(http.dropped(), 0);
    // The client finds its connection ended: what was sent, then the end, never more waiting.
    const std::string answer = answerOn(std::exchange(client[0], -1));
    EXPECT_TRUE(startsWith(answer, "HTTP/1.1 200 ")) << answer.substr(0, 100);
    EXPECT_LT(answer.size(), size_t{6} << 20);
}

// Connects made while nobody accepts (the accept loop busy) all wait to be accepted: the
// backlog holds as many as the HTTP port serves at once, and more.
TEST(StandinListen, ABurstOfConnectsWaitsToBeAccepted)
{
    constexpr int kConnects = 2 * static_cast<int>(standin::HttpStandin::kMaxConnections);
    uint16_t port = 0;
    const int listener = standin::listenLoopback(0, port);
    ASSERT_GE(listener, 0);
    std::vector<int> clients;
    for (int i = 0; i < kConnects; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(port);
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const int rc = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        EXPECT_TRUE(rc == 0 || errno == EINPROGRESS) << std::strerror(errno);
        clients.push_back(fd);
    }
    // Each connect completes once the kernel has queued it for accepting; one past the backlog
    // would be dropped and tried again later, and never complete while nobody accepts.
    int connected = 0;
    eventually([&] {
        connected = 0;
        for (const int fd : clients) {
            pollfd p{fd, POLLOUT, 0};
            int error = -1;
            socklen_t size = sizeof error;
            if (::poll(&p, 1, 0) == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0)
                ++connected;
        }
        return connected == kConnects;
    });
    EXPECT_EQ(connected, kConnects);
    int accepted = 0;
    eventually([&] {
        for (int fd; (fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC)) >= 0; ++accepted)
            ::close(fd);
        return accepted >= connected;
    });
    EXPECT_EQ(accepted, kConnects);
    for (const int fd : clients)
        ::close(fd);
    ::close(listener);
}
