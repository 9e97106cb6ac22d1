#include "Classes/modules/LoginModule.h"

#include "Classes/core/LogicFrame.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/core/LoginServerAddress.h"
#include "Classes/core/SaveData.h"
#include "Classes/core/WaitRequestLayer.h"
#include "Classes/net/NetLog.h"
#include "Classes/net/Signal.h"
#include "engine/core/VeDirector.h"
#include "platform/base/MessageBox.h"

namespace {
const char* const kTipLoginServerDown = "deng_lu_fu_wu_qi_wei_xiang_ying";
const char* const kTipGameServerDown = "you_xi_fu_wu_qi_wei_xiang_ying";
const char* const kTipNameTaken = "yong_hu_ming_yi_zhu_ce";
const char* const kTipLoggedInElsewhere = "chong_fu_deng_lu";
const char* const kTipWrongNameOrPw = "yong_hu_ming_huo_mi_ma_cuo_wu";

bool nameFits(const std::string& name) { return name.size() < LoginModule::USERNAME_LEN - 1; }
} // namespace

namespace {
// The one login module: a global object, so that the module registry holds it from the start.
LoginModule g_loginModule;
} // namespace

LoginModule& LoginModule::instance() { return g_loginModule; }

std::string LoginModule::getAnonymousId() const { return SaveData::instance().getValue(KEY_ANONYMOUS_ID); }

void LoginModule::setAnonymousId(const std::string& id)
{
    SaveData::instance().setStringValue(KEY_ANONYMOUS_ID, id);
    SaveData::instance().save();
}

void LoginModule::setLoginAccount(const std::string& name, const std::string& pw)
{
    m_strLoginName = name;
    m_strLoginPw = pw;
}

void LoginModule::saveLoginAccount()
{
    SaveData& save = SaveData::instance();
    const std::string choice = save.getValue(KEY_SAVE_ACCOUNT);
    if (choice.empty()) {
        if (m_nAccountKind != 2) {
            save.setStringValue(KEY_LOGIN_NAME, m_strLoginName);
            save.setStringValue(KEY_LOGIN_PW, m_strLoginPw);
        }
        return;
    }
    const bool keep = choice == "true";
    save.setStringValue(KEY_LOGIN_NAME, keep ? m_strLoginName : std::string());
    save.setStringValue(KEY_LOGIN_PW, keep ? m_strLoginPw : std::string());
    if (!save.save())
        net::log("the remembered account could not be written to save.xml");
}

void LoginModule::showTip(const char* key, bool quit)
{
    net::log(quit ? "tip %s, the program ends once it is confirmed" : "tip %s", key);
    if (m_showTip) {
        m_showTip(key, quit);
        return;
    }
    if (quit) {
        net::log("no tip layer to confirm it on: the program ends now");
        if (ve::VeDirector::hasSharedDirector())
            ve::VeDirector::sharedDirector()->end();
    }
}

bool LoginModule::connectLoginServer(bool closeGame)
{
    m_nWaitState = WAIT_IDLE;
    m_nLeg = LEG_NONE;
    LoginServer::instance().close();
    if (closeGame)
        closeGameConnection();
    const LoginServerAddress& address = LoginServerAddress::instance();
    if (!LoginServer::instance().doConnect(address.host(), address.port())) {
        showTip(kTipLoginServerDown);
        return false;
    }
    return true;
}

namespace {
float s_loginWait = LoginModule::LOGIN_WAIT;
}

float LoginModule::loginWait() { return s_loginWait; }

void LoginModule::setLoginWait(float seconds)
{
    s_loginWait = seconds;
    GameServer::setConnectTimeout(seconds);
}

void LoginModule::startWait(const XmlServerListMap::ServerInfo& server, int step)
{
    m_nWaitState = WAIT_LOGIN_SERVER;
    m_fWaitTime = s_loginWait;
    m_server = server;
    m_nLoginStep = step;
    m_nLeg = LEG_LOGIN_SERVER;
}

bool LoginModule::beginAnonymousLogin(const XmlServerListMap::ServerInfo& server)
{
    if (!connectLoginServer(true))
        return false;
    if (m_bGuestRefused) {
        m_bGuestRefused = false;
        net::log("the refused guest account is forgotten: a new guest account is asked for");
        setAnonymousId("");
    }
    SendResult sent;
    const std::string anonymousId = getAnonymousId();
    m_bGuestSent = !anonymousId.empty();
    if (anonymousId.empty()) {
        sent = LogicPlayer::sendLoginMsg(CSRegisterAnonymousWraper(), false);
    } else {
        CSLoginAnonymousWraper request;
        request.setId(anonymousId);
        sent = LogicPlayer::sendLoginMsg(request, false);
    }
    if (!sent.sent) {
        showTip(kTipLoginServerDown);
        return false;
    }
    startWait(server, 5);
    return true;
}

bool LoginModule::beginNormalLogin(const XmlServerListMap::ServerInfo& server, const std::string& name,
                                   const std::string& pw)
{
    if (!nameFits(name) || pw.size() >= USERPW_LEN - 1) {
        net::log("login refused: name or password too long");
        return false;
    }
    if (!connectLoginServer(true))
        return false;
    m_namePw.setName(name);
    m_namePw.setPw(pw);
    // The game login that follows goes under this name.
    setLoginAccount(name, pw);
    if (!LogicPlayer::sendLoginMsg(m_namePw, false).sent) {
        showTip(kTipLoginServerDown);
        return false;
    }
    startWait(server, 3);
    return true;
}

bool LoginModule::beginRegister(const XmlServerListMap::ServerInfo& server, const std::string& name,
                                const std::string& pw)
{
    if (!nameFits(name)) {
        net::log("registration refused: name too long");
        return false;
    }
    if (!connectLoginServer(true))
        return false;
    m_register.setName(name);
    m_register.setPw(pw);
    setLoginAccount(name, pw);
    if (!LogicPlayer::sendLoginMsg(m_register, false).sent) {
        showTip(kTipLoginServerDown);
        return false;
    }
    startWait(server, 1);
    return true;
}

bool LoginModule::bindRegister(const XmlServerListMap::ServerInfo& server, const std::string& name,
                               const std::string& pw, int userId)
{
    if (!nameFits(name)) {
        net::log("bind refused: name too long");
        return false;
    }
    // Binding happens in the game, whose connection stays open.
    if (!connectLoginServer(false))
        return false;
    m_bindName.setName(name);
    m_bindName.setPw(pw);
    m_bindName.setUserId(userId);
    if (!LogicPlayer::sendLoginMsg(m_bindName, false).sent) {
        showTip(kTipLoginServerDown);
        return false;
    }
    startWait(server, 7);
    return true;
}

ErrorCode LoginModule::sendLoginId(const std::string& accountName, const std::string& loginId)
{
    // The distribution id is the one of the game server the player chose last.
    const std::string serverName = SaveData::instance().getValue(KEY_GAME_SERVER);
    if (serverName.empty())
        ve::platform::showMessageBox("Gameserver Name null", "error");
    CSLoginIdWraper request;
    request.setAccountName(accountName);
    request.setDistID(XmlServerListMap::instance().getServerInfo(serverName).distId);
    request.setLoginId(loginId);
    if (!LogicPlayer::sendGameMsg(request, true).sent) {
        gameLegFailed();
        return EC_FAILURE;
    }
    m_bGameLoginSent = true;
    // The login wait is not started again: it is the login server's. The game server's answer
    // is awaited as any request's is, by the wait overlay, however long it takes.
    m_nLeg = LEG_GAME_SERVER;
    return EC_SUCCESS;
}

ErrorCode LoginModule::loginGameServer(const std::string& host, unsigned short port)
{
    if (!GameServer::instance().connect(host, port)) {
        gameLegFailed();
        return EC_FAILURE;
    }
    return sendLoginId(m_nAccountKind == 2 ? getAnonymousId() : m_strLoginName, m_strLoginId);
}

float LoginModule::getLoginProgress() const
{
    if (m_nWaitState == WAIT_IDLE || m_nWaitState == WAIT_LOGGED_IN)
        return 1.0f;
    return (s_loginWait - m_fWaitTime) / s_loginWait;
}

ErrorCode LoginModule::msgLoginID(const SCLoginIDWraper& msg)
{
    LoginServer::instance().close();
    m_nLeg = LEG_NONE;
    m_strLoginId = msg.getLoginID();
    switch (m_nLoginStep) {
    case 3:
        m_nLoginStep = 4;
        m_nAccountKind = 1;
        saveLoginAccount();
        break;
    case 5: m_nLoginStep = 6; m_nAccountKind = 2; break;
    case 1:
        m_nLoginStep = 2;
        saveLoginAccount();
        break;
    case 7: m_nLoginStep = 8; m_nAccountKind = 1; break;
    default: break;
    }
    return EC_SUCCESS;
}

ErrorCode LoginModule::msgAnonymousLoginID(const SCAnonymousLoginIDWraper& msg)
{
    LoginServer::instance().close();
    if (!GameServer::instance().connect(m_server.host, m_server.port)) {
        m_nWaitState = WAIT_IDLE;
        m_nLeg = LEG_NONE;
        showTip(kTipGameServerDown);
        return EC_FAILURE;
    }
    // Saved before the game login, so a later start logs in with it.
    setAnonymousId(msg.getId());
    m_nAccountKind = 2;
    return sendLoginId(msg.getId(), msg.getLoginId());
}

ErrorCode LoginModule::msgLoginSuccess(const SCLoginSuccessWraper&)
{
    // Only a login this client sent is answered: the player-data request that follows waits
    // and holds the touches, so a success nobody asked for must not start it.
    if (!m_bGameLoginSent && !GameServer::instance().isAwaitingRelogin()) {
        net::log("a game login success nobody asked for is ignored");
        return EC_SUCCESS;
    }
    m_bGameLoginSent = false;
    m_nWaitState = WAIT_IDLE;
    m_nLeg = LEG_NONE;
    // Sending must be allowed again before the player-data request: after an automatic
    // reconnect it would otherwise be refused and the data never requested.
    GameServer::instance().setReloginSucc();
    LogicPlayer::sendGameMsg(CSRequestPlayerDataWraper(), true);
    Signal::instance().triggerSignal(SIGNAL_LOGIN_SUCCESS, 0);
    m_nWaitState = WAIT_LOGGED_IN;
    return EC_SUCCESS;
}

// Both servers refuse with this message. The login server's refusal ends only its own leg: a
// bind is asked for while the player plays, and the game goes on over its connection. The
// game server's refusal of a login the player started closes the game connection on the login
// screen. Any other refusal from the game server turns away a player who is in the game (the
// login sent again after a reconnect, or none at all): unless it ends the program, he is taken
// to the login screen as for a lost connection, never left in the game on a closed one.
ErrorCode LoginModule::msgLoginFailed(const SCLoginFailedWraper& msg)
{
    const int reason = msg.getReason();
    const bool fromLoginServer = LoginServer::instance().isDispatching();
    // The login server's refusal of the remembered guest: that account is gone, and trying it
    // again would be refused forever.
    if (reason == 2 && m_nLeg == LEG_LOGIN_SERVER && m_nLoginStep == 5 && m_bGuestSent && !m_bGuestRefused) {
        m_bGuestRefused = true;
        net::log("the login server does not know the remembered guest account");
    }
    const bool inGame = !fromLoginServer && !m_bGameLoginSent;
    m_nWaitState = WAIT_IDLE;
    m_nLeg = LEG_NONE;
    Signal::instance().triggerSignal(SIGNAL_LOGIN_FAILED, 0);
    if (inGame && reason != 3) {
        net::log("game server: the player's login is refused (reason %d), connection given up", reason);
        WaitRequestLayer::connectionLost();
        return EC_SUCCESS;
    }
    switch (reason) {
    case 4: showTip(kTipNameTaken); break;
    case 3: showTip(kTipLoggedInElsewhere, true); break;
    case 2: showTip(kTipWrongNameOrPw); break;
    default: net::log("login refused by the server for reason %d, which has no tip", reason); break;
    }
    if (!fromLoginServer)
        closeGameConnection();
    return EC_SUCCESS;
}

bool LoginModule::loop(float elapsed)
{
    // The game login's connect failed after it had started: its login id never went out, so
    // no answer can come, and the player is told now rather than when its wait runs out.
    if (m_bGameLoginSent && GameServer::instance().hasLoginConnectFailed()) {
        net::log("game server: the login's connection could not be made");
        closeGameConnection();
        gameLegFailed();
    }
    if (m_nWaitState == WAIT_IDLE || m_nWaitState == WAIT_LOGGED_IN)
        return true;
    m_fWaitTime -= elapsed;
    if (m_fWaitTime < 0.0f) {
        m_nWaitState = WAIT_IDLE;
        if (m_nLeg == LEG_LOGIN_SERVER) {
            m_nLeg = LEG_NONE;
            giveUpLoginServer();
        } else if (m_nLeg == LEG_GAME_SERVER) {
            // The screens show their buttons again; the game login itself goes on, and its
            // success still leads into the game.
            net::log("game server: the login's %.0f s wait ran out before its answer, which is still awaited",
                     static_cast<double>(s_loginWait));
        }
    }
    return true;
}

// The login server kept silent: the player is told, and a late connect or reply must not carry
// the login on.
void LoginModule::giveUpLoginServer()
{
    const int state = LoginServer::instance().connector().getState();
    net::log("login server: no answer within %.0f s (%s), attempt closed",
             static_cast<double>(s_loginWait - m_fWaitTime),
             state == TcpConnector::STATE_CONNECTING  ? "still connecting"
             : state == TcpConnector::STATE_CONNECTED ? "connected"
                                                      : "not connected");
    LoginServer::instance().close();
    showTip(kTipLoginServerDown);
}

// Nothing sent on a closed game connection can be answered any more: its waits end with it, so
// the overlay lets the player answer the tip that says why.
void LoginModule::closeGameConnection()
{
    GameServer::instance().close();
    WaitRequestLayer::clearWaitRequests();
    m_bGameLoginSent = false;
}

// The game server was not reached or the login-id request could not be sent, so the login id
// was never used: a named account's enter button goes on with it again (a guest's begins its
// login anew anyway).
void LoginModule::gameLegFailed()
{
    m_nWaitState = WAIT_IDLE;
    m_nLeg = LEG_NONE;
    if (m_nAccountKind == 1 && !m_strLoginId.empty())
        m_nLoginStep = 4;
    showTip(kTipGameServerDown);
}

ErrorCode LoginModule::initialize() { return EC_SUCCESS; }

ErrorCode LoginModule::registerMsg()
{
    MsgMgr& mgr = LogicFrame::instance().getMsgMgr();
    mgr.msgConnect(*this, &LoginModule::msgLoginID);
    mgr.msgConnect(*this, &LoginModule::msgAnonymousLoginID);
    mgr.msgConnect(*this, &LoginModule::msgLoginSuccess);
    mgr.msgConnect(*this, &LoginModule::msgLoginFailed);
    return EC_SUCCESS;
}

void LoginModule::shutdown() {}
