#pragma once
// The wait overlay's bookkeeping: the request numbers awaiting acknowledgement and the
// time-out after which both connections are given up. The overlay exists from game-scene
// start-up on; without it the static calls do nothing.
#include "engine/layers/VeLayer.h"

#include <functional>
#include <set>

class WaitRequestLayer : public ve::VeLayer {
public:
    static constexpr float TIMEOUT = 200.0f;

    static WaitRequestLayer* create();
    WaitRequestLayer();
    ~WaitRequestLayer() override;
    WaitRequestLayer(const WaitRequestLayer&) = delete;
    WaitRequestLayer& operator=(const WaitRequestLayer&) = delete;

    static WaitRequestLayer* current() { return s_instance; }
    static void addWaitRequest(unsigned short seq);
    static void removeWaitRequest(unsigned short seq);
    static void clearWaitRequests();
    static bool isWaiting(unsigned short seq);

    // Counts the time-out down while requests are pending; at its end runs connectionLost.
    void update(float dt) override;
    // Clears the pending requests, closes both connections and calls the lost-connection
    // handler (the login screen and its tip).
    static void connectionLost();
    void setLostConnectionHandler(std::function<void()> handler) { m_onLost = std::move(handler); }

    const std::set<unsigned short>& pending() const { return m_pending; }
    bool isLoadingShown() const { return m_loadingShown; }
    bool isSwallowingTouches() const { return m_swallowTouches; }

private:
    static WaitRequestLayer* s_instance;

    std::set<unsigned short> m_pending;
    float m_timeLeft = TIMEOUT;
    bool m_loadingShown = false;
    bool m_swallowTouches = false;
    std::function<void()> m_onLost;
};
