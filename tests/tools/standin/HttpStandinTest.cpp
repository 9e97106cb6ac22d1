// The stand-in's HTTP port over real loopback sockets: every connection's thread is joined once
// it has finished, so it serves any number of requests; past its bound on open connections a
// new one is answered 503 at once, and served again once one ends.
#include "tools/standin/HttpStandin.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

// A connection to the stand-in that has sent a GET for `path`; -1 when it could not.
int sendGet(uint16_t port, const std::string& path)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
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
