// The login road end to end over real sockets against the stand-in server.
#include "NetFixture.h"

using standin::Port;

namespace {
class SignalProbe {
public:
    int onSignal(unsigned short id, int) { received.push_back(id); return 0; }
    std::vector<unsigned short> received;
};
} // namespace

TEST_F(NetFixture, AnonymousLoginRoadEndsWithNothingWaiting)
{
    script->setNickname("Bob");
    SignalProbe probe;
    Signal::instance().sigConnect(LoginModule::SIGNAL_LOGIN_SUCCESS, probe, &SignalProbe::onSignal);

    ASSERT_TRUE(loginAnonymously());

    const auto login = requests(Port::Login);
    ASSERT_EQ(login.size(), 1u);
    EXPECT_EQ(login[0].id, 2);      // register anonymous
    EXPECT_EQ(login[0].seq, 0);
    EXPECT_EQ(LoginServer::instance().connector().getState(), TcpConnector::STATE_CLOSED);

    const auto game = requests(Port::Game);
    ASSERT_EQ(game.size(), 2u);
    EXPECT_EQ(game[0].id, 5);       // login id, waits
    EXPECT_EQ(game[0].seq, 1);
    EXPECT_EQ(game[1].id, 22);      // player data, waits
    EXPECT_EQ(game[1].seq, 2);

    EXPECT_EQ(LogicPlayer::instance().getBaseNickName(), "Bob");
    EXPECT_EQ(LogicPlayer::instance().getRequestSeqNum(), 2);
    EXPECT_FALSE(WaitRequestLayer::isWaiting(1));
    EXPECT_FALSE(WaitRequestLayer::isWaiting(2));
    // Once requests were made the panel keeps taking stray touches, answered or not.
    EXPECT_TRUE(waitLayer->isSwallowingTouches());
    EXPECT_EQ(LoginModule::instance().getAccountKind(), 2);
    EXPECT_EQ(probe.received, std::vector<unsigned short>{LoginModule::SIGNAL_LOGIN_SUCCESS});
    Signal::instance().sigDisconnect(LoginModule::SIGNAL_LOGIN_SUCCESS, probe, &SignalProbe::onSignal);
}

TEST_F(NetFixture, SecondAnonymousStartLogsInWithTheSavedId)
{
    ASSERT_TRUE(loginAnonymously());
    const std::string saved = LoginModule::instance().getAnonymousId();
    ASSERT_FALSE(saved.empty());

    ASSERT_TRUE(LoginModule::instance().beginAnonymousLogin(gameEntry()));
    ASSERT_TRUE(pumpUntil([] { return LoginModule::instance().getLoginStep() == 6; }));
    const auto login = requests(Port::Login);
    ASSERT_EQ(login.size(), 2u);
    EXPECT_EQ(login[1].id, 1);   // login anonymous, carrying the saved id
    EXPECT_NE(login[1].body.find(saved), std::string::npos);

    ASSERT_EQ(LoginModule::instance().loginGameServer("127.0.0.1", port(Port::Game)), EC_SUCCESS);
    EXPECT_TRUE(pumpUntil([] { return LoginModule::instance().getWaitState() == LoginModule::WAIT_LOGGED_IN; }));
}

TEST_F(NetFixture, NameAndPasswordLogin)
{
    script->addAccount("alice", "secret");
    ASSERT_TRUE(LoginModule::instance().beginNormalLogin(gameEntry(), "alice", "secret"));
    ASSERT_TRUE(pumpUntil([] { return LoginModule::instance().getLoginStep() == 4; }));
    EXPECT_EQ(LoginModule::instance().getAccountKind(), 1);

    ASSERT_EQ(LoginModule::instance().loginGameServer("127.0.0.1", port(Port::Game)), EC_SUCCESS);
    ASSERT_TRUE(pumpUntil([] {
        return LoginModule::instance().getWaitState() == LoginModule::WAIT_LOGGED_IN &&
               WaitRequestLayer::current()->pending().empty() &&
               LogicPlayer::instance().getSyncDataFlushOver() == 1;
    }));
    const auto game = requests(Port::Game);
    ASSERT_FALSE(game.empty());
    EXPECT_NE(game[0].body.find("alice"), std::string::npos);   // account name in the login-id request
}

TEST_F(NetFixture, WrongPasswordRaisesLoginFailedAndShowsItsTip)
{
    script->addAccount("alice", "secret");
    SignalProbe probe;
    Signal::instance().sigConnect(LoginModule::SIGNAL_LOGIN_FAILED, probe, &SignalProbe::onSignal);

    ASSERT_TRUE(LoginModule::instance().beginNormalLogin(gameEntry(), "alice", "wrong"));
    ASSERT_TRUE(pumpUntil([&] { return !probe.received.empty(); }));
    EXPECT_EQ(LoginModule::instance().getWaitState(), LoginModule::WAIT_IDLE);
    EXPECT_EQ(LoginModule::instance().getLoginStep(), 3);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0], "yong_hu_ming_huo_mi_ma_cuo_wu");
    Signal::instance().sigDisconnect(LoginModule::SIGNAL_LOGIN_FAILED, probe, &SignalProbe::onSignal);
}

TEST_F(NetFixture, OverlongNameIsRefusedBeforeAnythingIsSent)
{
    EXPECT_FALSE(LoginModule::instance().beginNormalLogin(gameEntry(), "fifteen_chars__", "pw"));
    EXPECT_FALSE(LoginModule::instance().beginNormalLogin(gameEntry(), "name", "fifteen_chars__"));
    ASSERT_TRUE(LoginModule::instance().beginNormalLogin(gameEntry(), "fourteen_chars", "pw"));
    ASSERT_TRUE(pumpUntil([&] { return !requests(Port::Login).empty(); }));
    const auto login = requests(Port::Login);
    ASSERT_EQ(login.size(), 1u);
    EXPECT_NE(login[0].body.find("fourteen_chars"), std::string::npos);
}

TEST_F(NetFixture, CompressedSyncIsInflatedAndDispatchedUnderItsId)
{
    script->setCompressSync(true);
    script->setNickname("Compressed Carol");
    ASSERT_TRUE(loginAnonymously());
    EXPECT_EQ(LogicPlayer::instance().getBaseNickName(), "Compressed Carol");
}

TEST_F(NetFixture, BurstOfThreeFramesIsDispatchedOverThreeUpdates)
{
    ASSERT_TRUE(loginAnonymously());
    std::string burst;
    for (const char* name : {"one", "two", "three"})
        burst += standin::frame(1, standin::syncVarint(4) + standin::syncBytes(name));
    server->sendBytes(Port::Game, burst);

    ASSERT_TRUE(pumpUntil([] { return LogicPlayer::instance().getBaseNickName() == "one"; }));
    LogicFrame::instance().update(kFrame);
    EXPECT_EQ(LogicPlayer::instance().getBaseNickName(), "two");
    LogicFrame::instance().update(kFrame);
    EXPECT_EQ(LogicPlayer::instance().getBaseNickName(), "three");
}

TEST_F(NetFixture, DrippedFrameArrivesWhole)
{
    ASSERT_TRUE(loginAnonymously());
    server->drip(Port::Game, standin::frame(1, standin::syncVarint(4) + standin::syncBytes("slowly")));
    EXPECT_TRUE(pumpUntil([] { return LogicPlayer::instance().getBaseNickName() == "slowly"; }));
}

// Only the login server's replies (2, 3, 4) are taken on the login connection.
TEST_F(NetFixture, ForeignIdClosesTheLoginConnection)
{
    const std::string cases[] = {
        standin::frame(21, ""),                                                       // no handler anywhere
        standin::frame(1, standin::syncVarint(4) + standin::syncBytes("intruder")),   // sync stream
        standin::frame(0x8002, "x"),                                                  // compression bit
    };
    script->setSilent(Port::Login, true);
    for (const std::string& reply : cases) {
        SCOPED_TRACE(testing::PrintToString(reply));
        const int before = server->accepted(Port::Login);
        ASSERT_TRUE(LoginModule::instance().beginAnonymousLogin(gameEntry()));
        ASSERT_TRUE(pumpUntil([&] { return server->accepted(Port::Login) > before; }));
        ASSERT_TRUE(pumpUntil([] {
            return LoginServer::instance().connector().getState() == TcpConnector::STATE_CONNECTED;
        }));
        server->sendBytes(Port::Login, reply);
        EXPECT_TRUE(pumpUntil([] {
            return LoginServer::instance().connector().getState() == TcpConnector::STATE_CLOSED;
        }));
        EXPECT_EQ(LogicPlayer::instance().getBaseNickName(), "");
    }
}

// A reset and an orderly close both count as a lost link: the next update reconnects and
// sends the stored login-id frame again, byte for byte.
TEST_F(NetFixture, LostGameConnectionReconnectsAndResendsTheLoginIdFrame)
{
    // A player with a character goes back to the main map.
    script->setNickname("Bob");
    for (bool orderly : {false, true}) {
        SCOPED_TRACE(orderly ? "orderly close" : "reset");
        LoginModule::instance().setAnonymousId("");
        ASSERT_TRUE(loginAnonymously());
        const auto before = requests(Port::Game);
        const int accepted = server->accepted(Port::Game);
        routes.clear();

        if (orderly)
            server->closeOrderly(Port::Game);
        else
            server->reset(Port::Game);
        ASSERT_TRUE(pumpUntil([&] { return server->accepted(Port::Game) == accepted + 1; }));
        ASSERT_TRUE(server->waitFor(Port::Game, [&](const auto& r) { return r.size() > before.size(); }));

        const auto after = requests(Port::Game);
        std::string sentLoginId;
        for (const auto& r : before)
            if (r.id == 5)
                sentLoginId = r.raw;
        ASSERT_FALSE(sentLoginId.empty());
        EXPECT_EQ(after[before.size()].raw, sentLoginId);

        // The server accepts the login id again; the player data is requested anew and acknowledged.
        ASSERT_TRUE(pumpUntil([&] {
            const auto r = requests(Port::Game);
            return r.size() >= before.size() + 2 && r.back().id == 22 && WaitRequestLayer::current()->pending().empty();
        }));
        ASSERT_EQ(routes.size(), 1u);
        EXPECT_EQ(routes[0], LogicFrame::ReconnectRoute::MainMap);
        EXPECT_TRUE(GameServer::instance().isSendingAllowed());
        EXPECT_EQ(requests(Port::Game).back().seq, after[before.size()].seq + 1);
    }
}

TEST_F(NetFixture, SendsAreRefusedAfterAReconnectUntilLoginSucceeds)
{
    ASSERT_TRUE(loginAnonymously());
    script->setSilent(Port::Game, true);
    const int accepted = server->accepted(Port::Game);
    server->reset(Port::Game);
    ASSERT_TRUE(pumpUntil([&] { return server->accepted(Port::Game) == accepted + 1; }));
    ASSERT_FALSE(GameServer::instance().isSendingAllowed());

    LogicPlayer::instance().setRequestSeqNum(40);
    const SendResult result = LogicPlayer::sendGameMsg(CSRequestPlayerDataWraper(), true);
    EXPECT_FALSE(result.sent);
    EXPECT_EQ(result.seq, 41);
    EXPECT_FALSE(WaitRequestLayer::isWaiting(41));
    EXPECT_EQ(LogicPlayer::instance().getRequestSeqNum(), 1);
}

TEST_F(NetFixture, RouteAfterReconnectFollowsTheNicknamePrefix)
{
    const struct {
        const char* nickname;
        LogicFrame::ReconnectRoute route;
    } cases[] = {
        {"USER_17", LogicFrame::ReconnectRoute::CharacterCreation},
        {"user_17", LogicFrame::ReconnectRoute::CharacterCreation},
        {"Player USER_", LogicFrame::ReconnectRoute::MainMap},
        {"USER", LogicFrame::ReconnectRoute::MainMap},
        {"", LogicFrame::ReconnectRoute::MainMap},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LogicFrame::routeAfterReconnect(c.nickname), c.route) << c.nickname;
}

// When the login wait runs out the attempt is over: a connect still pending or a reply still
// to come must not carry on a login the screen gave up.
TEST_F(NetFixture, LoginServerWaitRunsOutAfterTenSeconds)
{
    UnansweringListener full;
    const struct {
        const char* name;
        bool unansweredConnect;
        const char* log;
    } cases[] = {
        {"silent server", false, "no answer within 10 s (connected), attempt closed"},
        {"connect never completes", true, "no answer within 10 s (still connecting), attempt closed"},
    };
    script->setSilent(Port::Login, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.unansweredConnect) {
            ASSERT_TRUE(LoginServerAddress::instance().set(full.address()));
        }
        ASSERT_TRUE(LoginModule::instance().beginAnonymousLogin(gameEntry()));
        LoginModule& login = LoginModule::instance();
        EXPECT_FLOAT_EQ(login.getLoginProgress(), 0.0f);
        LogicFrame::instance().update(5.0f);
        EXPECT_FLOAT_EQ(login.getLoginProgress(), 0.5f);
        LogicFrame::instance().update(5.0f);
        EXPECT_EQ(login.getWaitState(), LoginModule::WAIT_LOGIN_SERVER);   // exactly 0 left is not over
        EXPECT_FALSE(logged("no answer"));
        LogicFrame::instance().update(0.01f);
        EXPECT_EQ(login.getWaitState(), LoginModule::WAIT_IDLE);
        EXPECT_FLOAT_EQ(login.getLoginProgress(), 1.0f);
        EXPECT_EQ(LoginServer::instance().connector().getState(), TcpConnector::STATE_CLOSED);
        EXPECT_TRUE(logged(c.log)) << c.log;
        logLines.clear();
    }
}

// The login wait is the login server's: the game server's answer to the login id is awaited as
// any request's, however long the enter panel stood before and however late the answer comes.
// Once the wait has run out the screens show their buttons again, and the answer still logs in.
TEST_F(NetFixture, TheGameLegIsNotCutByTheLoginWait)
{
    script->addAccount("alice", "secret");
    LoginModule& login = LoginModule::instance();
    struct Case {
        float panelIdle;   // between the login id and the enter press
        float answerAfter; // seconds of frames before the game server answers
    };
    for (const Case c : {Case{0.0f, 9.0f}, Case{8.0f, 12.0f}, Case{12.0f, 25.0f}}) {
        SCOPED_TRACE(c.answerAfter);
        ASSERT_TRUE(login.beginNormalLogin(gameEntry(), "alice", "secret"));
        ASSERT_TRUE(pumpUntil([&] { return login.getLoginStep() == 4; }));
        LogicFrame::instance().update(c.panelIdle);
        script->hold(5);
        tips.clear();
        login.setLoginStep(0);
        ASSERT_EQ(login.loginGameServer("127.0.0.1", port(Port::Game)), EC_SUCCESS);
        ASSERT_TRUE(server->waitFor(Port::Game, [](const std::vector<standin::Request>& r) {
            return !r.empty() && r.back().id == 5;
        }));
        for (float t = 0.0f; t < c.answerAfter; t += 0.5f)
            LogicFrame::instance().update(0.5f);
        EXPECT_TRUE(tips.empty());
        EXPECT_EQ(GameServer::instance().connector().getState(), TcpConnector::STATE_CONNECTED);
        EXPECT_EQ(waitLayer->pending().size(), 1u);
        EXPECT_EQ(login.getLoginStep(), 0);   // the login id is spent: Enter sends nothing more
        if (c.panelIdle + c.answerAfter > LoginModule::LOGIN_WAIT) {
            EXPECT_FLOAT_EQ(login.getLoginProgress(), 1.0f);
        }
        for (auto& [p, bytes] : script->release(5))
            server->sendBytes(p, bytes);
        ASSERT_TRUE(pumpUntil([&] {
            return login.getWaitState() == LoginModule::WAIT_LOGGED_IN && waitLayer->pending().empty();
        }));
        EXPECT_TRUE(tips.empty());
    }
}

// A reconnect whose resent login id the server never answers: the wait overlay shows its
// animation, and 200 s after the loss the connection is given up on the lost-connection road.
TEST_F(NetFixture, AnUnansweredReloginEndsOnTheLostRoad)
{
    ASSERT_TRUE(loginAnonymously());
    int lost = 0;
    waitLayer->setLostConnectionHandler([&] { ++lost; });
    script->setSilent(Port::Game, true);
    const size_t before = requests(Port::Game).size();
    server->reset(Port::Game);
    ASSERT_TRUE(pumpUntil([&] { return requests(Port::Game).size() > before; }));   // the resent login id
    EXPECT_TRUE(GameServer::instance().isRelogging());
    waitLayer->update(kFrame);
    EXPECT_TRUE(waitLayer->isLoadingShown());

    // A request refused meanwhile clears the pending requests, not the relogin's bound.
    EXPECT_FALSE(LogicPlayer::sendGameMsg(CSRequestPlayerDataWraper(), true).sent);
    EXPECT_TRUE(GameServer::instance().isRelogging());
    for (int i = 0; i < 198; ++i)
        LogicFrame::instance().update(1.0f);
    EXPECT_EQ(lost, 0);
    LogicFrame::instance().update(2.0f);
    EXPECT_EQ(lost, 1);
    EXPECT_TRUE(logged("the login was not taken again within 200 s"));
    EXPECT_FALSE(GameServer::instance().isRelogging());
    waitLayer->update(kFrame);
    EXPECT_FALSE(waitLayer->isLoadingShown());
    EXPECT_EQ(GameServer::instance().connector().getState(), TcpConnector::STATE_CLOSED);
    EXPECT_EQ(LoginServer::instance().connector().getState(), TcpConnector::STATE_CLOSED);
    EXPECT_TRUE(routes.empty());
    // Given up means no further attempt.
    const int accepted = server->accepted(Port::Game);
    for (int i = 0; i < 30; ++i)
        LogicFrame::instance().update(1.0f);
    EXPECT_EQ(server->accepted(Port::Game), accepted);
}

// A reconnect whose login the server never accepts leaves sending blocked; a new login must
// still work, and what a later loss resends is the new account's request, never the old one.
TEST_F(NetFixture, NewLoginWorksAfterAReconnectThatWasNotAccepted)
{
    ASSERT_TRUE(loginAnonymously());
    const std::string firstLoginId = requests(Port::Game)[0].raw;
    script->setSilent(Port::Game, true);
    const int accepted = server->accepted(Port::Game);
    const size_t beforeResend = requests(Port::Game).size();
    server->reset(Port::Game);
    // The stand-in records frames on its own thread: wait for the resent login id as well.
    ASSERT_TRUE(pumpUntil([&] {
        return server->accepted(Port::Game) == accepted + 1 && requests(Port::Game).size() > beforeResend;
    }));
    ASSERT_FALSE(GameServer::instance().isSendingAllowed());
    EXPECT_TRUE(routes.empty());   // the login was never accepted again

    script->setSilent(Port::Game, false);
    LoginModule::instance().setAnonymousId("");   // a different account
    ASSERT_TRUE(loginAnonymously());
    std::string secondLoginId;   // the last login-id request: the new login's
    for (const auto& r : requests(Port::Game))
        if (r.id == 5)
            secondLoginId = r.raw;
    EXPECT_NE(secondLoginId.substr(6), firstLoginId.substr(6));   // another account
    EXPECT_EQ(GameServer::instance().resendFrame(), secondLoginId.substr(2));

    const size_t beforeLoss = requests(Port::Game).size();
    server->reset(Port::Game);
    ASSERT_TRUE(pumpUntil([&] { return requests(Port::Game).size() > beforeLoss; }));
    EXPECT_EQ(requests(Port::Game)[beforeLoss].raw, secondLoginId);
}

TEST_F(NetFixture, UnacknowledgedRequestGivesUpBothConnectionsAfter200Seconds)
{
    ASSERT_TRUE(loginAnonymously());
    script->setSilent(Port::Game, true);
    int lost = 0;
    waitLayer->setLostConnectionHandler([&] { ++lost; });
    const SendResult sent = LogicPlayer::sendGameMsg(CSRequestPlayerDataWraper(), true);
    ASSERT_TRUE(sent.sent);
    ASSERT_TRUE(WaitRequestLayer::isWaiting(sent.seq));
    EXPECT_TRUE(waitLayer->isSwallowingTouches());

    waitLayer->update(199.0f);
    waitLayer->update(1.0f);   // exactly 200 s: the count has not run below zero
    EXPECT_TRUE(WaitRequestLayer::isWaiting(sent.seq));
    EXPECT_EQ(lost, 0);
    waitLayer->update(0.5f);
    EXPECT_FALSE(WaitRequestLayer::isWaiting(sent.seq));
    // The panel keeps taking stray touches until the connection is reset.
    EXPECT_TRUE(waitLayer->isSwallowingTouches());
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(GameServer::instance().connector().getState(), TcpConnector::STATE_CLOSED);
    EXPECT_EQ(LoginServer::instance().connector().getState(), TcpConnector::STATE_CLOSED);
}

// When the server is gone for good every reconnect is refused: each refusal counts as a loss,
// so the attempts back off and end on the lost-connection road, never silently.
TEST_F(NetFixture, RefusedReconnectsBackOffAndEndOnTheLostRoad)
{
    auto listener = std::make_unique<Listener>();
    ASSERT_TRUE(GameServer::instance().connect("127.0.0.1", listener->port()));
    ASSERT_TRUE(pumpUntil([] { return GameServer::instance().connector().getState() == TcpConnector::STATE_CONNECTED; }));
    const int peer = ::accept(listener->fd(), nullptr, nullptr);
    ASSERT_GE(peer, 0);
    int lost = 0;
    waitLayer->setLostConnectionHandler([&] { ++lost; });
    const SendResult sent = LogicPlayer::sendGameMsg(CSRequestPlayerDataWraper(), true);
    ASSERT_TRUE(sent.sent);
    logLines.clear();

    listener.reset();   // the server is gone: nothing listens on its port any more
    ::close(peer);
    const auto refusals = [&] {
        int n = 0;
        for (const std::string& line : logLines)
            n += line.find("failed[111]") != std::string::npos;
        return n;
    };
    ASSERT_TRUE(pumpUntil([&] { return refusals() == 1; }));
    EXPECT_EQ(lost, 0);   // one refusal is no end: it is tried again later
    EXPECT_TRUE(WaitRequestLayer::isWaiting(sent.seq));
    for (int i = 0; i < 60 && lost == 0; ++i)
        LogicFrame::instance().update(1.0f);

    EXPECT_EQ(lost, 1);
    EXPECT_EQ(refusals(), GameServer::MAX_RECONNECTS);
    EXPECT_TRUE(logged("giving up"));
    EXPECT_TRUE(logged("game server: reconnecting in 8 s"));
    EXPECT_TRUE(routes.empty());
    EXPECT_FALSE(WaitRequestLayer::isWaiting(sent.seq));
    EXPECT_EQ(GameServer::instance().connector().getState(), TcpConnector::STATE_CLOSED);
    for (int i = 0; i < 30; ++i)
        LogicFrame::instance().update(1.0f);
    EXPECT_EQ(refusals(), GameServer::MAX_RECONNECTS);   // given up means no further attempt
}

TEST_F(NetFixture, ReconnectBeforeAnyLoginIdSendsNothing)
{
    ASSERT_TRUE(GameServer::instance().connect("127.0.0.1", port(Port::Game)));
    ASSERT_TRUE(pumpUntil([&] { return server->accepted(Port::Game) == 1; }));
    ASSERT_TRUE(GameServer::instance().resendFrame().empty());
    logLines.clear();
    server->reset(Port::Game);
    ASSERT_TRUE(pumpUntil([&] { return server->accepted(Port::Game) == 2 && logged("game server connect success"); }));
    for (int i = 0; i < 20; ++i)
        LogicFrame::instance().update(kFrame);
    EXPECT_TRUE(requests(Port::Game).empty());   // no empty frame of length 2
}

// A second loss before the server accepted the resent login id: the reconnect's own resend is
// refused while sending is blocked, and sending stays blocked.
TEST_F(NetFixture, SecondLossBeforeLoginSuccessKeepsSendingBlocked)
{
    ASSERT_TRUE(loginAnonymously());
    script->setSilent(Port::Game, true);
    logLines.clear();
    const auto reconnects = [&] {
        size_t n = 0;
        for (const std::string& line : logLines)
            n += line == "game server connect success";
        return n;
    };
    for (int loss = 1; loss <= 2; ++loss) {
        server->reset(Port::Game);
        ASSERT_TRUE(pumpUntil([&] {
            return server->accepted(Port::Game) == 1 + loss && reconnects() == static_cast<size_t>(loss);
        }));
        // The resend must have arrived before the next loss cuts it off.
        ASSERT_TRUE(loss == 2 || server->waitFor(Port::Game, [](const auto& r) { return r.size() == 3; }));
    }
    for (int i = 0; i < 20; ++i)
        LogicFrame::instance().update(kFrame);
    const auto game = requests(Port::Game);
    ASSERT_EQ(game.size(), 3u);   // login id, player data, then one resend after the first loss only
    EXPECT_EQ(game[2].raw, game[0].raw);
    EXPECT_FALSE(GameServer::instance().isSendingAllowed());
    EXPECT_EQ(LogicPlayer::instance().getRequestSeqNum(), 1);
    EXPECT_TRUE(routes.empty());
    EXPECT_FALSE(logged("reconnected"));
}

// The player is told the link is back, and taken on, only once the server has accepted the
// resent login id; the bare TCP connect announces nothing.
TEST_F(NetFixture, ReconnectIsAnnouncedWhenTheLoginIsAcceptedAgain)
{
    ASSERT_TRUE(loginAnonymously());
    LogicPlayer::instance().setBaseNickName("user_3");
    script->setSilent(Port::Game, true);
    const size_t before = requests(Port::Game).size();
    logLines.clear();
    server->reset(Port::Game);
    ASSERT_TRUE(pumpUntil([&] { return requests(Port::Game).size() > before; }));   // the resent login id
    for (int i = 0; i < 20; ++i)
        LogicFrame::instance().update(kFrame);
    EXPECT_TRUE(routes.empty());
    EXPECT_FALSE(logged("reconnected"));

    server->sendFrame(Port::Game, 5, "");   // login success
    ASSERT_TRUE(pumpUntil([&] { return !routes.empty(); }));
    EXPECT_EQ(routes, std::vector<LogicFrame::ReconnectRoute>{LogicFrame::ReconnectRoute::CharacterCreation});
    EXPECT_TRUE(logged("game server reconnected, back to character creation"));
    EXPECT_TRUE(GameServer::instance().isSendingAllowed());
}

// Both ends of a connect are logged on both connections, and a game connect that is never
// answered is given up after ten seconds of frames like the login server's wait.
TEST_F(NetFixture, ConnectsAreLoggedAndAnUnansweredGameConnectTimesOut)
{
    ASSERT_TRUE(loginAnonymously());
    EXPECT_TRUE(logged("login server connect success"));
    EXPECT_TRUE(logged("game server connect success"));

    UnansweringListener full;
    logLines.clear();
    GameServer& game = GameServer::instance();
    ASSERT_TRUE(game.connect("127.0.0.1", full.port()));
    LogicFrame::instance().update(5.0f);
    LogicFrame::instance().update(4.9f);
    ASSERT_EQ(game.connector().getState(), TcpConnector::STATE_CONNECTING);
    EXPECT_TRUE(logLines.empty());
    LogicFrame::instance().update(0.2f);
    EXPECT_EQ(game.connector().getState(), TcpConnector::STATE_CLOSED);
    EXPECT_TRUE(logged("game server connect failed: no answer within 10 s"));
}
