/*
 * Sends friend actions and player-info requests. sendAction both sends and edits local data: for
 * give, fetch and delete it changes the friend-pack entry found by findFriend, and for reject it
 * blanks the first matching request. Player infos that arrive wait in a queue until popPlayerInfo
 * takes the oldest.
 */
#include "Classes/modules/FriendModule.h"

#include "Classes/core/LogicFrame.h"
#include "Classes/modules/ModuleSupport.h"
#include "Classes/net/NetLog.h"

namespace {
FriendModule g_module;

// The first friend-pack entry of the id, or -1.
int findFriend(const LogicPlayer& player, int64_t friendId)
{
    // Scans every slot, including ones a delete set to INVALID_ID, and stops at the first match.
    for (int i = 0; i < LogicPlayer::sizeFriendPack(); ++i) {
        if (player.getFriendPack(i).getId() == friendId)
            return i;
    }
    return -1;
}
} // namespace

FriendModule& FriendModule::instance() { return g_module; }

SendResult FriendModule::sendAction(int64_t friendId, Action action)
{
    CSFriendActionWraper request;
    request.setFriendId(friendId);
    request.setAction(action);
    // The local edits below run whatever the send reports, so the model changes even when sent is
    // false.
    const SendResult sent = LogicPlayer::sendGameMsg(request, true);

    LogicPlayer& player = LogicPlayer::instance();
    if (action == ACTION_GIVE_PHYSICAL || action == ACTION_FETCH_PHYSICAL || action == ACTION_DELETE) {
        const int index = findFriend(player, friendId);
        if (index >= 0) {
            PBFriendDataWraper entry = player.getFriendPack(index);
            // Delete keeps the slot but marks its id invalid. Give and fetch OR their bit into the
            // entry's action field, e.g. giving then fetching leaves 1|2 = 3, and repeating one
            // changes nothing.
            if (action == ACTION_DELETE)
                entry.setId(INVALID_ID);
            else
                entry.setAction(entry.getAction() | action);
            player.setFriendPack(index, entry);
        }
    } else if (action == ACTION_REJECT) {
        for (int i = 0; i < LogicPlayer::sizeFriendRequest(); ++i) {
            if (player.getFriendRequest(i) == friendId) {
                // Only the first request slot holding the id is cleared.
                player.setFriendRequest(i, INVALID_ID);
                break;
            }
        }
    }
    return sent;
}

SendResult FriendModule::requestGivePhysical(int64_t friendId) { return sendAction(friendId, ACTION_GIVE_PHYSICAL); }
SendResult FriendModule::requestFetchPhysical(int64_t friendId) { return sendAction(friendId, ACTION_FETCH_PHYSICAL); }
SendResult FriendModule::requestAddFriend(int64_t friendId) { return sendAction(friendId, ACTION_ADD); }
SendResult FriendModule::requestDeleteFriend(int64_t friendId) { return sendAction(friendId, ACTION_DELETE); }
SendResult FriendModule::requestAcceptFriend(int64_t friendId) { return sendAction(friendId, ACTION_ACCEPT); }
SendResult FriendModule::requestRejectFriend(int64_t friendId) { return sendAction(friendId, ACTION_REJECT); }

ErrorCode FriendModule::requestPlayerInfo(int64_t playerId)
{
    // Ids come from server records and rows the player picked; 0 and -1 (in either width) name nobody.
    if (playerId == 0 || playerId == INVALID_ID || playerId == 0xFFFFFFFFll) {
        net::log("player info: id %lld names no player; not asked", static_cast<long long>(playerId));
        return EC_FAILURE;
    }
    CSRequestPlayerInfoWraper request;
    request.setPlayerId(playerId);
    // Only whether the message went out is reported, as EC_SUCCESS or EC_FAILURE; the answer
    // arrives later through msgPlayerInfo.
    return LogicPlayer::sendGameMsg(request, true).sent ? EC_SUCCESS : EC_FAILURE;
}

ErrorCode FriendModule::popPlayerInfo(SCPlayerInfoWraper& out)
{
    return qx::popOldest(m_playerInfos, out) ? EC_SUCCESS : EC_FAILURE;
}

ErrorCode FriendModule::msgPlayerInfo(const SCPlayerInfoWraper& msg)
{
    qx::pushCapped(m_playerInfos, msg, "player infos");
    return EC_SUCCESS;
}

ErrorCode FriendModule::registerMsg()
{
    LogicFrame::instance().getMsgMgr().msgConnect(*this, &FriendModule::msgPlayerInfo);
    return EC_SUCCESS;
}
