/*
 * Drives the login server link one frame at a time. update first settles a pending connect, then
 * closes a lost link, then takes at most one frame. It reads the frame's first two bytes as a
 * little-endian message id and hands the rest to the dispatcher. A reply outside the login
 * server's own ids, or one without a registered handler, closes the connection, and nothing is
 * reconnected or resent here.
 */
#include "Classes/net/LoginServer.h"

#include "Classes/net/MsgMgr.h"
#include "Classes/net/NetLog.h"

LoginServer& LoginServer::instance()
{
    static LoginServer s_instance;
    return s_instance;
}

LoginServer::LoginServer() = default;

LoginServer::~LoginServer() { releaseBuffer(); }

bool LoginServer::init()
{
    // update reads only while this buffer is non-empty, so init must run before any reply is
    // taken.
    m_recvBuf.assign(RECV_BUFFER, 0);
    return true;
}

// Swapping with an empty vector frees the storage, which clear would keep; after this update stops
// reading replies.
void LoginServer::releaseBuffer() { std::vector<char>().swap(m_recvBuf); }

bool LoginServer::doConnect(const std::string& host, unsigned short port)
{
    // A connect still in progress counts as success here; update later logs how it ended.
    m_connectPending = m_connector.connect(host.c_str(), port);
    if (m_connectPending)
        return true;
    net::log("connect failed[%d]", m_connector.getLastError());
    return false;
}

void LoginServer::close()
{
    m_connectPending = false;
    m_connector.close();
}

bool LoginServer::sendData(const char* data, int length)
{
    if (length < 0 || length >= TcpConnector::MAX_FRAME)
        return false;
    return m_connector.sendData(data, static_cast<unsigned short>(length));
}

void LoginServer::update(float)
{
    // The end of a connect is judged before anything else polls the socket, so that it is
    // logged whoever saw it first.
    if (m_connectPending) {
        m_connector.checkConnect();
        const int state = m_connector.getState();
        if (state == TcpConnector::STATE_CONNECTING)
            return;
        m_connectPending = false;
        if (state == TcpConnector::STATE_CLOSED)
            net::log("login server connect failed[%d]", m_connector.getLastError());
        else
            net::log("login server connect success");
        return;
    }
    // Nothing reconnects here: a lost link is logged once and closed; the next login connects anew.
    if (m_connector.getState() == TcpConnector::STATE_LOST) {
        net::log("login server connection lost: %s", m_connector.getLostReason().c_str());
        close();
        return;
    }
    if (m_recvBuf.empty())
        return;
    // recvData takes the buffer size in and gives the body length out; a body too short to hold
    // the two id bytes is consumed and ignored.
    unsigned short length = RECV_BUFFER;
    if (!m_connector.recvData(m_recvBuf.data(), length) || length < 2)
        return;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(m_recvBuf.data());
    // Example: body bytes 0x03 0x00 give id 3, a login reply; the remaining length - 2 bytes are
    // passed on as its body.
    const unsigned short id = static_cast<unsigned short>(p[0] | (p[1] << 8));
    if (!isLoginReply(id)) {
        net::log("login server: unexpected message %u, connection closed", id);
        close();
        return;
    }
    // Set only around the dispatch, so a handler shared with the game server can tell this reply
    // came from the login server.
    m_dispatching = true;
    // Without a dispatcher the result is EC_FAILURE, so the reply closes the link just as a
    // missing handler would.
    const ErrorCode result = m_msgMgr ? m_msgMgr->triggerMsg(id, m_recvBuf.data() + 2,
                                                             static_cast<unsigned short>(length - 2), "login server")
                                      : EC_FAILURE;
    m_dispatching = false;
    if (result != EC_SUCCESS) {
        net::log("login server: message %u has no handler, connection closed", id);
        close();
    }
}
