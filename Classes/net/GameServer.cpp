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
    m_loginConnectFailed = false;
    m_awaitingRelogin = false;
    m_retryIn = -1.0f;
    m_reloginFor = -1.0f;
    m_losses = 0;
    m_sendingAllowed = true;
    m_resend.clear();
    m_host = host;
    m_port = port;
    m_connectWait = 0.0f;
    m_connectPending = m_connector.connect(m_host.c_str(), m_port);
    return m_connectPending;
}

void GameServer::close()
{
    m_reconnecting = false;
    m_loginConnectFailed = false;
    m_connectPending = false;
    m_awaitingRelogin = false;
    m_retryIn = -1.0f;
    m_reloginFor = -1.0f;
    m_connector.close();
}

void GameServer::setReloginSucc()
{
    m_sendingAllowed = true;
    m_losses = 0;
    m_reloginFor = -1.0f;
    // Only now is the link back for the player: announced once the server took the login.
    if (m_awaitingRelogin) {
        m_awaitingRelogin = false;
        if (m_hooks)
            m_hooks->onReloginAccepted();
    }
}

bool GameServer::canTakeRequests()
{
    const int state = m_connector.getState();
    return m_sendingAllowed && (state == TcpConnector::STATE_CONNECTED || state == TcpConnector::STATE_CONNECTING);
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
    m_connectWait = 0.0f;
    if (!m_connector.connect(m_host.c_str(), m_port)) {
        net::log("game server reconnect failed[%d]", m_connector.getLastError());
        scheduleReconnect();
        return;
    }
    // Nothing is resent before a login-id request was ever packed: an empty frame would
    // only confuse the server.
    if (!m_resend.empty())
        sendData(m_resend.data(), static_cast<int>(m_resend.size()));
    m_sendingAllowed = false;
    m_reconnecting = true;
    m_connectPending = true;
}

namespace {
float s_connectTimeout = GameServer::CONNECT_TIMEOUT;
}

void GameServer::setConnectTimeout(float seconds) { s_connectTimeout = seconds; }

// The end of a connect is judged here, whoever polled the socket first, so success and failure
// are both logged. A connect that stays unanswered is given up after the connect time-out.
void GameServer::watchConnect(float dt)
{
    m_connector.checkConnect();
    const int state = m_connector.getState();
    if (state == TcpConnector::STATE_CONNECTING) {
        m_connectWait += dt;
        if (m_connectWait < s_connectTimeout)
            return;
        m_connector.close();
        net::log("game server connect failed: no answer within %.0f s", static_cast<double>(s_connectTimeout));
        connectFailed();
        return;
    }
    m_connectPending = false;
    if (state == TcpConnector::STATE_CLOSED) {
        net::log("game server connect failed[%d]", m_connector.getLastError());
        connectFailed();
        return;
    }
    net::log("game server connect success");
    if (m_reconnecting) {
        m_reconnecting = false;
        m_awaitingRelogin = true;
        if (m_hooks)
            m_hooks->onReconnected();
    }
}

// A login's own connect that fails is the login road's to report (it polls for it); a
// reconnect that fails counts as one more loss: it is tried again after a longer pause, or
// given up.
void GameServer::connectFailed()
{
    m_connectPending = false;
    if (!m_reconnecting) {
        m_loginConnectFailed = true;
        return;
    }
    m_reconnecting = false;
    m_sendingAllowed = true;
    scheduleReconnect();
}

void GameServer::onLost()
{
    net::log("game server connection lost: %s", m_connector.getLostReason().c_str());
    m_connector.close();
    m_reconnecting = false;
    m_connectPending = false;
    // A further loss before the login was taken again does not extend the time it is given.
    if (m_reloginFor < 0.0f)
        m_reloginFor = 0.0f;
    scheduleReconnect();
}

// The first loss reconnects in this update; each later one without an accepted login in
// between waits twice as long as the one before, and after MAX_RECONNECTS the connection is
// given up for the lost-connection road.
void GameServer::scheduleReconnect()
{
    ++m_losses;
    if (m_losses > MAX_RECONNECTS) {
        net::log("game server: %d reconnects in a row failed, giving up", MAX_RECONNECTS);
        giveUp();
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

void GameServer::giveUp()
{
    m_losses = 0;
    m_retryIn = -1.0f;
    m_reloginFor = -1.0f;
    m_awaitingRelogin = false;
    if (m_hooks)
        m_hooks->onConnectionGivenUp();
}

void GameServer::update(float dt)
{
    if (m_reloginFor >= 0.0f) {
        m_reloginFor += dt;
        if (!(m_reloginFor < RELOGIN_TIMEOUT)) {
            net::log("game server: the login was not taken again within %.0f s of the loss, giving up",
                     static_cast<double>(RELOGIN_TIMEOUT));
            close();
            giveUp();
            return;
        }
    }
    if (m_connectPending) {
        watchConnect(dt);
        if (m_connector.getState() != TcpConnector::STATE_CONNECTED)
            return;
    }
    if (m_connector.getState() == TcpConnector::STATE_LOST)
        onLost();
    if (m_retryIn >= 0.0f) {
        m_retryIn -= dt;
        if (m_retryIn <= 0.0f) {
            m_retryIn = -1.0f;
            reconnect();
            // A reconnect that stands at once may already read in this update.
            if (m_connectPending)
                watchConnect(0.0f);
            if (m_connector.getState() != TcpConnector::STATE_CONNECTED)
                return;
        }
    }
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
        result = m_msgMgr->triggerMsg(msgId, body, bodyLen, "game server");
    } else {
        MsgShareBuf& buf = MsgShareBuf::instance();
        if (!buf.deCompressMessage(id, body, bodyLen)) {
            net::log("game server: message %u dropped, its compressed body does not inflate", msgId);
            return;
        }
        result = m_msgMgr->triggerMsg(msgId, buf.getBuffer(), static_cast<unsigned short>(buf.getLength()),
                                      "game server");
    }
    if (result != EC_SUCCESS)
        net::log("game server: message %u has no handler, dropped", msgId);
}
