#pragma once
// The hub between the game scene and the game logic: owns the dispatcher, starts the
// connections and the feature modules, and ticks them once per frame.
#include "cscommon/NonCopyable.h"
#include "Classes/net/GameServer.h"
#include "Classes/net/MsgMgr.h"

#include <functional>
#include <string>
#include <vector>

class IModule;

class LogicFrame : public GameSessionHooks, public qx::NonCopyable {
public:
    // Where the player is taken after the game connection was re-established.
    enum class ReconnectRoute { CharacterCreation, MainMap };

    static LogicFrame& instance();

    bool initialize();
    void update(float dt);
    void shutdown();
    MsgMgr& getMsgMgr() { return m_msgMgr; }

    // Every live feature module, in the fixed start order.
    static std::vector<IModule*> modules();

    // A player whose nickname starts with "USER_" (any case) has not created a character yet.
    static ReconnectRoute routeAfterReconnect(const std::string& nickname);
    // The game scene installs the screen switch when it starts; until then the route is only
    // logged.
    void setReconnectRouter(std::function<void(ReconnectRoute)> router) { m_router = std::move(router); }

    void onSendBlocked() override;
    void onReconnected() override;
    void onReloginAccepted() override;
    void onConnectionGivenUp() override;

    LogicFrame() = default;

private:
    MsgMgr m_msgMgr;
    std::function<void(ReconnectRoute)> m_router;
};
