// Summons: the egg counts a summon screen shows, and a summon that pays, draws heroes from the
// egg's pool into the pack and names the pack slots they took.
#include "tools/standin/StandinTasks.h"
#include "tools/standin/WorldReplies.h"

#include "cscommon/msg/SyncStream.h"

#include <algorithm>

namespace standin {

namespace {

// Picktype values: 1 to 3 are paid eggs that also serve as egg.csv keys; 4 and 5 are free summons
// that draw from eggs 1 and 2.
constexpr int kEggCoin = 1, kEggDiamond = 2, kEggFriend = 3, kFreeCoin = 4, kFreeDiamond = 5;
// Picknumtype values; a ten-pick is refused for both free types.
constexpr int kPickSingle = 10, kPickTen = 11;
constexpr int kScreenShown = 21;
// Waits between free summons, in world.now() units: a free coin summon last taken at 1000 is due
// again from 15400.
constexpr int kCoinFreeEvery = 14400, kDiamondFreeEvery = 43200;

void eggScreen(StandinWorld& world, const Request&, Reply& reply)
{
    CSEgg msg;
    // Only the summon-screen request (data 21) gets an answer; any other data is dropped with no
    // reply at all.
    if (!reply.parse(msg) || msg.data() != kScreenShown)
        return;
    const TableRow* egg = world.tables()["egg"].find(msg.type());
    if (!egg)
        return reply.refuse("egg.csv has no egg " + std::to_string(msg.type()));
    SCEggLeft left;
    left.set_type(msg.type());
    // Five counts are sent, from columns NUMBER0 to NUMBER4 of the egg's row, in that order.
    for (int k = 0; k < 5; ++k)
        left.add_left(egg->num("NUMBER" + std::to_string(k)));
    reply.send(SCMsg::kEggLeftFieldNumber, left);
}

// A hero of the egg's pool, by the weights of its EGGn column (every hero alike when the egg
// names none).
int drawHero(StandinWorld& world, int egg)
{
    const auto& heroes = world.tables()["hero"].rows();
    const std::string column = "EGG" + std::to_string(egg);
    int total = 0;
    for (const TableRow& h : heroes)
        total += std::max(0, h.num(column));
    if (total == 0)
        return heroes.empty() ? -1 : heroes[world.pick(StandinWorld::Dice::Summon, heroes.size())].key();
    // Weights 3, 0 and 5 give a total of 8; a roll of 4 leaves 1 after the first hero, still 1
    // after the second and -4 after the third, which is returned.
    int pick = world.roll(StandinWorld::Dice::Summon, 0, total - 1);
    for (const TableRow& h : heroes) {
        pick -= std::max(0, h.num(column));
        if (pick < 0)
            return h.key();
    }
    return -1;
}

void pick(StandinWorld& world, const Request&, Reply& reply)
{
    CSPickEgg msg;
    if (!reply.parse(msg))
        return;
    const int type = msg.picktype();
    const bool free = type == kFreeCoin || type == kFreeDiamond;
    // Free types map onto the egg they draw from; paid types are their own egg key.
    const int egg = type == kFreeCoin ? kEggCoin : type == kFreeDiamond ? kEggDiamond : type;
    const TableRow* row = world.tables()["egg"].find(egg);
    if (!row || type < kEggCoin || type > kFreeDiamond ||
        (msg.picknumtype() != kPickSingle && msg.picknumtype() != kPickTen) || (free && msg.picknumtype() != kPickSingle))
        return reply.refuse("summon type " + std::to_string(type) + " count " + std::to_string(msg.picknumtype()));
    const int count = msg.picknumtype() == kPickTen ? 10 : 1;
    // Free room is the slot capacity less the occupied pack slots, checked before any cost is
    // taken, so a full pack never charges.
    int freeSlots = StandinWorld::kServantSlots;
    for (int i = 0; i < world.db().servantpack_size(); ++i)
        freeSlots -= world.isServantSlot(i) ? 1 : 0;
    if (freeSlots < count)
        return reply.refuse("the hero pack is full", TIP_HERO_PACK_FULL);
    PBPlayerDB& db = world.db();
    if (free) {
        const bool coin = type == kFreeCoin;
        const int last = coin ? db.pickcardcoinfreetime() : db.pickcarddiamondfreetime();
        if (last + (coin ? kCoinFreeEvery : kDiamondFreeEvery) > world.now())
            return reply.refuse("the free summon is not due yet");
        // The free timer is stamped before the draw, so this summon becomes the last free one
        // taken.
        coin ? db.set_pickcardcoinfreetime(world.now()) : db.set_pickcarddiamondfreetime(world.now());
    } else {
        const int price = row->num(count == 1 ? "MONEY1" : "MONEY2");
        if (egg == kEggCoin && !world.payCoins(price))
            return reply.refuse("not enough coins", TIP_NO_COINS);
        if (egg == kEggDiamond && !world.payDiamonds(price))
            return reply.refuse("not enough diamonds", TIP_NO_DIAMONDS);
        if (egg == kEggFriend) {
            if (db.moneyfriendpoint() < price)
                return reply.refuse("not enough friend points", TIP_NO_FRIEND_POINTS);
            db.set_moneyfriendpoint(db.moneyfriendpoint() - price);
        }
    }
    SCPickServant picked;
    // Each draw is added to the pack at once, and the reply lists what addServant returned for
    // each: one entry per draw, ten for a ten-pick.
    for (int i = 0; i < count; ++i)
        picked.add_servanttypeid(world.addServant(world.newServant(drawHero(world, egg))));
    countPlay(world, Play::Summon, count);
    reply.send(SCMsg::kPickServantFieldNumber, picked);
}

} // namespace

void addSummonHandlers(HandlerTable& table)
{
    table[CSMsg::kEggFieldNumber] = eggScreen;
    table[CSMsg::kPickEggFieldNumber] = pick;
}

} // namespace standin
