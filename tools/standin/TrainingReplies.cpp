// The training hall: a hero levelled up with other heroes as material, training slots opened,
// filled, finished early and collected (experience and perhaps a new skill), and a skill forgotten.
#include "tools/standin/StandinTasks.h"
#include "tools/standin/Saturating.h"
#include "tools/standin/WorldReplies.h"

#include "cscommon/msg/SyncStream.h"

#include <algorithm>
#include <map>
#include <set>

namespace standin {

namespace {

// At most eight distinct material slots per level-up; -1 entries in the request do not count.
constexpr int kMaxMaterials = 8;
constexpr int kSkills = 6;
// Skill places 0 and 1 are never forgotten; places from 2 up to the sixth place can be.
constexpr int kFirstForgettable = 2;
constexpr int kEarlyFinishRow = 25;          // optional.csv: diamonds to finish a training at once
constexpr int kForgetRandomPrice = 3;        // money.csv rows: coins / diamonds to forget a skill
constexpr int kForgetChosenPrice = 4;
// Columns RANDOMSKILL1 to RANDOMSKILL15 of a randomskill.csv row are read.
constexpr int kRandomSkills = 15;

// An idtype of -1 is what a consumed material's pack slot is overwritten with.
PBPlayerServantCore emptyServant()
{
    PBPlayerServantCore s;
    s.set_idtype(-1);
    return s;
}

// A bounds check only; it says nothing about whether the slot is opened or occupied.
bool trainSlot(const StandinWorld& world, int slot) { return slot >= 0 && slot < world.db().train_size(); }

// Experience into a hero's levels (heroexp.csv by grade), never past `cap`; the hero's attack
// and life grow by its row's per-level values. Returns the levels gained.
int raiseServant(StandinWorld& world, PBPlayerServantCore& servant, long long exp, int cap)
{
    const TableRow* hero = world.tables()["hero"].find(servant.idtype());
    // Banked experience carries over: level 3 with 50 banked plus 200, needing 100 at level 3 and
    // 120 at level 4, ends at level 5 with 30 banked if the cap allows.
    long long have = servant.curlevelexp() + exp;
    int level = servant.level();
    while (level < cap) {
        const int need = world.servantLevelExp(servant.idtype(), level);
        // A need of 9999 or more stops the climb, however much experience is banked.
        if (need >= 9999 || have < need)
            break;
        have -= need;
        ++level;
    }
    const int gained = level - servant.level();
    servant.set_level(level);
    // Experience left after reaching the cap stays banked, clamped to the int range.
    servant.set_curlevelexp(static_cast<int>(std::min<long long>(have, 0x7fffffff)));
    if (hero) {
        servant.set_atk(saturatingAdd(servant.atk(), int64_t{gained} * hero->num("LVATK2")));
        servant.set_life(saturatingAdd(servant.life(), int64_t{gained} * hero->num("LVHP2")));
    }
    return gained;
}

int totalExp(const StandinWorld& world, int heroId, int level)
{
    int total = 0;
    // Sums the needs of levels 1 to level-1, so a level-1 hero totals 0.
    for (int l = 1; l < level; ++l)
        total += world.servantLevelExp(heroId, l);
    return total;
}

// The items the levels from..to-1 of a job need (herotrain.csv), summed per item.
std::map<int, int> bandItems(const StandinWorld& world, int job, int from, int to)
{
    std::map<int, int> items;
    for (const TableRow& row : world.tables()["herotrain"].rows())
        if (row.num("JOB") == job && row.num("LEVEL") >= from && row.num("LEVEL") < to && row.num("ITEMID") > 0)
            items[row.num("ITEMID")] += row.num("COUNT");
    return items;
}

void upgrade(StandinWorld& world, const Request&, Reply& reply)
{
    CSUpgradeServant msg;
    if (!reply.parse(msg))
        return;
    const int up = msg.upservant();
    if (!world.isServantSlot(up))
        return reply.refuse("pack slot " + std::to_string(up) + " holds no hero");
    std::set<int> materials;
    for (int m : msg.expservants()) {
        if (m == -1)
            continue;
        // A material must be another occupied, idle slot listed once; a duplicate is refused
        // rather than skipped.
        if (m == up || !world.isServantSlot(m) || world.isServantBusy(m) || !materials.insert(m).second)
            return reply.refuse("pack slot " + std::to_string(m) + " cannot be a material");
    }
    if (materials.empty() || materials.size() > kMaxMaterials)
        return reply.refuse(std::to_string(materials.size()) + " materials");
    long long exp = 0;
    int coins = 0;
    for (int m : materials) {
        const PBPlayerServantCore& s = world.db().servantpack(m);
        const TableRow* hero = world.tables()["hero"].find(s.idtype());
        // A material is worth all the experience it climbed through, plus its hero row's EXP and
        // its banked experience; its MONEY adds to the coin cost.
        exp += totalExp(world, s.idtype(), s.level()) + (hero ? hero->num("EXP") : 0) + s.curlevelexp();
        coins += hero ? hero->num("MONEY") : 0;
    }
    // The raise is worked on copies, so nothing in the pack changes until every check and payment
    // has passed.
    PBPlayerServantCore raised = world.db().servantpack(up);
    const int from = raised.level();
    raiseServant(world, raised, exp, world.db().baselevel());
    // The hero may not pass the player's level: what would is not taken.
    PBPlayerServantCore uncapped = world.db().servantpack(up);
    // The same experience raised with a cap of 1000 shows overflow past the player's level, which
    // the capped copy would quietly stop at.
    raiseServant(world, uncapped, exp, 1000);
    if (uncapped.level() > world.db().baselevel())
        return reply.refuse("the hero would pass the player's level");
    const TableRow* hero = world.tables()["hero"].find(raised.idtype());
    const TableRow* model = hero ? world.tables()["servantmodel"].find(hero->num("MODEL")) : nullptr;
    // Items are due only for the levels actually gained, from the old level up to the new one;
    // without a model row the job used is 0.
    const std::map<int, int> items = bandItems(world, model ? model->num("JOB") : 0, from, raised.level());
    // Every item is checked before coins are paid, so a missing item costs nothing.
    for (const auto& [item, count] : items)
        if (world.itemCount(item) < count)
            return reply.refuse("item " + std::to_string(item) + " x" + std::to_string(count) + " is missing");
    if (!world.payCoins(coins))
        return reply.refuse("not enough coins", TIP_NO_COINS);
    for (const auto& [item, count] : items)
        world.changeItems(item, -count);
    // Materials are emptied only after the coins and items have been taken; the raised copy then
    // replaces the target.
    for (int m : materials)
        *world.db().mutable_servantpack(m) = emptyServant();
    *world.db().mutable_servantpack(up) = raised;
    countPlay(world, Play::HeroLevelUp);
}

void openSlot(StandinWorld& world, const Request&, Reply& reply)
{
    CSTrainOpenSlot msg;
    if (!reply.parse(msg))
        return;
    const int slot = msg.trainslot();
    const TableRow* row = world.tables()["train"].find(slot);
    // Slots 0 and 1 are never sold; a slot must exist both in the player's data and in train.csv,
    // and still be closed.
    if (slot < 2 || !trainSlot(world, slot) || !row || world.db().train(slot).isopened())
        return reply.refuse("training slot " + std::to_string(slot) + " is not for sale");
    if (!world.payDiamonds(row->num("PRICE")))
        return reply.refuse("not enough diamonds", TIP_NO_DIAMONDS);
    world.db().mutable_train(slot)->set_isopened(1);
}

void train(StandinWorld& world, const Request&, Reply& reply)
{
    CSTrainServant msg;
    if (!reply.parse(msg))
        return;
    const int slot = msg.trainslot();
    const TableRow* row = world.tables()["train"].find(slot);
    // Training needs an opened slot with no hero in it (index -1).
    if (!trainSlot(world, slot) || !row || !world.db().train(slot).isopened() ||
        world.db().train(slot).trainservantindex() != -1)
        return reply.refuse("training slot " + std::to_string(slot) + " is not free");
    if (!world.isServantSlot(msg.servantindex()))
        return reply.refuse("pack slot " + std::to_string(msg.servantindex()) + " holds no hero");
    // A hero may sit in only one training slot at a time.
    for (const PBTrainSlot& other : world.db().train())
        if (other.trainservantindex() == msg.servantindex())
            return reply.refuse("the hero is training already");
    PBTrainSlot& t = *world.db().mutable_train(slot);
    t.set_trainservantindex(msg.servantindex());
    t.set_starttime(world.now());
    // The run lasts the slot row's TIME: started at 1000 with TIME 600, it ends at 1600, and
    // collect accepts it from then on.
    t.set_endtime(world.now() + row->num("TIME"));
    t.set_traintype(0);
    countPlay(world, Play::Training);
}

void finishEarly(StandinWorld& world, const Request&, Reply& reply)
{
    CSFinishTrain msg;
    if (!reply.parse(msg))
        return;
    const int slot = msg.trainslot();
    // Only a run whose end is still ahead can be sped up; a finished one is left for collect.
    if (!trainSlot(world, slot) || world.db().train(slot).trainservantindex() == -1 ||
        world.db().train(slot).endtime() <= world.now())
        return reply.refuse("no training runs in slot " + std::to_string(slot));
    if (msg.usediamond() != 1 || !world.payDiamonds(world.optional(kEarlyFinishRow)))
        return reply.refuse("not enough diamonds", TIP_NO_DIAMONDS);
    // Moving the end to now is all that finishing early does; collect must still be called for the
    // rewards.
    world.db().mutable_train(slot)->set_endtime(world.now());
}

// A finished training: the slot's experience for the hero and, by the slot's chance (GRASP,
// tenths of a percent), a skill of its random-skill row in its first open empty place.
void collect(StandinWorld& world, const Request&, Reply& reply)
{
    CSTrainCheckResult msg;
    if (!reply.parse(msg))
        return;
    const int slot = msg.trainslot();
    const TableRow* row = world.tables()["train"].find(slot);
    if (!trainSlot(world, slot) || !row || world.db().train(slot).trainservantindex() == -1)
        return reply.refuse("no training in slot " + std::to_string(slot));
    PBTrainSlot& t = *world.db().mutable_train(slot);
    if (t.endtime() > world.now())
        return reply.refuse("the training in slot " + std::to_string(slot) + " is not over");
    const int index = t.trainservantindex();
    // The slot is freed before the hero is checked, so a slot whose hero has left the pack is
    // cleared with nothing awarded.
    t.set_trainservantindex(-1);
    t.set_starttime(0);
    t.set_endtime(0);
    if (!world.isServantSlot(index))
        return;
    PBPlayerServantCore& servant = *world.db().mutable_servantpack(index);
    // Training experience respects the player-level cap; whatever lies past it stays banked.
    raiseServant(world, servant, row->num("EXP"), world.db().baselevel());
    const TableRow* skills = world.tables()["randomskill"].find(servant.idtype());
    if (!skills || !world.chance(StandinWorld::Dice::Training, row->num("GRASP")))
        return;
    std::vector<int> unknown;
    // Candidates are the row's positive skill ids the hero does not know yet, each listed once.
    for (int k = 1; k <= kRandomSkills; ++k) {
        const int id = skills->num("RANDOMSKILL" + std::to_string(k));
        const auto& known = servant.skillid();
        if (id > 0 && std::find(known.begin(), known.end(), id) == known.end() &&
            std::find(unknown.begin(), unknown.end(), id) == unknown.end())
            unknown.push_back(id);
    }
    // Only a place holding 0 is filled; a hero with no such place learns nothing, even when the
    // chance succeeded.
    for (int i = 0; i < servant.skillid_size() && !unknown.empty(); ++i) {
        if (servant.skillid(i) == 0) {
            servant.set_skillid(i, unknown[world.pick(StandinWorld::Dice::Training, unknown.size())]);
            return;
        }
    }
}

// Places 2..5 can be forgotten: a chosen one for diamonds, one the server picks for coins.
void forget(StandinWorld& world, const Request&, Reply& reply)
{
    CSForgetSkill msg;
    if (!reply.parse(msg))
        return;
    if (!world.isServantSlot(msg.servantindex()))
        return reply.refuse("pack slot " + std::to_string(msg.servantindex()) + " holds no hero");
    PBPlayerServantCore& servant = *world.db().mutable_servantpack(msg.servantindex());
    std::vector<int> learnt;
    // Candidates are places 2 through 5 that hold a skill, fewer if the hero has fewer skill
    // places.
    for (int i = kFirstForgettable; i < std::min(kSkills, servant.skillid_size()); ++i)
        if (servant.skillid(i) > 0)
            learnt.push_back(i);
    int place = msg.skillslot();
    // A skillslot of -1 asks for a random place.
    const bool chosen = place != -1;
    if (chosen ? std::find(learnt.begin(), learnt.end(), place) == learnt.end() : learnt.empty())
        return reply.refuse("no learnt skill to forget at place " + std::to_string(place));
    const TableRow* price = world.tables()["money"].find(chosen ? kForgetChosenPrice : kForgetRandomPrice);
    // A missing money.csv row makes the forget cost nothing.
    const int cost = price ? price->num("NUMBER") : 0;
    if (chosen ? !world.payDiamonds(cost) : !world.payCoins(cost))
        return chosen ? reply.refuse("not enough diamonds", TIP_NO_DIAMONDS)
                      : reply.refuse("not enough coins", TIP_NO_COINS);
    // The random place is drawn only after payment, from the same list of candidates.
    if (!chosen)
        place = learnt[world.pick(StandinWorld::Dice::Training, learnt.size())];
    servant.set_skillid(place, 0);
    countPlay(world, Play::Forget);
}

} // namespace

void addTrainingHandlers(HandlerTable& table)
{
    // Each handler is keyed by the client message's field number, replacing any earlier entry
    // under that key.
    table[CSMsg::kUpgradeServantFieldNumber] = upgrade;
    table[CSMsg::kTrainOpenSlotFieldNumber] = openSlot;
    table[CSMsg::kTrainServantFieldNumber] = train;
    table[CSMsg::kFinishTrainFieldNumber] = finishEarly;
    table[CSMsg::kTrainCheckResultFieldNumber] = collect;
    table[CSMsg::kForgetSkillFieldNumber] = forget;
}

} // namespace standin
