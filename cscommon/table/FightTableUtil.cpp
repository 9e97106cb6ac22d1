/*
 * Computes a line-up's fight power as a sum of values, each multiplied by the NUM of a fixed fight
 * row: level, rune levels, skill levels, and each servant's life, attack, and red, blue and yellow
 * values. A first pass over captains collects buff bonuses that the second pass adds to every
 * servant. Totals wrap in unsigned arithmetic and are cast to int at the end.
 */
#include "cscommon/table/FightTableUtil.h"

#include "cscommon/table/BuffTable.h"
#include "cscommon/table/FightTable.h"
#include "cscommon/table/HeroTable.h"
#include "cscommon/table/MonsterTable.h"
#include "cscommon/table/RuneTable.h"
#include "cscommon/table/SkillTable.h"

FightTableUtil* FightTableUtil::instance() {
    static FightTableUtil sInstance;
    return &sInstance;
}

namespace {

// A missing weight row, rune or skill counts as 0.
int weight(int row) {
    const FightElement element = FightTable::instance()->getFightElement(row);
    return element.isValidate() ? element.NUM : 0;
}

}  // namespace

// A line-up with no servant whose IdType differs from -1, including an empty one, scores 0
// whatever the level and runes.
int FightTableUtil::calcFightPower(const FightPowerParam& param) const {
    bool anyServant = false;
    for (const PBPlayerServantCoreWraper& servant : param.m_vecServants)
        if (servant.getIdType() != -1) anyServant = true;
    if (!anyServant) return 0;

    // Unsigned arithmetic wraps like the 32-bit sums it stands for, without overflow UB.
    auto mul = [](int a, int b) { return static_cast<unsigned>(a) * static_cast<unsigned>(b); };
    unsigned total = mul(weight(1), param.m_nLevel);
    for (int runeId : param.m_vecRunes) {
        const RuneElement rune = RuneTable::instance()->getRuneElement(runeId);
        if (rune.isValidate()) total += mul(weight(2), rune.Level);
    }

    // Indexed by buff EFFECT, using only slots 15 to 19; a later captain with the same effect
    // overwrites the earlier MUN rather than adding to it.
    int bonus[20] = {};
    for (const PBPlayerServantCoreWraper& servant : param.m_vecServants) {
        if (servant.getIdType() == -1 || servant.getIsCaptain() == 0) continue;
        const SkillElement captain = SkillTable::instance()->getSkillElement(servant.getCaptainSkill());
        if (!captain.isValidate()) continue;
        const BuffElement buff = BuffTable::instance()->getBuffElement(captain.BUFF);
        if (buff.isValidate() && buff.EFFECT >= 15 && buff.EFFECT <= 19) bonus[buff.EFFECT] = buff.MUN;
    }

    for (const PBPlayerServantCoreWraper& servant : param.m_vecServants) {
        if (servant.getIdType() == -1) continue;
        int red = 0, blue = 0, yellow = 0;
        // The hero table is tried before the monster table; an IdType found in neither leaves all
        // three colour values at 0.
        if (HeroTable::instance()->isHasHeroElement(servant.getIdType())) {
            const HeroElement hero = HeroTable::instance()->getHeroElement(servant.getIdType());
            red = hero.RED, blue = hero.BLUE, yellow = hero.YELLOW;
        } else if (MonsterTable::instance()->isHasMonsterElement(servant.getIdType())) {
            const MonsterElement monster = MonsterTable::instance()->getMonsterElement(servant.getIdType());
            red = monster.RED, blue = monster.BLUE, yellow = monster.YELLOW;
        }
        // Six skill slots per servant; ids of 0 or below are skipped, and each valid skill adds
        // weight(3) times its LV.
        for (int slot = 0; slot < 6; ++slot) {
            const int skillId = servant.getSkillId(slot);
            if (skillId <= 0) continue;
            const SkillElement skill = SkillTable::instance()->getSkillElement(skillId);
            if (skill.isValidate()) total += mul(weight(3), skill.LV);
        }
        // Example: life 1000, bonus[15] 50 and m_nLifeRate 20 give 1050 * 120 / 100 = 1260,
        // computed in long long so the product does not overflow int before dividing.
        const long long life = (static_cast<long long>(servant.getLife()) + bonus[15]) * (param.m_nLifeRate + 100LL) / 100;
        const long long atk = (static_cast<long long>(servant.getAtk()) + bonus[16]) * (param.m_nAtkRate + 100LL) / 100;
        total += mul(weight(11), static_cast<int>(life));
        total += mul(weight(12), static_cast<int>(atk));
        auto sum = [](int a, int b) { return static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b)); };
        total += mul(weight(13), sum(red, bonus[17])) + mul(weight(14), sum(blue, bonus[18])) +
                 mul(weight(15), sum(yellow, bonus[19]));
    }
    return static_cast<int>(total);
}

// Life and attack rates stay 0, so the (rate + 100) / 100 factor leaves each servant's life and
// attack unchanged.
int FightTableUtil::calcFightPower(int level, const std::vector<PBPlayerServantCoreWraper>& servants,
                                   const std::vector<int>& runeIds) const {
    FightPowerParam param;
    param.m_nLevel = level;
    param.m_vecServants = servants;
    param.m_vecRunes = runeIds;
    return calcFightPower(param);
}
