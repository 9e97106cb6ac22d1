#pragma once
// The connection to the game server. Each update finishes a pending connect (giving it up
// after CONNECT_TIMEOUT) or reads at most one reply, inflates it when compressed and dispatches
// it. A connection found lost is reconnected at once and the stored login-id request is sent
// again; losses and failed reconnects that follow before the server accepts a login again wait
// longer each time and finally give the connection up.
#include "cscommon/msg/MsgCatalogue.h"
#include "Classes/net/MsgShareBuf.h"
#include "Classes/net/TcpConnector.h"

#include <string>
#include <vector>

class MsgMgr;

// What the game core does around the connection: it owns the wait overlay, the request
// counter and the screens that the connection does not know.
class GameSessionHooks {
public:
    virtual ~GameSessionHooks() = default;
    // A send was refused because the connection waits for a new login success.
    virtual void onSendBlocked() = 0;
    // The connection was re-established and the login-id request sent again.
    virtual void onReconnected() = 0;
    // The server accepted the login again after a reconnect: the player goes on.
    virtual void onReloginAccepted() = 0;
    // Reconnecting has not brought the link back; the player is told the connection is lost.
    virtual void onConnectionGivenUp() = 0;
};

class GameServer {
public:
    static constexpr int RECV_BUFFER = 8192;
    static constexpr unsigned short LOGIN_ID_MSG = 5;
    // Reconnects after losses without an accepted login in between: the first at once, each
    // further one after twice the previous pause (from RETRY_FIRST up to RETRY_MAX seconds).
    static constexpr int MAX_RECONNECTS = 5;
    static constexpr float RETRY_FIRST = 1.0f;
    static constexpr float RETRY_MAX = 8.0f;
    // Seconds of frames a connect may stay unanswered, as long as the login server's wait
    // (LoginModule::loginWait, which sets it through setConnectTimeout).
    static constexpr float CONNECT_TIMEOUT = 10.0f;
    static void setConnectTimeout(float seconds);
    // Seconds from a loss within which the server must take the login again, as long as any
    // request is waited for; then the connection is given up.
    static constexpr float RELOGIN_TIMEOUT = 200.0f;

    static GameServer& instance();

    bool init();
    void releaseBuffers();
    void setMsgMgr(MsgMgr* msgMgr) { m_msgMgr = msgMgr; }
    void setHooks(GameSessionHooks* hooks) { m_hooks = hooks; }

    // A new login's connection: sending is allowed, nothing of an earlier account is kept for
    // resending and the loss count starts again.
    bool connect(const std::string& host, unsigned short port);
    void close();
    bool sendData(const char* data, int length);
    void setReloginSucc();
    void update(float dt);

    // Packs and sends one request; false when it was not handed to the socket (too long,
    // sending blocked, connection closed).
    template <class W>
    bool sendMsg(unsigned short seq, const W& request)
    {
        static_assert(RequestMsg<W>::connection == MsgConnection::Game,
                      "request belongs to the other connection");
        MsgShareBuf& buf = MsgShareBuf::instance();
        if (!buf.pack(RequestMsg<W>::id, seq, request.toString()))
            return false;
        if (RequestMsg<W>::id == LOGIN_ID_MSG)
            m_resend.assign(buf.getBuffer(), buf.getLength());
        return sendData(buf.getBuffer(), buf.getLength());
    }

    // Whether a request can ever be sent: packed, it fits the buffer every request passes
    // through and a frame. One that does not is refused however often it is tried.
    template <class W>
    static bool carries(const W& request)
    {
        const size_t body = request.toString().size();
        return MsgShareBuf::instance().fits(body) && body + MsgShareBuf::HEADER_BYTES < TcpConnector::MAX_FRAME;
    }

    TcpConnector& connector() { return m_connector; }
    const std::string& resendFrame() const { return m_resend; }
    bool isSendingAllowed() const { return m_sendingAllowed; }
    // Reconnected with the login-id request sent again; the server has not accepted it yet.
    bool isAwaitingRelogin() const { return m_awaitingRelogin; }
    // Seconds until the next reconnect; negative when none is due.
    float retryIn() const { return m_retryIn; }
    // From a loss until the server takes the login again (or the connection is given up or
    // closed): no request can be sent meanwhile.
    bool isRelogging() const { return m_reloginFor >= 0.0f; }
    // Sending is allowed and the link is open or opening: a request refused now was refused
    // for itself (it did not pack), not for the connection.
    bool canTakeRequests();
    // The connect of a new login ended in failure after it had started (refused, or no answer
    // within CONNECT_TIMEOUT), so what was queued for it never went out. Until the next
    // connect or close.
    bool hasLoginConnectFailed() const { return m_loginConnectFailed; }

    GameServer();
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

private:
    void onLost();
    void scheduleReconnect();
    void reconnect();
    void watchConnect(float dt);
    void connectFailed();
    void giveUp();
    void receive();

    TcpConnector m_connector;
    std::vector<char> m_recvBuf;
    std::string m_host;
    unsigned short m_port = 0;
    std::string m_resend;   // the last packed login-id request, exactly as packed
    bool m_sendingAllowed = true;
    bool m_reconnecting = false;   // a reconnect was started and has not ended yet
    bool m_connectPending = false; // a connect was started and its end not yet seen here
    bool m_loginConnectFailed = false;
    float m_connectWait = 0.0f;    // seconds of frames the pending connect has taken
    bool m_awaitingRelogin = false; // reconnected; the server has not accepted the login again
    int m_losses = 0;              // losses since the server last accepted a login
    float m_retryIn = -1.0f;       // time left before the next reconnect; negative: none due
    float m_reloginFor = -1.0f;    // seconds since the loss, until the login is taken; negative: none
    MsgMgr* m_msgMgr = nullptr;
    GameSessionHooks* m_hooks = nullptr;
};
