// What the connections do with broken streams, refused connects and failed sends.
#include "NetFixture.h"

#include <atomic>
#include <cstring>
#include <poll.h>

using standin::Port;

namespace {
// A loopback port with nobody listening on it.
uint16_t closedPort()
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}
} // namespace

// Frames the game connection must refuse without copying a byte (a protocol error: logged
// once with its cause, then the lost road and its reconnect), and frames it drops with a log
// line while keeping the connection.
TEST_F(NetFixture, BrokenGameFramesAreLostOrDropped)
{
    const struct {
        const char* name;
        std::string bytes;
        bool lost;
        const char* log;
    } cases[] = {
        {"length 0", standin::lengthOnly(0, bytes({1, 0, 0, 0})), true, "lost: bad frame length 0 (allowed 4 to 8192)"},
        {"length 1", standin::lengthOnly(1, bytes({1, 0, 0, 0})), true, "lost: bad frame length 1"},
        {"length 3", standin::lengthOnly(3, bytes({1, 0, 0, 0})), true, "lost: bad frame length 3"},
        {"above the game limit", standin::lengthOnly(8193, std::string(8191, '\x01')), true,
         "lost: bad frame length 8193"},
        {"bad LZ4 block", standin::frame(0x8001, bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x00})), false, "does not inflate"},
        {"LZ4 block inflating past the buffer", standin::compressedFrame(1, std::string(5000, 'A')), false,
         "does not inflate"},
        {"body cut mid-field", standin::frame(4, bytes({0x08})), false, "game server: message 4: body does not parse"},
        {"unknown id", standin::frame(23, "x"), false, "game server: message 23 has no handler"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoginModule::instance().setAnonymousId("");
        ASSERT_TRUE(loginAnonymously());
        const int accepted = server->accepted(Port::Game);
        tips.clear();
        logLines.clear();
        routes.clear();

        server->sendBytes(Port::Game, c.bytes);
        server->sendBytes(Port::Game, standin::frame(1, standin::syncVarint(4) + standin::syncBytes("after")));
        if (c.lost) {
            // One reconnect, whose login the server accepts again.
            ASSERT_TRUE(pumpUntil([&] {
                return routes.size() == 1 && GameServer::instance().isSendingAllowed() &&
                       WaitRequestLayer::current()->pending().empty();
            }));
            EXPECT_EQ(server->accepted(Port::Game), accepted + 1);
            EXPECT_NE(LogicPlayer::instance().getBaseNickName(), "after");
            int lostLines = 0;
            for (const std::string& line : logLines)
                lostLines += line.find("game server connection lost") != std::string::npos;
            EXPECT_EQ(lostLines, 1);
        } else {
            EXPECT_TRUE(pumpUntil([] { return LogicPlayer::instance().getBaseNickName() == "after"; }));
            EXPECT_EQ(GameServer::instance().connector().getState(), TcpConnector::STATE_CONNECTED);
            EXPECT_TRUE(tips.empty());   // a login-failed body that does not parse is not handled
        }
        EXPECT_TRUE(logged(c.log)) << c.log;
    }
}

// On a local socket pair a zero-byte send passes whatever the peer did, so these ends reach
// recv or send first, as a reset does that lands between two calls on a TCP link. Each is a
// loss (the game connection reconnects from it), never a plain close.
TEST(TcpConnectorLoss, EndsSeenByRecvOrSendAreLosses)
{
    enum Step { Receive, Send };
    const struct {
        const char* name;
        bool clientSendsFirst;   // bytes the peer leaves unread make its close a reset
        std::string peerSends;
        int frames;   // whole frames still handed out before the loss
        Step step;
        int error;
        const char* reason;
    } cases[] = {
        {"reset seen by recv", true, "", 0, Receive, ECONNRESET, "recv: "},
        {"reset after a whole frame", true, standin::frame(3, "ok"), 1, Receive, ECONNRESET, "recv: "},
        {"orderly close", false, "", 0, Receive, 0, "closed by the peer"},
        {"close inside a frame", false, standin::frame(3, "cut").substr(0, 5), 0, Receive, 0, "inside a frame"},
        {"broken pipe seen by send", false, "", 0, Send, EPIPE, "send: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int fds[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
        TcpConnector connector;
        connector.adoptConnected(fds[0]);
        ASSERT_EQ(connector.getState(), TcpConnector::STATE_CONNECTED);
        if (c.clientSendsFirst) {
            ASSERT_TRUE(connector.sendData("\x05\x00\x01\x00", 4));
        }
        ASSERT_EQ(::send(fds[1], c.peerSends.data(), c.peerSends.size(), 0), static_cast<ssize_t>(c.peerSends.size()));
        ::close(fds[1]);

        std::vector<char> out(8192);
        if (c.step == Send) {
            EXPECT_FALSE(connector.sendData("\x05\x00\x01\x00", 4));
        } else {
            int frames = 0;
            for (int i = 0; i < 4 && connector.getState() == TcpConnector::STATE_CONNECTED; ++i) {
                unsigned short length = 8192;
                frames += connector.recvData(out.data(), length);
            }
            EXPECT_EQ(frames, c.frames);
        }
        EXPECT_EQ(connector.getState(), TcpConnector::STATE_LOST);
        EXPECT_EQ(connector.getLastError(), c.error);
        EXPECT_NE(connector.getLostReason().find(c.reason), std::string::npos) << connector.getLostReason();
    }
}

TEST_F(NetFixture, LoginFrameAboveItsLimitClosesTheLoginConnection)
{
    script->setSilent(Port::Login, true);
    ASSERT_TRUE(LoginModule::instance().beginAnonymousLogin(gameEntry()));
    ASSERT_TRUE(pumpUntil([&] { return !requests(Port::Login).empty(); }));
    server->sendBytes(Port::Login, standin::lengthOnly(4100, std::string(4098, '\x02')));
    EXPECT_TRUE(pumpUntil([] {
        return LoginServer::instance().connector().getState() == TcpConnector::STATE_CLOSED;
    }));
}

TEST_F(NetFixture, RefusedLoginConnectIsReportedAsAFailure)
{
    ASSERT_TRUE(LoginServerAddress::instance().set("127.0.0.1:" + std::to_string(closedPort())));
    const bool started = LoginModule::instance().beginAnonymousLogin(gameEntry());
    if (started) {
        // The connect is still pending; the frame loop goes on and learns of the refusal.
        ASSERT_TRUE(pumpUntil([] {
            return LoginServer::instance().connector().getState() != TcpConnector::STATE_CONNECTING;
        }));
        EXPECT_TRUE(logged("login server connect failed[111]"));
    } else {
        EXPECT_EQ(tips, std::vector<std::string>{"deng_lu_fu_wu_qi_wei_xiang_ying"});
    }
    EXPECT_EQ(LoginServer::instance().connector().getState(), TcpConnector::STATE_CLOSED);
    EXPECT_EQ(LoginServer::instance().connector().pendingCount(), 0u);   // the queued request is gone
    EXPECT_FALSE(logged("login server connect success"));
}

TEST_F(NetFixture, RefusedGameConnectNeverReadsAsConnected)
{
    GameServer& game = GameServer::instance();
    const bool started = game.connect("127.0.0.1", closedPort());
    // Queued while the connect is pending, or refused when the refusal is already known.
    LogicPlayer::sendGameMsg(CSRequestPlayerDataWraper(), true);
    EXPECT_TRUE(started || game.connector().getLastError() == ECONNREFUSED);
    ASSERT_TRUE(pumpUntil([&] { return game.connector().getState() != TcpConnector::STATE_CONNECTING; }));
    EXPECT_EQ(game.connector().getState(), TcpConnector::STATE_CLOSED);
    EXPECT_EQ(game.connector().getLastError(), ECONNREFUSED);
    EXPECT_FALSE(game.connector().isConnected());
    EXPECT_EQ(game.connector().pendingCount(), 0u);
    EXPECT_FALSE(LogicPlayer::sendGameMsg(CSRequestPlayerDataWraper(), true).sent);
}

// A game login whose connect fails, refused or unanswered for its ten seconds, never sent its
// login id: the player is told the game server does not answer as soon as that is known, and
// nothing is left waiting on the login screen. The enter button goes on with the login id and
// gets in once the server answers.
TEST_F(NetFixture, AGameLoginWhoseConnectFailsIsToldAtOnce)
{
    script->addAccount("alice", "secret");
    UnansweringListener full;
    const struct {
        const char* name;
        uint16_t port;
        bool unanswered;
    } cases[] = {{"refused", closedPort(), false}, {"unanswered", full.port(), true}};
    LoginModule& login = LoginModule::instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(login.beginNormalLogin(gameEntry(), "alice", "secret"));
        ASSERT_TRUE(pumpUntil([&] { return login.getLoginStep() == 4; }));
        login.setLoginStep(0);
        tips.clear();
        login.loginGameServer("127.0.0.1", c.port);   // a refusal may already be known here
        if (c.unanswered) {
            LogicFrame::instance().update(5.0f);
            LogicFrame::instance().update(4.9f);
            EXPECT_TRUE(tips.empty());
            EXPECT_EQ(waitLayer->pending().size(), 1u);
            LogicFrame::instance().update(0.2f);
        } else {
            ASSERT_TRUE(pumpUntil([&] { return !tips.empty(); }));
        }
        EXPECT_EQ(tips, std::vector<std::string>{"you_xi_fu_wu_qi_wei_xiang_ying"});
        EXPECT_TRUE(waitLayer->pending().empty());
        EXPECT_EQ(login.getWaitState(), LoginModule::WAIT_IDLE);
        EXPECT_EQ(GameServer::instance().connector().getState(), TcpConnector::STATE_CLOSED);
        ASSERT_EQ(login.getLoginStep(), 4);

        login.setLoginStep(0);
        ASSERT_EQ(login.loginGameServer("127.0.0.1", port(Port::Game)), EC_SUCCESS);
        ASSERT_TRUE(pumpUntil([&] {
            return login.getWaitState() == LoginModule::WAIT_LOGGED_IN && waitLayer->pending().empty();
        }));
        EXPECT_EQ(tips.size(), 1u);
    }
}

// A server whose accept queue is full never answers the handshake: the connect must return
// at once and leave the frame loop running. What was queued for it never reaches a later peer.
TEST_F(NetFixture, UnansweredConnectDoesNotBlockAndItsQueueIsDropped)
{
    UnansweringListener listener;

    TcpConnector connector;
    ASSERT_TRUE(connector.connect("127.0.0.1", listener.port()));
    for (int i = 0; i < 50; ++i)
        connector.checkConnect();
    ASSERT_EQ(connector.getState(), TcpConnector::STATE_CONNECTING);
    ASSERT_TRUE(connector.sendData("\x16\x00\x01\x00", 4));
    EXPECT_EQ(connector.pendingCount(), 1u);
    connector.close();
    EXPECT_EQ(connector.pendingCount(), 0u);

    script->setSilent(Port::Game, true);
    ASSERT_TRUE(connector.connect("127.0.0.1", port(Port::Game)));
    for (int i = 0; i < 200 && connector.getState() == TcpConnector::STATE_CONNECTING; ++i)
        connector.checkConnect();
    ASSERT_TRUE(connector.sendData("\x17\x00\x00\x00", 4));
    ASSERT_TRUE(server->waitFor(Port::Game, [](const auto& r) { return !r.empty(); }));
    const auto got = requests(Port::Game);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].id, 0x17);
}

TEST_F(NetFixture, HostsMustBeDottedIPv4)
{
    for (const char* host : {"localhost", "1.2.3", "::1", "", "999.1.1.1"}) {
        TcpConnector connector;
        EXPECT_FALSE(connector.connect(host, 2001)) << host;
        EXPECT_EQ(connector.getLastError(), EINVAL) << host;
        EXPECT_EQ(connector.getState(), TcpConnector::STATE_CLOSED) << host;
    }
}

// Golden bytes of the login-id request, serialized and framed.
TEST_F(NetFixture, LoginIdRequestGoesOutAsTheGoldenFrame)
{
    CSLoginIdWraper request;
    request.setLoginId("abc");
    EXPECT_EQ(request.toString(), bytes({0x0A, 0x03, 0x61, 0x62, 0x63, 0x12, 0x00, 0x18, 0x00}));

    script->setSilent(Port::Game, true);
    ASSERT_TRUE(GameServer::instance().connect("127.0.0.1", port(Port::Game)));
    const SendResult result = LogicPlayer::sendGameMsg(request, true);
    EXPECT_TRUE(result.sent);
    EXPECT_EQ(result.seq, 1);
    EXPECT_TRUE(WaitRequestLayer::isWaiting(1));
    ASSERT_TRUE(pumpUntil([&] { return !requests(Port::Game).empty(); }));
    EXPECT_EQ(requests(Port::Game)[0].raw,
              bytes({0x0F, 0x00, 0x05, 0x00, 0x01, 0x00, 0x0A, 0x03, 0x61, 0x62, 0x63, 0x12, 0x00, 0x18, 0x00}));
    EXPECT_EQ(GameServer::instance().resendFrame(), requests(Port::Game)[0].raw.substr(2));
}

TEST_F(NetFixture, SendFailuresAreReportedAndNotWaitedFor)
{
    // Connection closed.
    LogicPlayer::instance().setRequestSeqNum(65535);
    SendResult result = LogicPlayer::sendGameMsg(CSRequestPlayerDataWraper(), true);
    EXPECT_FALSE(result.sent);
    EXPECT_EQ(result.seq, 1);   // 0 is skipped after 65535
    EXPECT_FALSE(WaitRequestLayer::isWaiting(1));

    // Too long to pack: the number is used up all the same, and nothing reaches the server.
    script->setSilent(Port::Game, true);
    ASSERT_TRUE(GameServer::instance().connect("127.0.0.1", port(Port::Game)));
    CSLoginIdWraper huge;
    huge.setLoginId(std::string(5000, 'x'));
    result = LogicPlayer::sendGameMsg(huge, true);
    EXPECT_FALSE(result.sent);
    EXPECT_EQ(result.seq, 2);
    EXPECT_FALSE(WaitRequestLayer::isWaiting(2));

    // Without waiting the counter stays and the frame carries sequence 0.
    CSLoginIdWraper small;
    small.setLoginId(std::string(150, 'y'));   // longer than a fixed 100-byte resend slot
    result = LogicPlayer::sendGameMsg(small, false);
    EXPECT_TRUE(result.sent);
    EXPECT_EQ(result.seq, 0);
    EXPECT_EQ(LogicPlayer::instance().getRequestSeqNum(), 2);
    ASSERT_TRUE(pumpUntil([&] { return !requests(Port::Game).empty(); }));
    EXPECT_EQ(requests(Port::Game)[0].seq, 0);
    EXPECT_EQ(GameServer::instance().resendFrame(), requests(Port::Game)[0].raw.substr(2));
}

// More than the receive buffer holds arrives at once; every frame comes out whole and in order.
TEST_F(NetFixture, BacklogLargerThanTheReceiveBufferIsHandedOutInOrder)
{
    script->setSilent(Port::Game, true);
    TcpConnector connector;
    ASSERT_TRUE(connector.connect("127.0.0.1", port(Port::Game)));
    ASSERT_TRUE(pumpUntil([&] { return connector.getState() == TcpConnector::STATE_CONNECTED; }));
    ASSERT_TRUE(pumpUntil([&] { return server->accepted(Port::Game) == 1; }));

    const int frames = 12000;
    std::string burst;
    for (int i = 0; i < frames; ++i)
        burst += standin::frame(1, std::to_string(i) + std::string(90 + i % 7, '.'));
    ASSERT_GT(burst.size(), static_cast<size_t>(TcpConnector::RECV_CAPACITY));
    server->sendBytes(Port::Game, burst);

    std::vector<char> out(8192);
    int next = 0;
    for (int spins = 0; next < frames && spins < 2000000; ++spins) {
        unsigned short length = 8192;
        if (!connector.recvData(out.data(), length))
            continue;
        const std::string body(out.data() + 2, length - 2);
        ASSERT_EQ(body, std::to_string(next) + std::string(90 + next % 7, '.'));
        ++next;
    }
    EXPECT_EQ(next, frames);
    EXPECT_EQ(connector.getState(), TcpConnector::STATE_CONNECTED);
}

// A server that accepts and hangs up at once: one reconnect right away, then pauses that at
// least double, then the lost-connection road. Never a connection per frame.
TEST_F(NetFixture, RepeatedLossesBackOffAndEndOnTheLostRoad)
{
    Listener listener;
    std::atomic<int> accepted{0};
    std::atomic<bool> stop{false};
    std::thread hangUp([&] {
        while (!stop) {
            pollfd pfd{listener.fd(), POLLIN, 0};
            if (::poll(&pfd, 1, 10) <= 0)
                continue;
            int fd = ::accept(listener.fd(), nullptr, nullptr);
            if (fd >= 0) {
                ++accepted;
                ::close(fd);
            }
        }
    });
    int lost = 0;
    waitLayer->setLostConnectionHandler([&] { ++lost; });

    ASSERT_TRUE(GameServer::instance().connect("127.0.0.1", listener.port()));
    CSLoginIdWraper request;
    request.setLoginId("abc");
    ASSERT_TRUE(LogicPlayer::sendGameMsg(request, true).sent);

    // Five seconds of frames: the first connect, the immediate reconnect and those after 1 s
    // and 2 s; the next pause (4 s) has not run out.
    std::vector<float> pauses;   // each new pause, as first seen
    float last = -1.0f;
    const auto watchPauses = [&] {
        const float left = GameServer::instance().retryIn();
        if (left > last)
            pauses.push_back(left);
        last = left;
        return lost > 0;
    };
    for (int i = 0; i < 300; ++i) {
        LogicFrame::instance().update(kFrame);
        watchPauses();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_LE(accepted, 4);
    EXPECT_EQ(lost, 0);

    ASSERT_TRUE(pumpUntil(watchPauses, 20000));
    for (int i = 0; i < 60; ++i)
        LogicFrame::instance().update(1.0f);
    stop = true;
    hangUp.join();

    EXPECT_EQ(lost, 1);
    EXPECT_EQ(accepted, 1 + GameServer::MAX_RECONNECTS);
    EXPECT_TRUE(routes.empty());   // no reconnect ever had its login accepted
    EXPECT_EQ(GameServer::instance().connector().getState(), TcpConnector::STATE_CLOSED);
    EXPECT_TRUE(logged("giving up"));
    ASSERT_EQ(pauses.size(), static_cast<size_t>(GameServer::MAX_RECONNECTS - 1));
    for (size_t i = 1; i < pauses.size(); ++i)
        EXPECT_GE(pauses[i], 2.0f * pauses[i - 1] - kFrame);
}

// A peer that does not read: what the socket does not take waits in order for the next
// update instead of stalling the frame, and a peer that never reads again is a lost link.
TEST_F(NetFixture, UnsentFramesWaitForTheNextUpdate)
{
    Listener listener(8, 4096);
    TcpConnector connector;
    ASSERT_TRUE(connector.connect("127.0.0.1", listener.port()));
    ASSERT_TRUE(pumpUntil([&] { return connector.getState() == TcpConnector::STATE_CONNECTED; }));
    const int peer = ::accept(listener.fd(), nullptr, nullptr);
    ASSERT_GE(peer, 0);

    std::string expected;
    const std::string data(8000, 'd');
    for (int i = 0; i < 2000 && connector.unsentBytes() == 0; ++i) {
        std::string frame = std::to_string(i) + data;
        ASSERT_TRUE(connector.sendData(frame.data(), static_cast<unsigned short>(frame.size())));
        expected += standin::lengthOnly(static_cast<uint16_t>(frame.size() + 2), frame);
    }
    ASSERT_GT(connector.unsentBytes(), 0u);
    ASSERT_TRUE(connector.sendData("tail", 4));
    expected += standin::lengthOnly(6, "tail");
    EXPECT_EQ(connector.getState(), TcpConnector::STATE_CONNECTED);

    std::string got;
    std::thread reader([&] {
        std::vector<char> buf(65536);
        while (got.size() < expected.size()) {
            ssize_t n = ::recv(peer, buf.data(), buf.size(), 0);
            if (n <= 0)
                break;
            got.append(buf.data(), static_cast<size_t>(n));
        }
    });
    std::vector<char> out(8192);
    ASSERT_TRUE(pumpUntil([&] {
        unsigned short length = 8192;
        connector.recvData(out.data(), length);
        return connector.unsentBytes() == 0;
    }));
    reader.join();
    EXPECT_TRUE(got == expected) << got.size() << " of " << expected.size() << " bytes";

    bool refused = false;
    for (int i = 0; i < 100000 && !refused; ++i)
        refused = !connector.sendData(data.data(), static_cast<unsigned short>(data.size()));
    EXPECT_TRUE(refused);
    EXPECT_EQ(connector.getState(), TcpConnector::STATE_LOST);
    EXPECT_NE(connector.getLostReason().find("stopped reading"), std::string::npos) << connector.getLostReason();
    ::close(peer);
}
