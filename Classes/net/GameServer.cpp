#include "Classes/net/GameServer.h"

#include "Classes/net/MsgMgr.h"
#include "Classes/net/NetLog.h"

GameServer& GameServer::instance()
{
    static GameServer s_instance;
    return s_instance;
}

GameServer::GameServer() = default;

GameServer::~GameServer() { releaseBuffers(); }

bool GameServer::init()
{
    if (!MsgShareBuf::instance().isValid())
        return false;
    m_recvBuf.assign(RECV_BUFFER, 0);
    return true;
}

void GameServer::releaseBuffers()
{
    std::vector<char>().swap(m_recvBuf);
}

bool GameServer::connect(const std::string& host, unsigned short port)
{
    m_reconnecting = false;
    m_host = host;
    m_port = port;
    return m_connector.connect(m_host.c_str(), m_port);
}

void GameServer::close()
{
    m_reconnecting = false;
    m_connector.close();
}

bool GameServer::sendData(const char* data, int length)
{
    if (!m_sendingAllowed) {
        if (m_hooks)
            m_hooks->onSendBlocked();
        return false;
    }
    if (length < 0 || length >= TcpConnector::MAX_FRAME)
        return false;
    return m_connector.sendData(data, static_cast<unsigned short>(length));
}

void GameServer::reconnect()
{
    if (!m_connector.connect(m_host.c_str(), m_port)) {
        net::log("game server reconnect failed[%d]", m_connector.getLastError());
        return;
    }
    // Nothing is resent before a login-id request was ever packed: an empty frame would
    // only confuse the server.
    if (!m_resend.empty())
        sendData(m_resend.data(), static_cast<int>(m_resend.size()));
    m_sendingAllowed = false;
    m_reconnecting = true;
}

// The connect runs in the background, so the player is moved on only once it stands. A
// reconnect that fails changes nothing else: pending waits run into the overlay's time-out.
void GameServer::finishReconnect(int state)
{
    if (!m_reconnecting || state == TcpConnector::STATE_CONNECTING)
        return;
    m_reconnecting = false;
    if (state == TcpConnector::STATE_CONNECTED) {
        if (m_hooks)
            m_hooks->onReconnected();
        return;
    }
    m_sendingAllowed = true;
    net::log("game server reconnect failed[%d]", m_connector.getLastError());
}

void GameServer::update(float)
{
    if (m_connector.getState() == TcpConnector::STATE_LOST)
        reconnect();

    int state = m_connector.getState();
    if (state == TcpConnector::STATE_CONNECTING) {
        m_connector.checkConnect();
        state = m_connector.getState();
        if (state == TcpConnector::STATE_CLOSED)
            net::log("game server connect failed[%d]", m_connector.getLastError());
        else if (state == TcpConnector::STATE_CONNECTED)
            net::log("game server connect success");
        finishReconnect(state);
        return;
    }
    finishReconnect(state);
    receive();
}

void GameServer::receive()
{
    if (m_recvBuf.empty())
        return;
    unsigned short length = RECV_BUFFER;
    if (!m_connector.recvData(m_recvBuf.data(), length) || length < 2)
        return;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(m_recvBuf.data());
    const unsigned short id = static_cast<unsigned short>(p[0] | (p[1] << 8));
    const unsigned short msgId = id & 0x7FFF;
    const char* body = m_recvBuf.data() + 2;
    const unsigned short bodyLen = static_cast<unsigned short>(length - 2);
    if (!m_msgMgr)
        return;

    if ((id & MsgShareBuf::COMPRESSED_FLAG) == 0) {
        m_msgMgr->triggerMsg(msgId, body, bodyLen);
        return;
    }
    MsgShareBuf& buf = MsgShareBuf::instance();
    if (!buf.deCompressMessage(id, body, bodyLen)) {
        net::log("game server: message %u dropped, its compressed body does not inflate", msgId);
        return;
    }
    m_msgMgr->triggerMsg(msgId, buf.getBuffer(), static_cast<unsigned short>(buf.getLength()));
}
