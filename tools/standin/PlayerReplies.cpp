// The player's own record: battle arrays and their runes, the active array, tutorial progress
// and the name (character creation for a new player).
#include "tools/standin/WorldReplies.h"

#include "cscommon/msg/SyncStream.h"

#include <algorithm>

#include <set>

namespace standin {

namespace {

constexpr int kStarters = 6;
constexpr int kGuideModules = 256;
constexpr int kNameMaxBytes = 21;

// A player who has not made a character yet holds no arrays at all.
bool arrayIndex(const StandinWorld& world, int index)
{
    return index >= 0 && index < StandinWorld::kBattleArrays && index < world.db().battlearraygroup_size();
}

// The client stores its arrays as it sends them; a refusal sends the world's back.
void refuseArray(StandinWorld& world, Reply& reply, const std::string& why = std::string())
{
    if (!why.empty())
        reply.refuse(why);
    reply.restore(SYNC_BASE_PLAYER_DB, world.db(), PBPlayerDB::kBattleArrayGroupFieldNumber);
}

void battleArray(StandinWorld& world, const Request&, Reply& reply)
{
    CSBattleArray msg;
    if (!reply.parse(msg))
        return refuseArray(world, reply);
    if (!arrayIndex(world, msg.arrayindex()) || msg.battlecharindex_size() != StandinWorld::kArrayEntries)
        return refuseArray(world, reply, "array " + std::to_string(msg.arrayindex()) + " with " +
                                             std::to_string(msg.battlecharindex_size()) + " entries");
    std::set<int> seen;
    int starters = 0, alternates = 0;
    for (int i = 0; i < msg.battlecharindex_size(); ++i) {
        const int c = msg.battlecharindex(i);
        if (c == -1)
            continue;
        if (!world.isServantSlot(c) || !seen.insert(c).second)
            return refuseArray(world, reply, "entry " + std::to_string(i) + " names pack slot " +
                                                 std::to_string(c));
        ++(i < kStarters ? starters : alternates);
    }
    const int level = std::max(1, world.db().baselevel());
    if (starters > world.masterValue(level, "DEP") || alternates > world.masterValue(level, "ALT"))
        return refuseArray(world, reply, std::to_string(starters) + " starters and " + std::to_string(alternates) +
                                             " alternates are more than level " + std::to_string(level) + " allows");
    const int captain = msg.captainindex();
    if (captain >= kStarters || (captain >= 0 && msg.battlecharindex(captain) == -1))
        return refuseArray(world, reply, "captain place " + std::to_string(captain) + " holds no starter");
    PBBattleArray& array = *world.db().mutable_battlearraygroup(msg.arrayindex());
    array.set_captainindex(captain < 0 ? -1 : captain);
    for (int i = 0; i < StandinWorld::kArrayEntries; ++i)
        array.set_battlechar(i, msg.battlecharindex(i));
}

void battleRune(StandinWorld& world, const Request&, Reply& reply)
{
    CSBattleRune msg;
    if (!reply.parse(msg))
        return refuseArray(world, reply);
    if (!arrayIndex(world, msg.arrayindex()) || msg.battleruneindex_size() != StandinWorld::kArrayRunes)
        return refuseArray(world, reply, "array " + std::to_string(msg.arrayindex()) + " with " +
                                             std::to_string(msg.battleruneindex_size()) + " runes");
    std::set<int> seen;
    int runes = 0;
    for (int r : msg.battleruneindex()) {
        if (r == -1)
            continue;
        const bool held = r >= 0 && r < world.db().runepack_size() && world.db().runepack(r).id() > 0;
        if (!held || !seen.insert(r).second)
            return refuseArray(world, reply, "rune slot " + std::to_string(r) + " holds no rune");
        ++runes;
    }
    if (runes > world.masterValue(std::max(1, world.db().baselevel()), "SIGN"))
        return refuseArray(world, reply, std::to_string(runes) + " runes are more than the level allows");
    PBBattleArray& array = *world.db().mutable_battlearraygroup(msg.arrayindex());
    for (int i = 0; i < StandinWorld::kArrayRunes; ++i)
        array.set_battlerune(i, msg.battleruneindex(i));
}

// The client makes the array active as it sends.
void activeArray(StandinWorld& world, const Request&, Reply& reply)
{
    CSActiveBattleArray msg;
    const bool read = reply.parse(msg);
    if (read && arrayIndex(world, msg.arrayindex()))
        return world.db().set_battlearrayactive(msg.arrayindex());
    if (read)
        reply.refuse("there is no array " + std::to_string(msg.arrayindex()));
    reply.restore(SYNC_BASE_PLAYER_DB, world.db(), PBPlayerDB::kBattleArrayActiveFieldNumber);
}

void guideStep(StandinWorld& world, const Request&, Reply& reply)
{
    CSGuideStepFinish msg;
    const bool read = reply.parse(msg);
    if (!read || msg.module() < 1 || msg.module() > kGuideModules || msg.step() < 1 || msg.step() > 255) {
        if (read)
            reply.refuse("module " + std::to_string(msg.module()) + " step " + std::to_string(msg.step()));
        // The client stored the step as it sent it.
        return reply.restore(SYNC_BASE_PLAYER_DB, world.db(), PBPlayerDB::kGuideStepArrayFieldNumber);
    }
    world.setGuideStep(msg.module(), msg.step());
}

// A new player's first name creates the character; later a rename costs one of the renames left.
void rename(StandinWorld& world, const Request&, Reply& reply)
{
    CSRenameNickname msg;
    if (!reply.parse(msg))
        return;
    SCRenameDuplicate answer;
    answer.set_result(1);
    const std::string& name = msg.nickname();
    // Only other players' names are taken: the player's own name is theirs to ask for again (a
    // character creation sent twice), and keeping it changes nothing.
    bool taken = false;
    for (const OtherPlayer& other : world.others())
        taken = taken || other.nickname == name;
    if (name.empty() || name.size() > kNameMaxBytes || isNewPlayerName(name)) {
        reply.refuse("the name \"" + name + "\" is not a name");
        answer.set_result(2);
    } else if (world.hasCharacter() && name == world.nickname()) {
        // Already the player's name: accepted, no rename spent, the sex the world keeps.
        reply.restore(SYNC_BASE_PLAYER_DB, world.db(), PBPlayerDB::kSexFieldNumber);
    } else if (taken) {
        reply.refuse("the name \"" + name + "\" is taken");
        answer.set_result(2);
    } else if (!world.hasCharacter()) {
        world.createCharacter(name, msg.sex() == 1 ? 1 : 0);
    } else if (world.db().baserenamelefttimes() < 1) {
        reply.refuse("no renames left");
        answer.set_result(2);
    } else {
        world.db().set_baserenamelefttimes(world.db().baserenamelefttimes() - 1);
        world.db().set_basenickname(name);
        world.persistence().set_nickname(name);
    }
    // The client set the sex as it sent the name.
    if (answer.result() != 1)
        reply.restore(SYNC_BASE_PLAYER_DB, world.db(), PBPlayerDB::kSexFieldNumber);
    reply.send(SCMsg::kRenameDupFieldNumber, answer);
}

} // namespace

void addPlayerHandlers(HandlerTable& table)
{
    table[CSMsg::kBattleArrayFieldNumber] = battleArray;
    table[CSMsg::kBattleRuneFieldNumber] = battleRune;
    table[CSMsg::kActiveBattleArrayFieldNumber] = activeArray;
    table[CSMsg::kGuideStepFinishFieldNumber] = guideStep;
    table[CSMsg::kRenameNicknameFieldNumber] = rename;
}

} // namespace standin
