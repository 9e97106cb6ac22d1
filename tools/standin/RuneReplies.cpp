// Runes: the forge makes a rune from stone pieces; the upgrade merges two copies of a rune
// into the next level, for an item and coins, by the rune's chance.
#include "tools/standin/StandinTasks.h"
#include "tools/standin/WorldReplies.h"

namespace standin {

namespace {

// FORMULA2 values in the magic table for runes made of red, blue and yellow pieces. Any value
// outside 6 to 8 is refused by compound, including the 0 used for a rune the table lacks.
constexpr int kRedPieces = 6, kBluePieces = 7, kYellowPieces = 8;

// Every outcome of both the forge and the upgrade is answered with this message: success 1 or 0,
// plus a rune id that is -1 when the upgrade's slots were refused.
void compoundAnswer(Reply& reply, bool success, int runeId)
{
    SCRuneCompond answer;
    answer.set_success(success ? 1 : 0);
    answer.set_runetypeid(runeId);
    reply.send(SCMsg::kRuneCompondFieldNumber, answer);
}

// FORMULA2 names the colour of the pieces (6 red, 7 blue, 8 yellow), FORMULA3 how many.
void compound(StandinWorld& world, const Request&, Reply& reply)
{
    CSRuneCompond msg;
    if (!reply.parse(msg))
        return;
    const TableRow* rune = world.tables()["magic"].find(msg.runetypeid());
    const int colour = rune ? rune->num("FORMULA2") : 0;
    if (colour < kRedPieces || colour > kYellowPieces) {
        reply.refuse("rune " + std::to_string(msg.runetypeid()) + " is not made from pieces");
        return compoundAnswer(reply, false, msg.runetypeid());
    }
    PBPlayerDB& db = world.db();
    const int need = rune->num("FORMULA3");
    // Picks the counter of the piece colour. For example, a blue rune (7) needing 10 pieces, with
    // 12 held, leaves 2 after the forge.
    const int held = colour == kRedPieces ? db.stonepiecered() : colour == kBluePieces ? db.stonepieceblue()
                                                                                        : db.stonepieceyellow();
    if (held < need) {
        reply.refuse("not enough pieces", colour - kRedPieces + TIP_NO_RED_PIECES);
        return compoundAnswer(reply, false, msg.runetypeid());
    }
    // The rune is added before any piece is taken, so a full pack costs nothing.
    if (world.addRune(msg.runetypeid()) < 0) {
        reply.refuse("the rune pack is full");
        return compoundAnswer(reply, false, msg.runetypeid());
    }
    if (colour == kRedPieces)
        db.set_stonepiecered(held - need);
    else if (colour == kBluePieces)
        db.set_stonepieceblue(held - need);
    else
        db.set_stonepieceyellow(held - need);
    countPlay(world, Play::RuneCompound);
    compoundAnswer(reply, true, msg.runetypeid());
}

// Scans the magic table for the first row with the same CLASS and a LEVEL one higher, and returns
// its key. A class 3 level 2 rune leads to a class 3 level 3 row. Returns -1 when no such row
// exists.
int nextLevel(const StandinWorld& world, const TableRow& rune)
{
    for (const TableRow& row : world.tables()["magic"].rows())
        if (row.num("CLASS") == rune.num("CLASS") && row.num("LEVEL") == rune.num("LEVEL") + 1)
            return row.key();
    return -1;
}

void upgrade(StandinWorld& world, const Request&, Reply& reply)
{
    CSRuneUpLevel msg;
    if (!reply.parse(msg))
        return;
    PBPlayerDB& db = world.db();
    const int a = msg.runeindex_size() == 2 ? msg.runeindex(0) : -1;
    const int b = msg.runeindex_size() == 2 ? msg.runeindex(1) : -1;
    // A slot counts as held when it lies inside the pack and its rune id is above zero. Emptied
    // slots carry -1.
    auto held = [&](int slot) { return slot >= 0 && slot < db.runepack_size() && db.runepack(slot).id() > 0; };
    if (!held(a) || !held(b) || a == b || db.runepack(a).id() != db.runepack(b).id()) {
        reply.refuse("rune slots " + std::to_string(a) + " and " + std::to_string(b) + " are not two copies");
        return compoundAnswer(reply, false, -1);
    }
    const int id = db.runepack(a).id();
    const TableRow* rune = world.tables()["magic"].find(id);
    const int next = rune ? nextLevel(world, *rune) : -1;
    if (next < 0) {
        reply.refuse("rune " + std::to_string(id) + " has no next level");
        return compoundAnswer(reply, false, id);
    }
    const TableRow* train = world.tables()["magictrain"].find(id);
    const int item = train ? train->num("ITEMID") : -1;
    const int count = train ? train->num("COUNT") : 0;
    // The item is only checked here and is taken after the coins are paid, so a refusal for coins
    // leaves the items untouched.
    if (item > 0 && world.itemCount(item) < count) {
        reply.refuse("item " + std::to_string(item) + " x" + std::to_string(count) + " is missing");
        return compoundAnswer(reply, false, id);
    }
    if (!world.payCoins(rune->num("MONEY2"))) {
        reply.refuse("not enough coins", TIP_NO_COINS);
        return compoundAnswer(reply, false, id);
    }
    if (item > 0)
        world.changeItems(item, -count);
    countPlay(world, Play::RuneUpgrade);
    // The roll comes after both costs are taken. A failed roll keeps them spent and leaves both
    // copies in their slots.
    if (!world.chance(StandinWorld::Dice::Prize, rune->num("CHANCE")))
        return compoundAnswer(reply, false, id);
    // Slot a takes the next level and slot b is emptied. Battle arrays pointing at b lose that
    // place, while arrays pointing at a now hold the higher rune.
    db.mutable_runepack(a)->set_id(next);
    db.mutable_runepack(b)->set_id(-1);
    db.mutable_runepack(b)->set_gettime(0);
    // The merged copy leaves the arrays that held it.
    for (PBBattleArray& array : *db.mutable_battlearraygroup())
        for (int i = 0; i < array.battlerune_size(); ++i)
            if (array.battlerune(i) == b)
                array.set_battlerune(i, -1);
    compoundAnswer(reply, true, next);
}

} // namespace

// Registers both handlers under their request field numbers, replacing any handler already there.
void addRuneHandlers(HandlerTable& table)
{
    table[CSMsg::kRuneCompondFieldNumber] = compound;
    table[CSMsg::kRuneUpLevelFieldNumber] = upgrade;
}

} // namespace standin
