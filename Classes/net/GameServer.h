#pragma once
// The connection to the game server. Each update finishes a pending connect or reads at most
// one reply, inflates it when compressed and dispatches it. A connection found lost is
// reconnected once and the stored login-id request is sent again.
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
};

class GameServer {
public:
    static constexpr int RECV_BUFFER = 8192;
    static constexpr unsigned short LOGIN_ID_MSG = 5;

    static GameServer& instance();

    bool init();
    void releaseBuffers();
    void setMsgMgr(MsgMgr* msgMgr) { m_msgMgr = msgMgr; }
    void setHooks(GameSessionHooks* hooks) { m_hooks = hooks; }

    bool connect(const std::string& host, unsigned short port);
    void close();
    bool sendData(const char* data, int length);
    void setReloginSucc() { m_sendingAllowed = true; }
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

    TcpConnector& connector() { return m_connector; }
    const std::string& resendFrame() const { return m_resend; }
    bool isSendingAllowed() const { return m_sendingAllowed; }

    GameServer();
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

private:
    void reconnect();
    void finishReconnect(int state);
    void receive();

    TcpConnector m_connector;
    std::vector<char> m_recvBuf;
    std::string m_host;
    unsigned short m_port = 0;
    std::string m_resend;   // the last packed login-id request, exactly as packed
    bool m_sendingAllowed = true;
    bool m_reconnecting = false;   // a reconnect was started and has not ended yet
    MsgMgr* m_msgMgr = nullptr;
    GameSessionHooks* m_hooks = nullptr;
};
