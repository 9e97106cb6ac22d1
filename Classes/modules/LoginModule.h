#pragma once
// The client's side of logging in: identify on the login server (anonymously, by name and
// password, by registering, or by binding), take the login id it answers with to the game
// server, and ask for the player's data once the game server accepts it. Screens poll the
// step code and the wait state every frame.
#include "Classes/core/IModule.h"
#include "Classes/core/LoginSignals.h"
#include "Classes/core/XmlServerListMap.h"
#include "Classes/net/ComLooper.h"
#include "cscommon/msg/netsync.h"

#include <functional>
#include <string>

class LoginModule : public ComLooper, public IModule {
public:
    static constexpr float LOGIN_WAIT = 10.0f;
    // The login's wait in force, in seconds: LOGIN_WAIT unless the start-up settings gave another
    // (VELM_LOGIN_WAIT), as a test on a starved machine needs.
    static float loginWait();
    static void setLoginWait(float seconds);
    static constexpr int USERNAME_LEN = 16;
    static constexpr int USERPW_LEN = 16;
    static constexpr unsigned short SIGNAL_LOGIN_SUCCESS = login_signal::SUCCESS;
    static constexpr unsigned short SIGNAL_LOGIN_FAILED = login_signal::FAILED;

    // WAIT_LOGIN_SERVER: the login wait started by the login-server request is running; it also
    // runs on while the game server's answer is awaited, and never cuts that leg.
    enum WaitState { WAIT_IDLE = 0, WAIT_LOGGED_IN = 1, WAIT_LOGIN_SERVER = 2 };
    // What the login waits for: the login server's answer, or (its login id sent on) the game
    // server's. Once the login server has answered a named login, nothing is awaited until the
    // player enters the game.
    enum Leg { LEG_NONE = 0, LEG_LOGIN_SERVER = 1, LEG_GAME_SERVER = 2 };

    static LoginModule& instance();

    bool beginAnonymousLogin(const XmlServerListMap::ServerInfo& server);
    bool beginNormalLogin(const XmlServerListMap::ServerInfo& server, const std::string& name,
                          const std::string& pw);
    bool beginRegister(const XmlServerListMap::ServerInfo& server, const std::string& name,
                       const std::string& pw);
    bool bindRegister(const XmlServerListMap::ServerInfo& server, const std::string& name,
                      const std::string& pw, int userId);
    ErrorCode loginGameServer(const std::string& host, unsigned short port);

    int getWaitState() const { return m_nWaitState; }
    int getLoginStep() const { return m_nLoginStep; }
    void setLoginStep(int step) { m_nLoginStep = step; }
    int getAccountKind() const { return m_nAccountKind; }
    float getLoginProgress() const;

    // The anonymous account's id, the remembered account and the player's choice whether to
    // keep it, as save.xml keeps them (the password sealed by the store).
    static constexpr const char* KEY_ANONYMOUS_ID = "anonymousid";
    static constexpr const char* KEY_LOGIN_NAME = "loginname";
    static constexpr const char* KEY_LOGIN_PW = "loginpw";
    static constexpr const char* KEY_SAVE_ACCOUNT = "saveaccount";
    static constexpr const char* KEY_GAME_SERVER = "gameserver";
    std::string getAnonymousId() const;
    void setAnonymousId(const std::string& id);

    // The account of this run: the name and password of the last named login or registration,
    // kept in memory. The game login takes its account name from here, never from save.xml,
    // so an account the player chose to forget is not used behind his back.
    void setLoginAccount(const std::string& name, const std::string& pw);
    const std::string& getLoginName() const { return m_strLoginName; }
    // Copies the account of this run into the store as "saveaccount" says: "true" keeps it
    // and writes save.xml, any other value clears it and writes save.xml; with no choice made
    // yet a named (not anonymous) account is set in the store and reaches the file with its
    // next save.
    void saveLoginAccount();

    // Shows a system tip by its text key; with quit, confirming it ends the game. The screens
    // install the real one.
    using TipHandler = std::function<void(const char* key, bool quit)>;
    void setTipHandler(TipHandler handler) { m_showTip = std::move(handler); }

    ErrorCode msgLoginID(const SCLoginIDWraper& msg);
    ErrorCode msgAnonymousLoginID(const SCAnonymousLoginIDWraper& msg);
    ErrorCode msgLoginSuccess(const SCLoginSuccessWraper& msg);
    ErrorCode msgLoginFailed(const SCLoginFailedWraper& msg);

    bool loop(float elapsed) override;
    ErrorCode initialize() override;
    ErrorCode registerMsg() override;
    void shutdown() override;

    LoginModule() : IModule(MODULE_LOGIN) {}

private:
    bool connectLoginServer(bool closeGame);
    void startWait(const XmlServerListMap::ServerInfo& server, int step);
    ErrorCode sendLoginId(const std::string& accountName, const std::string& loginId);
    void showTip(const char* key, bool quit = false);
    void gameLegFailed();
    void giveUpLoginServer();
    void closeGameConnection();

    XmlServerListMap::ServerInfo m_server;
    CSLoginNamePwWraper m_namePw;
    CSRegisterWraper m_register;
    CSBindNameWraper m_bindName;
    int m_nWaitState = WAIT_IDLE;
    float m_fWaitTime = 0.0f;
    int m_nLoginStep = 0;
    std::string m_strLoginId;
    int m_nAccountKind = 0;
    int m_nLeg = LEG_NONE;
    bool m_bGuestSent = false;      // the last anonymous login named the remembered guest
    bool m_bGameLoginSent = false;  // a login id went to the game server, not answered yet
    // The login server refused the remembered guest as unknown. It is kept until the player
    // starts as a guest again, which then asks for a new guest account in its place.
    bool m_bGuestRefused = false;
    std::string m_strLoginName;
    std::string m_strLoginPw;
    TipHandler m_showTip;
};
