#pragma once
// The client's side of logging in: identify on the login server (anonymously, by name and
// password, by registering, or by binding), take the login id it answers with to the game
// server, and ask for the player's data once the game server accepts it. Screens poll the
// step code and the wait state every frame.
#include "Classes/core/IModule.h"
#include "Classes/core/XmlServerListMap.h"
#include "Classes/net/ComLooper.h"
#include "cscommon/msg/netsync.h"

#include <functional>
#include <string>

class LoginModule : public ComLooper, public IModule {
public:
    static constexpr float LOGIN_WAIT = 10.0f;
    static constexpr int USERNAME_LEN = 16;
    static constexpr int USERPW_LEN = 16;
    static constexpr unsigned short SIGNAL_LOGIN_SUCCESS = 1;
    static constexpr unsigned short SIGNAL_LOGIN_FAILED = 2;

    enum WaitState { WAIT_IDLE = 0, WAIT_LOGGED_IN = 1, WAIT_LOGIN_SERVER = 2 };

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

    // The anonymous account's id and the remembered account name, as save.xml keeps them.
    static constexpr const char* KEY_ANONYMOUS_ID = "anonymousid";
    static constexpr const char* KEY_LOGIN_NAME = "loginname";
    static constexpr const char* KEY_LOGIN_PW = "loginpw";
    static constexpr const char* KEY_GAME_SERVER = "gameserver";
    std::string getAnonymousId() const;
    void setAnonymousId(const std::string& id);
    std::string getAccountName() const;

    // Shows a system tip by its text key; the screens install the real one.
    void setTipHandler(std::function<void(const char* key)> handler) { m_showTip = std::move(handler); }
    // Shows a system tip by its text key whose confirmation ends the program; the screens
    // install the real one. Unset, the program ends at once through the director.
    void setQuitTipHandler(std::function<void(const char* key)> handler) { m_showQuitTip = std::move(handler); }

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
    void showTip(const char* key);
    void showQuitTip(const char* key);
    // Remembers the account of a name-and-password login or a registration once the login
    // server accepted it (the password sealed by the store).
    void saveAccount();

    XmlServerListMap::ServerInfo m_server;
    CSLoginNamePwWraper m_namePw;
    CSRegisterWraper m_register;
    CSBindNameWraper m_bindName;
    int m_nWaitState = WAIT_IDLE;
    float m_fWaitTime = 0.0f;
    int m_nLoginStep = 0;
    std::string m_strLoginId;
    int m_nAccountKind = 0;
    std::string m_pendingName;
    std::string m_pendingPw;
    std::function<void(const char*)> m_showTip;
    std::function<void(const char*)> m_showQuitTip;
};
