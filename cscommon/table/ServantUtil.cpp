/*
 * Builds a servant's starting record from the hero table first, then from the monster table. It
 * also computes the experience a hero's servant needs per level. Hero servants draw their open
 * skill slots, stone, life and attack through SysRandom, while monster servants copy their row's
 * fixed values. The level functions pick a column of the hero-exp table by the tone of the hero's
 * model, and they stop at TableUtil's max master level. Hero, monster, model and hero-exp rows
 * must therefore be loaded before these run.
 */
#include "cscommon/table/ServantUtil.h"

#include "cscommon/table/HeroExpTable.h"
#include "cscommon/table/HeroTable.h"
#include "cscommon/table/ModelTable.h"
#include "cscommon/table/MonsterTable.h"
#include "cscommon/table/SysRandom.h"
#include "cscommon/table/TableUtil.h"
#include "platform/base/VeAssert.h"

namespace {
// The inclusive range that the asserts keep a servant's stone in.
constexpr int STONE_BEGIN = 1;
constexpr int STONE_END = 4;
}  // namespace

PBPlayerServantCoreWraper getInitServant(int id, int getTime) {
    PBPlayerServantCoreWraper servant;
    // Ids of 0 and below return the untouched default record.
    if (id < 1) return servant;
    if (HeroTable::instance()->isHasHeroElement(id)) {
        const HeroElement hero = HeroTable::instance()->getHeroElement(id);
        servant.setLevel(1);
        servant.setIdType(id);
        servant.setGetTime(getTime);
        servant.setSkillId(0, hero.ATTACK);
        servant.setSkillId(1, hero.SKILL);
        servant.setCaptainSkill(hero.CAPTAIN1);
        // With INSLOT1 = 1 and INSLOT2 = 2, randRange(1, 3) gives 1 or 2, so open is 2 or 3. Slots
        // 0 and 1 keep ATTACK and SKILL when those are at least 1.
        const int open = randRange(hero.INSLOT1, hero.INSLOT2 + 1) + 1;
        // Every slot still below 1 is set from its index: slots under open get 0 and the rest get
        // -1.
        for (int i = 0; i < SERVANT_MAX_SKILL; ++i)
            if (servant.getSkillId(i) < 1) servant.setSkillId(i, i < open ? 0 : -1);
        // Table loading refuses negative weights and a zero total, so the pick succeeds.
        servant.setStone(randRangePick({hero.GEM1, hero.GEM2, hero.GEM3, hero.GEM4}) + 1);
        // randRangePick returns an index from 0 to 3 over the four gem weights, so adding 1 gives
        // 1..4.
        VE_ASSERT(servant.getStone() >= STONE_BEGIN && servant.getStone() <= STONE_END,
                  "servant.getStone() >= STONE_BEGIN && servant.getStone() <= STONE_END");
        // randRange never returns its upper bound, so with HP2 = 100 and HP1 = 120 the life falls
        // in 100..119. The attack on the next line works the same way.
        servant.setLife(randRange(hero.HP2, hero.HP1));
        servant.setAtk(randRange(hero.ATK2, hero.ATK1));
        return servant;
    }
    // An id that the hero table lacks is tried as a monster. Only a monster row that reports valid
    // builds a servant.
    const MonsterElement monster = MonsterTable::instance()->getMonsterElement(id);
    if (!monster.isValidate()) return servant;
    servant.setLevel(1);
    servant.setIdType(id);
    servant.setGetTime(getTime);
    servant.setSkillId(0, monster.ATTACK);
    servant.setSkillId(1, monster.SKILL);
    const int extra[] = {monster.RANDOMSKILL1, monster.RANDOMSKILL2, monster.RANDOMSKILL3, monster.RANDOMSKILL4};
    // RANDOMSKILLk, when at least 1, is written to slot k. A set RANDOMSKILL1 therefore replaces
    // SKILL in slot 1.
    for (int k = 1; k <= 4; ++k)
        if (extra[k - 1] >= 1) servant.setSkillId(k, extra[k - 1]);
    // GEM1 is checked to lie in 1..4 when the tables are loaded.
    servant.setStone(monster.GEM1);
    VE_ASSERT(servant.getStone() >= STONE_BEGIN && servant.getStone() <= STONE_END,
              "servant.getStone() >= STONE_BEGIN && servant.getStone() <= STONE_END");
    servant.setLife(monster.HP);
    servant.setAtk(monster.ATK);
    return servant;
}

// Picks a column of the level's exp row by the tone of the hero's model: tone 0 reads D, 1 C, 2 B,
// 3 A and 4 S. For example, a model with TONE 2 at level 5 returns row 5's B.
int getServantLevelExp(int heroId, int level) {
    const HeroElement hero = HeroTable::instance()->getHeroElement(heroId);
    // A level at or above the max master level has no next level. That case, a missing hero and an
    // id below 1 all return 9999.
    if (!hero.isValidate() || hero.ID < 1 || level >= TableUtil::instance()->getMaxMasterLevel()) return 9999;
    const ModelElement model = ModelTable::instance()->getModelElement(hero.MODEL);
    if (!model.isValidate()) return 9999;
    const HeroExpElement exp = HeroExpTable::instance()->getHeroExpElement(level);
    if (!exp.isValidate()) return 9999;
    switch (model.TONE) {
        case 0: return exp.D;
        case 1: return exp.C;
        case 2: return exp.B;
        case 3: return exp.A;
        case 4: return exp.S;
        default: return 9999;
    }
}

int getServantTotalExp(int heroId, int level) {
    const HeroElement hero = HeroTable::instance()->getHeroElement(heroId);
    // Unlike getServantLevelExp, this accepts level equal to the max. Every level summed stays
    // below the max, so 9999 enters the sum only for a missing model or exp row.
    if (!hero.isValidate() || hero.ID < 1 || level > TableUtil::instance()->getMaxMasterLevel()) return 0;
    long long total = 0;
    // Sums the steps of levels 1..level-1 in 64 bits, so level 3 adds the needs of levels 1 and 2,
    // and level 1 gives 0.
    for (int l = 1; l < level; ++l) total += getServantLevelExp(heroId, l);
    return static_cast<int>(total);
}

int getItemCount(const std::vector<PBItemDataWraper>& items, int itemId) {
    // Stops at the first match, so a later entry with the same id is not counted.
    for (const PBItemDataWraper& item : items)
        if (item.getId() == itemId) return item.getCount();
    return 0;
}
