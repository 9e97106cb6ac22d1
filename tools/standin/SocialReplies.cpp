// Chat (a message goes to the world, the sender included), friends (stamina gifts, requests,
// deletions) and another player's public information.
#include "tools/standin/WorldReplies.h"
#include "tools/standin/Saturating.h"

#include "cscommon/msg/SyncStream.h"

#include <algorithm>

namespace standin {

namespace {

// A message must have 1 to 511 bytes. Its size goes into the refusal text.
constexpr int kMessageMaxBytes = 511;
// Bit values of the request's action. GIVE and FETCH are also kept as flags in a friend record's
// action, beside kToFetch.
enum FriendAction { GIVE = 1, FETCH = 2, ADD = 4, REMOVE = 8, ACCEPT = 16, REJECT = 32 };
constexpr int kToFetch = 4;          // the friend sent stamina to take
constexpr int kStaminaPerGift = 5;

// The line is sent back on this connection only. It carries the sender's id and nickname and the
// addressee the client named. A player whose silence end time lies after now is refused.
void talk(StandinWorld& world, const Request&, Reply& reply)
{
    CSTalkMsg msg;
    if (!reply.parse(msg))
        return;
    if (msg.msg().empty() || msg.msg().size() > kMessageMaxBytes)
        return reply.refuse(std::to_string(msg.msg().size()) + " bytes of message");
    if (world.persistence().silenceendtime() > world.now())
        return reply.refuse("the player is silenced");
    SCTalk line;
    line.set_fromplayer(world.db().baseid());
    line.set_toplayer(msg.toplayer());
    line.set_nickname(world.nickname());
    line.set_msg(msg.msg());
    reply.send(SCMsg::kTalkFieldNumber, line);
}

void playerInfo(StandinWorld& world, const Request&, Reply& reply)
{
    CSRequestPlayerInfo msg;
    if (!reply.parse(msg))
        return;
    const OtherPlayer* other = world.other(msg.playerid());
    if (!other)
        return reply.refuse("player " + std::to_string(msg.playerid()) + " is unknown");
    SCPlayerInfo info;
    info.set_playerid(other->id);
    info.set_playerlevel(other->level);
    // Every other player is shown as gone offline one hour before now.
    info.set_offlinetime(world.now() - 3600);
    info.set_nickname(other->nickname);
    info.set_captainindex(0);
    for (int r : other->runes)
        info.add_runes(r);
    for (const PBPlayerServantCore& s : other->team)
        *info.add_servant() = s;
    reply.send(SCMsg::kPlayerInfoFieldNumber, info);
}

// An id of -1 marks an empty friend slot, so it never matches, even when -1 is asked for.
PBFriendData* friendOf(StandinWorld& world, int64_t id)
{
    for (PBFriendData& f : *world.persistence().mutable_friendpack())
        if (f.id() != -1 && f.id() == id)
            return &f;
    return nullptr;
}

// Friend places: the level's (master.csv FIREND) and those bought.
bool hasRoom(StandinWorld& world)
{
    // Counts the occupied slots against the level's places plus the bought ones. With a FIREND of
    // 20 and 5 bought, the 25th friend still fits and the 26th is refused.
    int friends = 0;
    for (const PBFriendData& f : world.persistence().friendpack())
        friends += f.id() != -1 ? 1 : 0;
    return friends < world.masterValue(std::max(1, world.db().baselevel()), "FIREND") + world.persistence().friendbuynum();
}

void befriend(StandinWorld& world, int64_t id)
{
    // Reuses the first emptied slot before growing the list. It clears the action flags and assist
    // time a former friend left there.
    PBFriendData* slot = nullptr;
    for (PBFriendData& f : *world.persistence().mutable_friendpack())
        if (f.id() == -1) {
            slot = &f;
            break;
        }
    if (!slot)
        slot = world.persistence().add_friendpack();
    slot->set_id(id);
    slot->set_offlinetime(world.now());
    slot->set_action(0);
    slot->set_assisttime(0);
}

bool dropRequest(StandinWorld& world, int64_t id)
{
    // A found request is marked -1 in place, so the list keeps its length and positions. Returns
    // false when that id asked nothing.
    auto& requests = *world.persistence().mutable_friendrequest();
    for (int i = 0; i < requests.size(); ++i) {
        if (requests.Get(i) == id) {
            requests.Set(i, -1);
            return true;
        }
    }
    return false;
}

// The client marks give, fetch, delete and reject in its own copy as it sends; a refusal sends
// the world's friends back.
void refuseFriend(StandinWorld& world, Reply& reply, const std::string& why, int tip = 0)
{
    // Both friend lists are sent back in full, undoing the client's own marks.
    reply.refuse(why, tip);
    reply.restore(SYNC_BASE_PERSISTENCE_DB, world.persistence(), PBPersistenceDB::kFriendPackFieldNumber);
    reply.restore(SYNC_BASE_PERSISTENCE_DB, world.persistence(), PBPersistenceDB::kFriendRequestFieldNumber);
}

void friendAction(StandinWorld& world, const Request&, Reply& reply)
{
    CSFriendAction msg;
    if (!reply.parse(msg))
        return;
    PBPlayerDB& db = world.db();
    const int64_t id = msg.friendid();
    PBFriendData* f = friendOf(world, id);
    const std::string who = "player " + std::to_string(id);
    switch (msg.action()) {
    case GIVE:
        // A friend takes one gift while the GIVE flag on its record stays set, so a second one is
        // refused, and the day's remaining gift count must be at least 1 before it is spent.
        if (!f || (f->action() & GIVE))
            return refuseFriend(world, reply, who + " is no friend to give stamina to");
        if (db.daylimitfriendgivephylefttimes() < 1)
            return refuseFriend(world, reply, "no gifts left today", TIP_NO_GIFTS_LEFT);
        db.set_daylimitfriendgivephylefttimes(db.daylimitfriendgivephylefttimes() - 1);
        f->set_action(f->action() | GIVE);
        return;
    case FETCH:
        // Taking needs the friend's kToFetch flag and no FETCH flag yet. It spends one of the
        // day's fetches and adds 5 stamina, stopping at the type's maximum.
        if (!f || !(f->action() & kToFetch) || (f->action() & FETCH))
            return refuseFriend(world, reply, who + " sent no stamina to take");
        if (db.daylimitfriendfetchphylefttimes() < 1)
            return refuseFriend(world, reply, "no fetches left today", TIP_NO_FETCHES_LEFT);
        db.set_daylimitfriendfetchphylefttimes(db.daylimitfriendfetchphylefttimes() - 1);
        db.set_basephysical(saturatingAdd(db.basephysical(), kStaminaPerGift));
        f->set_action(f->action() | FETCH);
        return;
    case ADD:
        // The other players of the world say yes at once.
        if (f || !world.other(id) || id == db.baseid())
            return refuseFriend(world, reply, who + " cannot be added");
        if (!hasRoom(world))
            return refuseFriend(world, reply, "the friend list is full", TIP_FRIEND_LIST_FULL);
        befriend(world, id);
        return;
    case REMOVE:
        if (!f)
            return refuseFriend(world, reply, who + " is no friend");
        // Removal only marks the slot empty, and befriend fills it again later.
        f->set_id(-1);
        return;
    case ACCEPT:
        // Room is checked before the request is dropped, so a full list keeps the request for a
        // later accept.
        if (!hasRoom(world))
            return refuseFriend(world, reply, "the friend list is full", TIP_FRIEND_LIST_FULL);
        if (f || !dropRequest(world, id))
            return refuseFriend(world, reply, who + " did not ask");
        befriend(world, id);
        return;
    case REJECT:
        // A rejected request is only dropped, and the friend list is untouched.
        if (!dropRequest(world, id))
            return refuseFriend(world, reply, who + " did not ask");
        return;
    default:
        return refuseFriend(world, reply, "friend action " + std::to_string(msg.action()));
    }
}

} // namespace

// Registers the three handlers under their request field numbers.
void addSocialHandlers(HandlerTable& table)
{
    table[CSMsg::kTalkMsgFieldNumber] = talk;
    table[CSMsg::kRequestPlayerInfoFieldNumber] = playerInfo;
    table[CSMsg::kFriendActionFieldNumber] = friendAction;
}

} // namespace standin
