#pragma once
// Friend actions (physical strength given or fetched, friends added, deleted, accepted,
// rejected) and other players' public information. Three actions also change the player
// model's friend data at once, without waiting for the sync stream.
#include "Classes/core/IModule.h"
#include "Classes/core/LogicPlayer.h"

#include <deque>

class FriendModule : public ModuleShell {
public:
    enum Action {
        ACTION_GIVE_PHYSICAL = 1,
        ACTION_FETCH_PHYSICAL = 2,
        ACTION_ADD = 4,
        ACTION_DELETE = 8,
        ACTION_ACCEPT = 16,
        ACTION_REJECT = 32,
    };

    static FriendModule& instance();

    SendResult requestGivePhysical(uint32_t friendId);
    SendResult requestFetchPhysical(uint32_t friendId);
    SendResult requestAddFriend(uint32_t friendId);
    SendResult requestDeleteFriend(uint32_t friendId);
    SendResult requestAcceptFriend(uint32_t friendId);
    SendResult requestRejectFriend(uint32_t friendId);
    // Ids 0 and 0xFFFFFFFF name nobody: refused (logged, EC_FAILURE).
    ErrorCode requestPlayerInfo(uint32_t playerId);
    ErrorCode popPlayerInfo(SCPlayerInfoWraper& out);

    ErrorCode msgPlayerInfo(const SCPlayerInfoWraper& msg);

    ErrorCode registerMsg() override;
    FriendModule() : ModuleShell(MODULE_FRIEND) {}

private:
    SendResult sendAction(uint32_t friendId, Action action);

    std::deque<SCPlayerInfoWraper> m_playerInfos;
};
