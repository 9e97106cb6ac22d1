// The login roads against the stand-in: the anonymous first start, name and password,
// registration and binding, with what each leaves in save.xml; and the login failures with
// the keys of their tips.
#include "../net/NetFixture.h"

#include "cscommon/msg/netmsg.pb.h"
#include "engine/core/VeDirector.h"

namespace {

struct SignalLog {
    int onSignal(unsigned short id, int value)
    {
        seen.emplace_back(id, value);
        return 0;
    }
    std::vector<std::pair<unsigned short, int>> seen;
};

bool gameConnected() { return GameServer::instance().connector().getState() == TcpConnector::STATE_CONNECTED; }

} // namespace

TEST_F(NetFixture, AnonymousFirstStartSavesItsIdBeforeTheGameLogin)
{
    ASSERT_TRUE(loginAnonymously());
    const auto login = requests(Port::Login);
    ASSERT_EQ(login.size(), 1u);
    EXPECT_EQ(login[0].id, 2);   // no saved id: register anonymously
    EXPECT_EQ(login[0].seq, 0);
    const std::string saved = SaveData::instance().getValue(LoginModule::KEY_ANONYMOUS_ID);
    ASSERT_FALSE(saved.empty());
    // save.xml holds it on disk too.
    EXPECT_NE(SaveData::instance().store().getValue(LoginModule::KEY_ANONYMOUS_ID), "");
    const auto game = requests(Port::Game);
    ASSERT_GE(game.size(), 2u);
    CSLoginId loginId;
    ASSERT_TRUE(loginId.ParseFromString(game[0].body));
    EXPECT_EQ(loginId.accountname(), saved);
    EXPECT_EQ(loginId.distid(), 7);
    EXPECT_NE(game[0].seq, 0);   // the game login waits
    EXPECT_EQ(game[1].id, 22);
    EXPECT_EQ(LoginModule::instance().getAccountKind(), 2);
    EXPECT_EQ(LoginModule::instance().getLoginProgress(), 1.0f);
}

// The account is kept as the player chose ("saveaccount"), the password only sealed; whatever
// was chosen, the game login goes under the name just used, which lives in memory.
TEST_F(NetFixture, NameAndPasswordLoginKeepsTheAccountAsChosen)
{
    script->addAccount("alice", "open sesame");
    const struct {
        const char* choice;
        const char* name;
        const char* pw;
    } rows[] = {
        {"", "alice", "open sesame"},       // never chosen: a named account is kept
        {"true", "alice", "open sesame"},
        {"false", "", ""},                  // the player chose to forget it
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.choice);
        SaveData& save = SaveData::instance();
        save.setStringValue(LoginModule::KEY_SAVE_ACCOUNT, row.choice);
        save.setStringValue(LoginModule::KEY_LOGIN_NAME, "stale");
        save.setStringValue(LoginModule::KEY_LOGIN_PW, "stale pw");
        ASSERT_TRUE(LoginModule::instance().beginNormalLogin(gameEntry(), "alice", "open sesame"));
        EXPECT_EQ(LoginModule::instance().getLoginStep(), 3);
        EXPECT_EQ(LoginModule::instance().getLoginProgress(), 0.0f);
        ASSERT_TRUE(pumpUntil([] { return LoginModule::instance().getLoginStep() == 4; }));
        EXPECT_EQ(LoginModule::instance().getAccountKind(), 1);
        EXPECT_EQ(save.getValue(LoginModule::KEY_LOGIN_NAME), row.name);
        EXPECT_EQ(save.getValue(LoginModule::KEY_LOGIN_PW), row.pw);
        const std::string stored = save.store().getValue(LoginModule::KEY_LOGIN_PW);
        EXPECT_EQ(stored.empty(), std::string(row.pw).empty());
        EXPECT_EQ(stored.find("sesame"), std::string::npos);   // never in the clear
        for (const std::string& line : logLines)
            EXPECT_EQ(line.find("sesame"), std::string::npos) << line;

        const size_t before = requests(Port::Game).size();
        LoginModule::instance().setLoginStep(0);
        ASSERT_EQ(LoginModule::instance().loginGameServer("127.0.0.1", port(Port::Game)), EC_SUCCESS);
        ASSERT_TRUE(pumpUntil([] {
            return LoginModule::instance().getWaitState() == LoginModule::WAIT_LOGGED_IN &&
                   WaitRequestLayer::current()->pending().empty();
        }));
        CSLoginId loginId;
        ASSERT_TRUE(loginId.ParseFromString(requests(Port::Game)[before].body));
        EXPECT_EQ(loginId.accountname(), "alice");
    }
    SaveData::instance().setStringValue(LoginModule::KEY_SAVE_ACCOUNT, "");
}

TEST_F(NetFixture, RegistrationAndBindingRoads)
{
    // Registration: step 1, then 2 with the account remembered; the game connection is closed.
    ASSERT_TRUE(LoginModule::instance().beginRegister(gameEntry(), "newbie", "pw1"));
    EXPECT_EQ(LoginModule::instance().getLoginStep(), 1);
    ASSERT_TRUE(pumpUntil([] { return LoginModule::instance().getLoginStep() == 2; }));
    EXPECT_EQ(SaveData::instance().getValue(LoginModule::KEY_LOGIN_NAME), "newbie");
    CSRegister reg;
    ASSERT_TRUE(reg.ParseFromString(requests(Port::Login)[0].body));
    EXPECT_EQ(reg.name(), "newbie");
    EXPECT_EQ(reg.pw(), "pw1");

    // Binding happens in the game: its connection stays open.
    LoginModule::instance().setLoginStep(0);
    ASSERT_TRUE(loginAnonymously());
    ASSERT_TRUE(gameConnected());
    ASSERT_TRUE(LoginModule::instance().bindRegister(gameEntry(), "binder", "pw2", 1001));
    EXPECT_EQ(LoginModule::instance().getLoginStep(), 7);
    ASSERT_TRUE(pumpUntil([] { return LoginModule::instance().getLoginStep() == 8; }));
    EXPECT_TRUE(gameConnected());
    EXPECT_EQ(LoginModule::instance().getAccountKind(), 1);
    const auto login = requests(Port::Login);
    ASSERT_EQ(login.back().id, 80);
    CSBindName bind;
    ASSERT_TRUE(bind.ParseFromString(login.back().body));
    EXPECT_EQ(bind.name(), "binder");
    EXPECT_EQ(bind.pw(), "pw2");
    EXPECT_EQ(bind.userid(), 1001);

    // A name already taken fails with its tip.
    tips.clear();
    ASSERT_TRUE(LoginModule::instance().beginRegister(gameEntry(), "newbie", "other"));
    ASSERT_TRUE(pumpUntil([&] { return !tips.empty(); }));
    EXPECT_EQ(tips, std::vector<std::string>{"yong_hu_ming_yi_zhu_ce"});
    EXPECT_EQ(LoginModule::instance().getWaitState(), LoginModule::WAIT_IDLE);
}

// The game server refuses the login id the player's login sent: the tip says why, and the
// game connection is closed with the login's wait ended, so the tip can be answered.
TEST_F(NetFixture, LoginFailuresShowTheTipOfTheirReason)
{
    SignalLog failed;
    Signal::instance().sigConnect(LoginModule::SIGNAL_LOGIN_FAILED, failed, &SignalLog::onSignal);
    int lost = 0;
    waitLayer->setLostConnectionHandler([&] { ++lost; });
    const struct {
        int reason;
        std::vector<std::string> tips;
        std::vector<std::string> quitTips;
        const char* log;
    } rows[] = {
        {2, {"yong_hu_ming_huo_mi_ma_cuo_wu"}, {}, "tip yong_hu_ming_huo_mi_ma_cuo_wu"},
        {3, {}, {"chong_fu_deng_lu"}, "tip chong_fu_deng_lu, the program ends once it is confirmed"},
        {4, {"yong_hu_ming_yi_zhu_ce"}, {}, "tip yong_hu_ming_yi_zhu_ce"},
        {9, {}, {}, "login refused by the server for reason 9"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.reason);
        LoginModule::instance().setAnonymousId("");   // a first start each time
        script->hold(5);
        const size_t before = requests(Port::Game).size();
        ASSERT_TRUE(LoginModule::instance().beginAnonymousLogin(gameEntry()));
        ASSERT_TRUE(pumpUntil([&] { return requests(Port::Game).size() > before; }));
        ASSERT_EQ(waitLayer->pending().size(), 1u);
        tips.clear();
        quitTips.clear();
        logLines.clear();
        failed.seen.clear();
        SCLoginFailed msg;
        msg.set_reason(row.reason);
        server->sendFrame(Port::Game, 4, msg.SerializeAsString());
        ASSERT_TRUE(pumpUntil([&] { return !failed.seen.empty(); }));
        EXPECT_EQ(failed.seen, (std::vector<std::pair<unsigned short, int>>{{2, 0}}));
        EXPECT_EQ(tips, row.tips);
        EXPECT_EQ(quitTips, row.quitTips);
        EXPECT_TRUE(logged(row.log)) << row.log;
        EXPECT_EQ(LoginModule::instance().getWaitState(), LoginModule::WAIT_IDLE);
        EXPECT_FALSE(gameConnected());
        EXPECT_TRUE(waitLayer->pending().empty());
        EXPECT_EQ(lost, 0);
        script->release(5);   // its answers go nowhere: the connection is closed
    }
    Signal::instance().sigDisconnect(LoginModule::SIGNAL_LOGIN_FAILED, failed, &SignalLog::onSignal);
}

// The game server turns away a player who is in the game: with no request of his, or by
// refusing the login the game sent again after its link broke. Unless the reason ends the
// program, he is not left in the game on a closed connection: both connections are closed at
// once, nothing waits, and the lost-connection road takes him to the login screen.
TEST_F(NetFixture, ARefusalOfAPlayerInTheGameTakesTheLostRoad)
{
    int lost = 0;
    waitLayer->setLostConnectionHandler([&] { ++lost; });
    const struct {
        const char* name;
        bool relogin;
        int reason;
        bool quits;
    } rows[] = {
        {"unasked, wrong name or password", false, 2, false},
        {"unasked, no tip", false, 9, false},
        {"relogin, wrong name or password", true, 2, false},
        {"relogin, name taken", true, 4, false},
        {"relogin, logged in elsewhere", true, 3, true},
        {"unasked, logged in elsewhere", false, 3, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LoginModule::instance().setAnonymousId("");
        ASSERT_TRUE(loginAnonymously());
        if (row.relogin) {
            script->setSilent(Port::Game, true);
            const size_t before = requests(Port::Game).size();
            server->reset(Port::Game);
            ASSERT_TRUE(pumpUntil([&] {
                return GameServer::instance().isAwaitingRelogin() && requests(Port::Game).size() > before;
            }));
            EXPECT_EQ(requests(Port::Game).back().id, 5);
        }
        lost = 0;
        tips.clear();
        quitTips.clear();
        logLines.clear();
        SCLoginFailed msg;
        msg.set_reason(row.reason);
        server->sendFrame(Port::Game, 4, msg.SerializeAsString());
        ASSERT_TRUE(pumpUntil([&] { return !gameConnected(); }));
        EXPECT_TRUE(tips.empty());
        EXPECT_EQ(quitTips, row.quits ? std::vector<std::string>{"chong_fu_deng_lu"} : std::vector<std::string>{});
        EXPECT_EQ(lost, row.quits ? 0 : 1);
        if (!row.quits) {
            EXPECT_TRUE(logged("the player's login is refused (reason " + std::to_string(row.reason) + ")"));
            EXPECT_EQ(LoginServer::instance().connector().getState(), TcpConnector::STATE_CLOSED);
        }
        EXPECT_FALSE(GameServer::instance().isRelogging());
        EXPECT_TRUE(waitLayer->pending().empty());
        EXPECT_TRUE(routes.empty());
        // Given up: nothing reconnects.
        const int accepted = server->accepted(Port::Game);
        for (int i = 0; i < 30; ++i)
            LogicFrame::instance().update(1.0f);
        EXPECT_EQ(server->accepted(Port::Game), accepted);
        script->setSilent(Port::Game, false);
    }
}

// The login server refuses a bind (the name is taken): the player is in the game, whose
// connection stays open and keeps serving his requests; another name binds.
TEST_F(NetFixture, ARefusedBindLeavesTheGameConnectionAlone)
{
    script->addAccount("taken", "pw0");
    SignalLog failed;
    Signal::instance().sigConnect(LoginModule::SIGNAL_LOGIN_FAILED, failed, &SignalLog::onSignal);
    ASSERT_TRUE(loginAnonymously());
    tips.clear();
    ASSERT_TRUE(LoginModule::instance().bindRegister(gameEntry(), "taken", "pw1", 1001));
    ASSERT_TRUE(pumpUntil([&] { return !failed.seen.empty(); }));
    EXPECT_EQ(tips, std::vector<std::string>{"yong_hu_ming_yi_zhu_ce"});
    EXPECT_EQ(LoginModule::instance().getWaitState(), LoginModule::WAIT_IDLE);
    EXPECT_EQ(LoginModule::instance().getLoginStep(), 7);
    EXPECT_TRUE(gameConnected());
    EXPECT_TRUE(GameServer::instance().canTakeRequests());

    const SendResult sent = LogicPlayer::sendGameMsg(CSRequestPlayerDataWraper(), true);
    ASSERT_TRUE(sent.sent);
    EXPECT_TRUE(pumpUntil([&] { return !WaitRequestLayer::isWaiting(sent.seq); }));

    ASSERT_TRUE(LoginModule::instance().bindRegister(gameEntry(), "freename", "pw1", 1001));
    ASSERT_TRUE(pumpUntil([] { return LoginModule::instance().getLoginStep() == 8; }));
    EXPECT_TRUE(gameConnected());
    EXPECT_EQ(tips.size(), 1u);
    Signal::instance().sigDisconnect(LoginModule::SIGNAL_LOGIN_FAILED, failed, &SignalLog::onSignal);
}

// Logged in elsewhere with no tip layer to confirm on: the program ends through the director
// (its next frame purges it), not through an assertion.
TEST_F(NetFixture, LoggedInElsewhereWithoutATipLayerEndsTheProgram)
{
    LoginModule::instance().setTipHandler(nullptr);
    ve::VeDirector* director = ve::VeDirector::sharedDirector();
    ASSERT_TRUE(loginAnonymously());
    SCLoginFailed msg;
    msg.set_reason(3);
    server->sendFrame(Port::Game, 4, msg.SerializeAsString());
    ASSERT_TRUE(pumpUntil([&] { return logged("the program ends now"); }));
    EXPECT_TRUE(tips.empty());
    EXPECT_FALSE(gameConnected());
    director->mainLoop();
    EXPECT_FALSE(ve::VeDirector::hasSharedDirector());
}

TEST_F(NetFixture, LoginWaitRunsOutOnlyBelowZero)
{
    script->setSilent(Port::Login, true);
    ASSERT_TRUE(LoginModule::instance().beginNormalLogin(gameEntry(), "quiet", "pw"));
    LoginModule& login = LoginModule::instance();
    login.loop(5.0f);
    EXPECT_FLOAT_EQ(login.getLoginProgress(), 0.5f);
    login.loop(5.0f);
    EXPECT_EQ(login.getWaitState(), LoginModule::WAIT_LOGIN_SERVER);   // exactly 0 left
    login.loop(0.01f);
    EXPECT_EQ(login.getWaitState(), LoginModule::WAIT_IDLE);
    EXPECT_EQ(login.getLoginProgress(), 1.0f);
    EXPECT_EQ(login.getLoginStep(), 3);
}

TEST_F(NetFixture, GameLoginTakesTheDistributionIdOfTheServerChosenLast)
{
    const struct {
        const char* chosen;
        int distId;
    } rows[] = {{"standin", 7}, {"not listed", 0}, {"", 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.chosen);
        SaveData::instance().setStringValue(LoginModule::KEY_GAME_SERVER, row.chosen);
        LoginModule::instance().setAnonymousId("");
        const size_t before = requests(Port::Game).size();
        ASSERT_TRUE(loginAnonymously());
        CSLoginId loginId;
        ASSERT_TRUE(loginId.ParseFromString(requests(Port::Game)[before].body));
        EXPECT_EQ(loginId.distid(), row.distId);
    }
    SaveData::instance().setStringValue(LoginModule::KEY_GAME_SERVER, "standin");
}
