// The trial tower (floors are the map.csv maps of type 1, tower i's floor f the map of chapter
// i + 1, point f + 1) and the challenge ladder (a random checkpoint drawn from ramdonbattlec.csv,
// its map's monsters fought one by one). A beaten monster brings its group's prize.
#include "tools/standin/StandinTasks.h"
#include "tools/standin/Saturating.h"
#include "tools/standin/WorldReplies.h"

#include <algorithm>

namespace standin {

namespace {

constexpr int kMapStaminaRow = 8;     // optional.csv: stamina of a fight on a map
constexpr int kLadderStaminaRow = 6;  // stamina of drawing a random checkpoint
constexpr int kMaskBits = 16;         // the beaten-monster mask the client keeps is 16 bits
constexpr int kGroupRewards = 4;
constexpr int kTowerFloorType = 1;

const TableRow* floorMap(const StandinWorld& world, int tower, int floor)
{
    for (const TableRow& row : world.tables()["map"].rows())
        if (row.num("TYPE") == kTowerFloorType && row.num("CHAPTER") == tower + 1 && row.num("POINT") == floor + 1)
            return &row;
    return nullptr;
}

// The prize of a monster group (monster.csv): its experience, coins and the rewards its rates grant.
PBBattlePrize groupPrize(StandinWorld& world, int group)
{
    PBBattlePrize prize;
    const TableRow* row = world.tables()["monster"].find(group);
    prize.set_exp(row ? row->num("EXP") : 0);
    prize.set_coin(row ? row->num("MONEY") : 0);
    prize.set_diamond(0);
    prize.set_friendpoint(0);
    for (int k = 1; k <= kGroupRewards; ++k) {
        const std::string n = std::to_string(k);
        const int id = row ? row->num("REWARD" + n) : -1;
        const bool won = id > 0 && world.chance(StandinWorld::Dice::Prize, row->num("REWARDRATE" + n));
        prize.add_prize(won ? id : -1);
        prize.add_prizecount(won ? row->num("REWARDNUM" + n) : 0);
        if (won)
            world.givePrize(id, row->num("REWARDNUM" + n));
    }
    world.db().set_moneycoin(saturatingAdd(world.db().moneycoin(), prize.coin()));
    world.gainPlayerExp(prize.exp());
    return prize;
}

// A monster of a map beaten: true when it is one the map has and it was still standing.
bool beat(StandinWorld& world, Reply& reply, int mapId, int monster, int mask, int& group)
{
    const std::vector<int>& groups = world.mapMonsters(mapId);
    if (monster < 0 || monster >= static_cast<int>(groups.size())) {
        reply.refuse("map " + std::to_string(mapId) + " has no monster " + std::to_string(monster));
        return false;
    }
    if (monster < kMaskBits && (mask >> monster & 1)) {
        reply.refuse("monster " + std::to_string(monster) + " of map " + std::to_string(mapId) + " was beaten");
        return false;
    }
    if (!world.payStamina(world.optional(kMapStaminaRow))) {
        reply.refuse("not enough stamina", TIP_NO_STAMINA);
        return false;
    }
    group = groups[static_cast<size_t>(monster)];
    return true;
}

int withBit(int mask, int monster) { return monster < kMaskBits ? mask | 1 << monster : mask; }

void resetTower(StandinWorld& world, const Request&, Reply& reply)
{
    CSTrialTowerReset msg;
    if (!reply.parse(msg))
        return;
    if (msg.towerindex() < 0 || msg.towerindex() >= world.db().trialtower_size())
        return reply.refuse("there is no tower " + std::to_string(msg.towerindex()));
    PBTrialTowerItem& tower = *world.db().mutable_trialtower(msg.towerindex());
    if (tower.resetleft() < 1)
        return reply.refuse("no free resets left");
    tower.set_resetleft(tower.resetleft() - 1);
    tower.set_level(0);
    tower.set_monster(0);
    tower.set_lastmonster(-1);
}

void towerMonster(StandinWorld& world, const Request&, Reply& reply)
{
    CSTrialTowerFinishMonster msg;
    if (!reply.parse(msg))
        return;
    if (msg.tower() < 0 || msg.tower() >= world.db().trialtower_size())
        return reply.refuse("there is no tower " + std::to_string(msg.tower()));
    PBTrialTowerItem& tower = *world.db().mutable_trialtower(msg.tower());
    const TableRow* map = floorMap(world, msg.tower(), tower.level());
    if (!map || msg.level() != tower.level())
        return reply.refuse("tower " + std::to_string(msg.tower()) + " is not at floor " + std::to_string(msg.level()));
    int group = -1;
    if (!beat(world, reply, map->key(), msg.monster(), tower.monster(), group))
        return;
    tower.set_monster(withBit(tower.monster(), msg.monster()));
    tower.set_lastmonster(msg.monster());
    countPlay(world, Play::TowerMonster, 1, msg.tower());
    SCNoticeTrialTowerPrize notice;
    *notice.mutable_prize() = groupPrize(world, group);
    reply.send(SCMsg::kNoticeTrialTowerPrizeFieldNumber, notice);
}

// The tower's map was left or cleared: the visit ends. The request names a map row that does
// not tell the tower apart (tower 0 names none), so the world looks at its towers: one whose
// floor has every monster beaten goes up a floor; a floor left unfinished keeps its monsters.
void finishTower(StandinWorld& world, const Request&, Reply& reply)
{
    CSTrialTowerFinishTower msg;
    if (!reply.parse(msg))
        return;
    for (int i = 0; i < world.db().trialtower_size(); ++i) {
        PBTrialTowerItem& tower = *world.db().mutable_trialtower(i);
        const TableRow* map = floorMap(world, i, tower.level());
        const int monsters = map ? static_cast<int>(world.mapMonsters(map->key()).size()) : 0;
        const int all = (1 << std::min(monsters, kMaskBits)) - 1;
        if (!map || monsters == 0 || (tower.monster() & all) != all)
            continue;
        tower.set_level(saturatingAdd(tower.level(), 1));
        tower.set_monster(0);
        tower.set_lastmonster(-1);
    }
}

// A draw: a random checkpoint of the player's grade whose map exists, after the cooldown.
void ladderDraw(StandinWorld& world, const Request&, Reply& reply)
{
    CSDanChallengeReset msg;
    if (!reply.parse(msg))
        return;
    PBPlayerDB& db = world.db();
    const TableRow* dan = world.tables()["dan"].find(std::max(1, db.danlevel()));
    if (db.daylimitdanleftchallengetimes() < 1)
        return reply.refuse("no challenges left today");
    if (dan && int64_t{db.danprechallengetime()} + dan->num("TIME") > world.now())
        return reply.refuse("the challenge is cooling down");
    std::vector<const TableRow*> rows, fallback;
    for (const TableRow& row : world.tables()["ramdonbattlec"].rows()) {
        if (!world.tables()["map"].find(row.num("MAP")))
            continue;
        fallback.push_back(&row);
        if (row.num("PLAYERGRADE") <= db.baselevel())
            rows.push_back(&row);
    }
    if (rows.empty())
        rows = fallback;
    if (rows.empty())
        return reply.refuse("ramdonbattlec.csv has no checkpoint on an existing map");
    if (!world.payStamina(world.optional(kLadderStaminaRow)))
        return reply.refuse("not enough stamina", TIP_NO_STAMINA);
    const TableRow* drawn = rows[world.pick(StandinWorld::Dice::Ladder, rows.size())];
    PBDanChallengeData* challenge = db.mutable_danchallenge();
    challenge->set_mapid(drawn->num("MAP"));
    challenge->set_lastmonster(-1);
    challenge->set_monster(0);
    db.set_danprechallengetime(world.now());
    db.set_daylimitdanleftchallengetimes(db.daylimitdanleftchallengetimes() - 1);
}

// One diamond for each minute of the cooldown left.
void ladderClearCooldown(StandinWorld& world, const Request&, Reply& reply)
{
    CSDanClearChallengeCD msg;
    if (!reply.parse(msg))
        return;
    PBPlayerDB& db = world.db();
    const TableRow* dan = world.tables()["dan"].find(std::max(1, db.danlevel()));
    const int64_t left = int64_t{dan ? dan->num("TIME") : 0} + db.danprechallengetime() - world.now();
    if (left <= 0)
        return reply.refuse("no cooldown runs");
    if (!world.payDiamonds(static_cast<int>((left + 59) / 60)))
        return reply.refuse("not enough diamonds", TIP_NO_DIAMONDS);
    db.set_danprechallengetime(0);
}

void ladderMonster(StandinWorld& world, const Request&, Reply& reply)
{
    CSChallengeFinishMonster msg;
    if (!reply.parse(msg))
        return;
    PBDanChallengeData& challenge = *world.db().mutable_danchallenge();
    if (challenge.mapid() == -1)
        return reply.refuse("no random checkpoint is drawn");
    int group = -1;
    if (!beat(world, reply, challenge.mapid(), msg.monster(), challenge.monster(), group))
        return;
    challenge.set_monster(withBit(challenge.monster(), msg.monster()));
    challenge.set_lastmonster(msg.monster());
    countPlay(world, Play::Ladder);
    SCNoticeDanChallengePrize notice;
    *notice.mutable_prize() = groupPrize(world, group);
    reply.send(SCMsg::kNoticeDanChallengePrizeFieldNumber, notice);
}

// The rank rises when the player has the level and prestige its row asks for, and pays its gold.
void danUp(StandinWorld& world, const Request&, Reply& reply)
{
    CSDanUpLevel msg;
    if (!reply.parse(msg))
        return;
    PBPlayerDB& db = world.db();
    const TableRow* rank = world.tables()["dan"].find(std::max(1, db.danlevel()));
    if (!rank || !world.tables()["dan"].find(saturatingAdd(db.danlevel(), 1)))
        return reply.refuse("rank " + std::to_string(db.danlevel()) + " is the top");
    if (db.baselevel() < rank->num("LEVEL") || db.arenaprestige() < rank->num("PRESTIGE"))
        return reply.refuse("the rank-up conditions are not met");
    if (!world.payCoins(rank->num("GOLD")))
        return reply.refuse("not enough coins", TIP_NO_COINS);
    db.set_danlevel(saturatingAdd(db.danlevel(), 1));
}

// The rank's daily pay: coins (type 0) and diamonds (type 1), once a day each.
void danPay(StandinWorld& world, const Request&, Reply& reply)
{
    CSDanFetchPrize msg;
    if (!reply.parse(msg))
        return;
    PBPlayerDB& db = world.db();
    const TableRow* dan = world.tables()["dan"].find(std::max(1, db.danlevel()));
    if (!dan || (msg.type() != 0 && msg.type() != 1))
        return reply.refuse("prize type " + std::to_string(msg.type()));
    const int last = msg.type() == 0 ? db.danprizecoinfetchtime() : db.danprizediamondfetchtime();
    if (last / 86400 == world.now() / 86400)
        return reply.refuse("today's pay was taken");
    if (msg.type() == 0) {
        db.set_danprizecoinfetchtime(world.now());
        db.set_moneycoin(db.moneycoin() + dan->num("MONEY"));
    } else {
        db.set_danprizediamondfetchtime(world.now());
        db.set_moneydiamond(db.moneydiamond() + dan->num("JEWEL"));
    }
}

} // namespace

void addTowerHandlers(HandlerTable& table)
{
    table[CSMsg::kRialTowerResetFieldNumber] = resetTower;
    table[CSMsg::kTrialTowerFinishMonsterFieldNumber] = towerMonster;
    table[CSMsg::kTrialTowerFinishTowerFieldNumber] = finishTower;
    table[CSMsg::kDanChallengeResetFieldNumber] = ladderDraw;
    table[CSMsg::kDanClearChallengeCDFieldNumber] = ladderClearCooldown;
    table[CSMsg::kChallengeFinishMonsterFieldNumber] = ladderMonster;
    table[CSMsg::kDanUpLevelFieldNumber] = danUp;
    table[CSMsg::kDanFetchPrizeFieldNumber] = danPay;
}

} // namespace standin
