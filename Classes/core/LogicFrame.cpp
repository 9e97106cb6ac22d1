/*
 * Runs the game logic's life cycle through one shared instance. initialize checks the shared
 * message buffer, starts the login and game connections, hands both the one dispatcher and makes
 * itself the game session's hooks, then starts every module the single-instance manager holds.
 * update ticks the login connection, the game connection, the loopers and fault reporting each
 * frame, in that order. shutdown releases the connection buffers, shuts the modules down and then
 * reports all faults. The hook methods reset the waiting requests and the request counter when
 * sending is blocked or the connection comes back, and choose the screen to return to after a
 * relogin.
 */
#include "Classes/core/LogicFrame.h"

#include "Classes/core/FaultFlood.h"
#include "Classes/core/IModule.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/core/Purchase.h"
#include "Classes/core/SingleInstance.h"
#include "Classes/core/WaitRequestLayer.h"
#include "Classes/net/ComLooper.h"
#include "Classes/net/LoginServer.h"
#include "Classes/net/MsgShareBuf.h"
#include "Classes/net/NetLog.h"
#include "platform/base/VeAssert.h"

#include <cctype>

LogicFrame& LogicFrame::instance()
{
    static LogicFrame s_instance;
    return s_instance;
}

std::vector<IModule*> LogicFrame::modules()
{
    return SingleInstanceMgr::instance().getInstance<IModule>();
}

bool LogicFrame::initialize()
{
    // Each failing step returns false at once; the dispatcher is only attached once both
    // connections have started.
    if (!MsgShareBuf::instance().isValid())
        return false;
    if (!LoginServer::instance().init())
        return false;
    if (!GameServer::instance().init())
        return false;
    LoginServer::instance().setMsgMgr(&m_msgMgr);
    GameServer::instance().setMsgMgr(&m_msgMgr);
    GameServer::instance().setHooks(this);

    // The module list is taken once, so both passes see the same modules in the same order.
    const std::vector<IModule*> all = modules();
    // No handler is registered before every module has passed its first pass.
    for (IModule* module : all)
        VE_ASSERT(module->initialize() == EC_SUCCESS, "module start-up failed");
    for (IModule* module : all)
        VE_ASSERT(module->registerMsg() == EC_SUCCESS, "module message registration failed");
    return true;
}

void LogicFrame::update(float dt)
{
    LoginServer::instance().update(dt);
    GameServer::instance().update(dt);
    ComLooper::tickAll(dt);
    qx::reportFaults(dt);
}

void LogicFrame::shutdown()
{
    // Connection buffers go before the modules shut down, and reportAllFaults runs after every
    // module's shutdown.
    LoginServer::instance().releaseBuffer();
    GameServer::instance().releaseBuffers();
    for (IModule* module : modules())
        module->shutdown();
    qx::reportAllFaults();
}

LogicFrame::ReconnectRoute LogicFrame::routeAfterReconnect(const std::string& nickname)
{
    // sizeof kPrefix - 1 is 5, the prefix without its terminating null. Example: "user_ab"
    // upper-cases to "USER_" and goes to character creation; "USE" is shorter than five and goes
    // to the main map, as does "Ann".
    static const char kPrefix[] = "USER_";
    if (nickname.size() < sizeof kPrefix - 1)
        return ReconnectRoute::MainMap;
    for (size_t i = 0; i < sizeof kPrefix - 1; ++i) {
        // The cast to unsigned char keeps bytes above 127 from reaching toupper as negative
        // values.
        if (std::toupper(static_cast<unsigned char>(nickname[i])) != kPrefix[i])
            return ReconnectRoute::MainMap;
    }
    return ReconnectRoute::CharacterCreation;
}

void LogicFrame::onSendBlocked()
{
    // Waits are cleared and the counter restarts at 1 together, so the next waited request draws 2
    // with nothing left awaiting it.
    WaitRequestLayer::clearWaitRequests();
    LogicPlayer::instance().setRequestSeqNum(1);
}

void LogicFrame::onReconnected()
{
    // Before the pending requests are forgotten: a purchase whose receipt request was among
    // them tells the player it is being confirmed.
    Purchase::instance().onConnectionReset();
    WaitRequestLayer::clearWaitRequests();
    LogicPlayer::instance().setRequestSeqNum(1);
}

void LogicFrame::onReloginAccepted()
{
    const ReconnectRoute route = routeAfterReconnect(LogicPlayer::instance().getBaseNickName());
    net::log("game server reconnected, back to %s",
             route == ReconnectRoute::CharacterCreation ? "character creation" : "the main map");
    if (m_router)
        m_router(route);
}

void LogicFrame::onConnectionGivenUp() { WaitRequestLayer::connectionLost(); }
