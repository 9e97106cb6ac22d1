#include "Classes/core/WaitRequestLayer.h"

#include "Classes/net/GameServer.h"
#include "Classes/net/LoginServer.h"

WaitRequestLayer* WaitRequestLayer::s_instance = nullptr;

WaitRequestLayer* WaitRequestLayer::create()
{
    auto* layer = new WaitRequestLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

WaitRequestLayer::WaitRequestLayer() { s_instance = this; }

WaitRequestLayer::~WaitRequestLayer()
{
    if (s_instance == this)
        s_instance = nullptr;
}

void WaitRequestLayer::addWaitRequest(unsigned short seq)
{
    if (!s_instance)
        return;
    s_instance->m_timeLeft = TIMEOUT;
    s_instance->m_pending.insert(seq);
    s_instance->m_loadingShown = true;
    s_instance->m_swallowTouches = true;
}

void WaitRequestLayer::removeWaitRequest(unsigned short seq)
{
    if (!s_instance)
        return;
    s_instance->m_pending.erase(seq);
    // With nothing left to wait for the screen must take touches again.
    if (s_instance->m_pending.empty()) {
        s_instance->m_loadingShown = false;
        s_instance->m_swallowTouches = false;
    }
}

void WaitRequestLayer::clearWaitRequests()
{
    if (!s_instance)
        return;
    s_instance->m_loadingShown = false;
    s_instance->m_swallowTouches = false;
    s_instance->m_pending.clear();
}

bool WaitRequestLayer::isWaiting(unsigned short seq)
{
    return s_instance && s_instance->m_pending.count(seq) != 0;
}

void WaitRequestLayer::update(float dt)
{
    if (m_pending.empty())
        return;
    m_timeLeft -= dt;
    if (m_timeLeft > 0.0f)
        return;
    connectionLost();
}

void WaitRequestLayer::connectionLost()
{
    clearWaitRequests();
    GameServer::instance().close();
    LoginServer::instance().close();
    if (s_instance && s_instance->m_onLost)
        s_instance->m_onLost();
}
