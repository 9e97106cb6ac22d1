#pragma once
// The connection to the login server: no compression, no reconnect, no resend. Only the
// login server's own replies are dispatched; anything else ends the connection.
#include "cscommon/msg/MsgCatalogue.h"
#include "Classes/net/MsgShareBuf.h"
#include "Classes/net/TcpConnector.h"

#include <string>
#include <vector>

class MsgMgr;

class LoginServer {
public:
    static constexpr int RECV_BUFFER = 4096;
    static constexpr unsigned short DEFAULT_PORT = 2001;

    static LoginServer& instance();

    bool init();
    void releaseBuffer();
    void setMsgMgr(MsgMgr* msgMgr) { m_msgMgr = msgMgr; }

    bool doConnect(const std::string& host, unsigned short port);
    void close();
    bool sendData(const char* data, int length);
    void update(float dt);

    template <class W>
    bool sendMsg(unsigned short seq, const W& request)
    {
        static_assert(RequestMsg<W>::connection == MsgConnection::Login,
                      "request belongs to the other connection");
        MsgShareBuf& buf = MsgShareBuf::instance();
        if (!buf.pack(RequestMsg<W>::id, seq, request.toString()))
            return false;
        return sendData(buf.getBuffer(), buf.getLength());
    }

    // The reply ids the login server sends: login id, anonymous login id, login failed.
    static bool isLoginReply(unsigned short id) { return id >= 2 && id <= 4; }

    TcpConnector& connector() { return m_connector; }
    // True while a reply of the login server is with its handlers: a handler of a message both
    // servers send tells by it whose it is.
    bool isDispatching() const { return m_dispatching; }

    LoginServer();
    virtual ~LoginServer();
    LoginServer(const LoginServer&) = delete;
    LoginServer& operator=(const LoginServer&) = delete;

private:
    TcpConnector m_connector;
    std::vector<char> m_recvBuf;
    MsgMgr* m_msgMgr = nullptr;
    bool m_connectPending = false;   // a connect was started and its end not yet seen here
    bool m_dispatching = false;
};
