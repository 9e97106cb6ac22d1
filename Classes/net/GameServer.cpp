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
    m_retryIn = -1.0f;
    m_losses = 0;
    m_sendingAllowed = true;
    m_resend.clear();
    m_host = host;
    m_port = port;
    return m_connector.connect(m_host.c_str(), m_port);
}

void GameServer::close()
{
    m_reconnecting = false;
    m_retryIn = -1.0f;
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

// A loss is logged once with its cause. The first one reconnects in this update; a loss
// after that, with no accepted login in between, waits twice as long as the one before, and
// after MAX_RECONNECTS the connection is given up for the lost-connection road.
void GameServer::onLost()
{
    net::log("game server connection lost: %s", m_connector.getLostReason().c_str());
    m_connector.close();
    m_reconnecting = false;
    ++m_losses;
    if (m_losses > MAX_RECONNECTS) {
        net::log("game server: %d reconnects in a row lost, giving up", MAX_RECONNECTS);
        m_losses = 0;
        if (m_hooks)
            m_hooks->onConnectionGivenUp();
        return;
    }
    float pause = 0.0f;
    if (m_losses > 1) {
        pause = RETRY_FIRST;
        for (int i = 2; i < m_losses && pause < RETRY_MAX; ++i)
            pause *= 2.0f;
        if (pause > RETRY_MAX)
            pause = RETRY_MAX;
        net::log("game server: reconnecting in %.0f s", static_cast<double>(pause));
    }
    m_retryIn = pause;
}

void GameServer::update(float dt)
{
    if (m_connector.getState() == TcpConnector::STATE_LOST)
        onLost();
    if (m_retryIn >= 0.0f) {
        m_retryIn -= dt;
        if (m_retryIn <= 0.0f) {
            m_retryIn = -1.0f;
            reconnect();
        }
    }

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

    ErrorCode result = EC_SUCCESS;
    if ((id & MsgShareBuf::COMPRESSED_FLAG) == 0) {
        result = m_msgMgr->triggerMsg(msgId, body, bodyLen);
    } else {
        MsgShareBuf& buf = MsgShareBuf::instance();
        if (!buf.deCompressMessage(id, body, bodyLen)) {
            net::log("game server: message %u dropped, its compressed body does not inflate", msgId);
            return;
        }
        result = m_msgMgr->triggerMsg(msgId, buf.getBuffer(), static_cast<unsigned short>(buf.getLength()));
    }
    if (result != EC_SUCCESS)
        net::log("game server: message %u has no handler, dropped", msgId);
}
