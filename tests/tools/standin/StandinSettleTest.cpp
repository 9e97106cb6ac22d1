// Over real loopback sockets, with the client in this process as a scripted run's game is: once
// settle() returns, every exchange between the client and the stand-in has come to rest (a
// connect taken or refused, a request read and its answer at the client, a reset or close seen
// by the other side); while something cannot come to rest, settle() says what; a stand-in asked
// to serve only inside settle() does nothing while the client's frame runs; and the kernel
// counts each end's bytes as the stand-in reads them.
#include "platform/net/LoopbackEnds.h"
#include "tools/standin/StandinServer.h"
#include "tests/tools/standin/RequestFrame.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace standin {
namespace {

using ve::platform::ConnectingEnd;
using ve::platform::listConnectingEnds;

using test::request;

// Answers each request with a frame of the same id holding its body, and `extra` bytes more.
class Echo : public Script {
public:
    explicit Echo(size_t extra = 0) : m_extra(extra) {}
    void onRequest(Port, const Request& req, const ReplyFn& reply, const HangUpFn&) override
    {
        reply(frame(req.id, req.body));
        if (m_extra)
            reply(std::string(m_extra, 'x'));
    }

private:
    size_t m_extra;
};

// A non-blocking client socket connecting to 127.0.0.1:port, as the game's connector makes one.
class Client {
public:
    explicit Client(uint16_t port, int receiveBuffer = 0)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (receiveBuffer)
            ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(port);
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_started = ::connect(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 || errno == EINPROGRESS;
    }
    ~Client() { close(); }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    bool started() const { return m_started; }
    // What the connect came to, without waiting: 0 when connected, the error when refused,
    // EINPROGRESS while it goes on.
    int connectResult() const
    {
        pollfd p{m_fd, POLLOUT, 0};
        if (::poll(&p, 1, 0) != 1)
            return EINPROGRESS;
        int error = 0;
        socklen_t size = sizeof error;
        ::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &size);
        return error;
    }
    bool send(const std::string& bytes) const
    {
        return ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    // What is there to read now, without waiting; `error` gets errno of a failed read, -1 for
    // the peer's close, 0 otherwise.
    std::string readNow(int& error) const
    {
        std::string all;
        char buf[65536];
        error = 0;
        for (;;) {
            const ssize_t n = ::recv(m_fd, buf, sizeof buf, MSG_DONTWAIT);
            if (n > 0) {
                all.append(buf, static_cast<size_t>(n));
                continue;
            }
            if (n == 0)
                error = -1;
            else if (errno != EAGAIN && errno != EWOULDBLOCK)
                error = errno;
            return all;
        }
    }
    // Reads until `size` bytes came (each wait for more bounded); what came.
    size_t readUntil(size_t size) const
    {
        size_t got = 0;
        int error = 0;
        while (got < size && error == 0) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 30000) != 1)
                break;
            got += readNow(error).size();
        }
        return got;
    }
    // Whether something came to read within `ms` of waiting.
    bool readable(int ms) const
    {
        pollfd p{m_fd, POLLIN, 0};
        return ::poll(&p, 1, ms) == 1;
    }
    // Closes with a reset (unread bytes or not).
    void reset()
    {
        linger lg{1, 0};
        ::setsockopt(m_fd, SOL_SOCKET, SO_LINGER, &lg, sizeof lg);
        close();
    }
    void close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd = -1;
    bool m_started = false;
};

// A port nobody listens on: one a listener has just given up.
uint16_t closedPort()
{
    uint16_t port = 0;
    const int fd = listenLoopback(0, port);
    ::close(fd);
    return port;
}

TEST(StandinSettle, EveryExchangeIsAtRestOnceItReturns)
{
    StandinServer server(std::make_shared<Echo>());
    ASSERT_TRUE(server.start());

    // A connect: taken here, and the client knows.
    Client client(server.port(Port::Game));
    ASSERT_TRUE(client.started());
    ASSERT_TRUE(server.settle()) << server.unsettledReason();
    EXPECT_EQ(server.accepted(Port::Game), 1);
    EXPECT_EQ(client.connectResult(), 0);

    // Requests: read and answered here, the answers whole at the client.
    ASSERT_TRUE(client.send(request(7, 1, "first") + request(8, 2, "second")));
    ASSERT_TRUE(server.settle()) << server.unsettledReason();
    EXPECT_EQ(server.requests(Port::Game).size(), 2u);
    int error = 0;
    EXPECT_EQ(client.readNow(error), frame(7, "first") + frame(8, "second"));
    EXPECT_EQ(error, 0);

    // Bytes pushed at the client by a command.
    server.sendFrame(Port::Game, 9, "pushed");
    ASSERT_TRUE(server.settle()) << server.unsettledReason();
    EXPECT_EQ(client.readNow(error), frame(9, "pushed"));

    // Nothing new: at rest at once, and still so.
    EXPECT_TRUE(server.settle());
    EXPECT_EQ(client.readNow(error), "");

    // A reset here: the client's next read finds it.
    server.reset(Port::Game);
    ASSERT_TRUE(server.settle()) << server.unsettledReason();
    client.readNow(error);
    EXPECT_EQ(error, ECONNRESET);

    // The client's close, and its reset with the answer unread: both seen here.
    Client closing(server.port(Port::Login));
    Client resetting(server.port(Port::Login));
    ASSERT_TRUE(server.settle()) << server.unsettledReason();
    ASSERT_EQ(server.openConnections(Port::Login), 2);
    ASSERT_TRUE(resetting.send(request(7, 1, "unread")));
    ASSERT_TRUE(server.settle()) << server.unsettledReason();
    closing.close();
    resetting.reset();
    ASSERT_TRUE(server.settle()) << server.unsettledReason();
    EXPECT_EQ(server.openConnections(Port::Login), 0);

    // A connect nobody takes: refused, and the client knows.
    Client refused(closedPort());
    ASSERT_TRUE(server.settle()) << server.unsettledReason();
    EXPECT_EQ(refused.connectResult(), ECONNREFUSED);
}

// Served only inside settle(), as a scripted run's stand-in is: what the client sends while its
// frame runs is read and answered at the next settle(), never meanwhile, however long the frame
// takes; a command runs at once.
TEST(StandinSettle, ServedOnlyInsideSettleWhenAsked)
{
    StandinServer server(std::make_shared<Echo>());
    StandinServer::Options options;
    options.onlyInSettle = true;
    ASSERT_TRUE(server.start(options));
    Client client(server.port(Port::Game));
    ASSERT_TRUE(server.settle()) << server.unsettledReason();
    EXPECT_EQ(server.accepted(Port::Game), 1);

    ASSERT_TRUE(client.send(request(7, 1, "in a frame")));
    EXPECT_FALSE(client.readable(300));
    EXPECT_TRUE(server.requests(Port::Game).empty());
    ASSERT_TRUE(server.settle()) << server.unsettledReason();
    int error = 0;
    EXPECT_EQ(client.readNow(error), frame(7, "in a frame"));

    // A command runs between frames: what it pushes goes out at once (a reset after it finds
    // it sent).
    server.sendFrame(Port::Game, 9, "pushed");
    server.sync();
    ASSERT_TRUE(server.settle()) << server.unsettledReason();
    EXPECT_EQ(client.readNow(error), frame(9, "pushed"));

    // Its close too waits for a settle() to be seen here.
    client.close();
    ASSERT_TRUE(server.settle()) << server.unsettledReason();
    EXPECT_EQ(server.openConnections(Port::Game), 0);
}

// The kernel's counts that settle() compares: the connecting end's bytes written (its close
// one more) against the bytes the stand-in's end took in, and the other way round.
TEST(StandinSettle, TheKernelCountsEachEndsBytes)
{
    StandinServer server(std::make_shared<Echo>());
    ASSERT_TRUE(server.start());
    Client client(server.port(Port::Game));
    const std::string sent = request(7, 1, "twelve bytes");
    ASSERT_TRUE(server.settle()) << server.unsettledReason();
    ASSERT_TRUE(client.send(sent));
    ASSERT_TRUE(server.settle()) << server.unsettledReason();

    std::vector<ConnectingEnd> ends;
    std::string error;
    ASSERT_TRUE(listConnectingEnds({server.port(Port::Login), server.port(Port::Game)}, ends, error)) << error;
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].serverPort, server.port(Port::Game));
    EXPECT_EQ(ends[0].state, ve::platform::kEstablished);
    EXPECT_EQ(ends[0].written, sent.size());
    EXPECT_EQ(ends[0].received, frame(7, "twelve bytes").size());
    // The stand-in's own end, seen from the client's side of the same descriptors: left out.
    EXPECT_TRUE(listConnectingEnds({server.port(Port::Game)}, ends, error));
    EXPECT_EQ(ends.size(), 1u);
}

// A client that reads nothing of a long answer keeps the exchange from rest: settle() gives up
// after its bound and says why; once the client read it all, it is at rest again. A client that
// resets with such an answer half written is let go here.
TEST(StandinSettle, WhatCannotComeToRestIsNamed)
{
    // More than the kernel's buffers hold at both ends together.
    constexpr size_t kLong = 8 * 1024 * 1024;
    const size_t answer = frame(7, "long").size() + kLong;
    StandinServer server(std::make_shared<Echo>(kLong));
    ASSERT_TRUE(server.start());
    Client client(server.port(Port::Game), 65536);
    ASSERT_TRUE(client.send(request(7, 1, "long")));
    // (Bounded waits until the stand-in has looked once.)
    for (int i = 0; i < 100 && server.unsettledReason().empty(); ++i)
        EXPECT_FALSE(server.settle(100));
    EXPECT_NE(server.unsettledReason().find("not yet at the client"), std::string::npos) << server.unsettledReason();
    ASSERT_EQ(client.readUntil(answer), answer);
    EXPECT_TRUE(server.settle()) << server.unsettledReason();

    Client resetting(server.port(Port::Game), 65536);
    ASSERT_TRUE(resetting.send(request(7, 2, "long")));
    EXPECT_FALSE(server.settle(100));
    resetting.reset();
    EXPECT_TRUE(server.settle()) << server.unsettledReason();
    EXPECT_EQ(server.openConnections(Port::Game), 1);
}

// A client that takes none of what waits for it on the game port (a long push it never reads)
// is dropped, reset, once the send bound has passed without a byte taken, with a line naming it;
// another connection, with nothing waiting for its client, is kept.
TEST(StandinSettle, AClientThatTakesNothingIsDroppedAfterTheSendBound)
{
    StandinServer server(std::make_shared<Echo>());
    StandinServer::Options options;
    options.sendBound = std::chrono::milliseconds(200);
    ASSERT_TRUE(server.start(options));
    Client reading(server.port(Port::Login));
    Client neverReading(server.port(Port::Game), 4096);
    ASSERT_TRUE(server.settle()) << server.unsettledReason();
    ASSERT_EQ(server.openConnections(Port::Game), 1);
    testing::internal::CaptureStderr();
    server.sendBytes(Port::Game, std::string(8 * 1024 * 1024, 'x'));
    bool dropped = false;
    for (int i = 0; i < 12000 && !dropped; ++i) {
        dropped = server.openConnections(Port::Game) == 0;
        if (!dropped)
            ::usleep(10 * 1000);
    }
    const std::string told = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(dropped);
    EXPECT_NE(told.find("velm_standin: a game connection dropped: its client took none of the "), std::string::npos)
        << told;
    EXPECT_NE(told.find(" bytes waiting for it within 200 ms"), std::string::npos) << told;
    int error = 0;
    while (error == 0 && neverReading.readable(30000))
        neverReading.readNow(error);
    EXPECT_EQ(error, ECONNRESET);

    ASSERT_TRUE(reading.send(request(7, 1, "still here")));
    ASSERT_TRUE(server.settle()) << server.unsettledReason();
    EXPECT_EQ(reading.readNow(error), frame(7, "still here"));
    EXPECT_EQ(server.openConnections(Port::Login), 1);
}

} // namespace
} // namespace standin
