/*
 * Turns rune ids and servant lists into the BattleState a battle runs from, and checks a state
 * before it is run. makeState lays out both sides by fixed index ranges. makePVEState and
 * makeReportState gather the two teams from a campaign checkpoint or a stored report, then pass
 * them to makeState. checkBattleState checks the list sizes and every servant, and stops at the
 * first fault it finds.
 */
#include "cscommon/battle/BattleState.h"

#include <climits>
#include <cstdlib>

#include "cscommon/battle/BattleDefines.h"
#include "cscommon/table/CheckpointTableUtil.h"
#include "cscommon/table/ServantUtil.h"
#include "cscommon/table/SysRandom.h"
#include "cscommon/table/TableUtil.h"
#include "platform/base/VeAssert.h"

// Only the first four rune ids and first ten servants of each side are read. Servants 0..5 become
// fighters and 6..9 become reserves. For example, left servant 7 lands in backups[1] and right
// servant 7 in backups[5].
BattleState makeState(const std::vector<int>& leftRunes, const std::vector<PBPlayerServantCoreWraper>& leftServants,
                      const std::vector<int>& rightRunes, const std::vector<PBPlayerServantCoreWraper>& rightServants,
                      int seed) {
    VE_ASSERT(leftRunes.size() >= BATTLE_RUNE_NUM && rightRunes.size() >= BATTLE_RUNE_NUM, "four rune ids per side");
    VE_ASSERT(leftServants.size() >= INBATTLE_HERO_NUM && rightServants.size() >= INBATTLE_HERO_NUM,
              "ten servants per side");
    BattleState state;
    state.seed = seed;
    // The sizes set here are exactly the ones checkBattleState demands, so a state built here
    // always passes the size check.
    state.runes.resize(2 * BATTLE_RUNE_NUM);
    state.fighters.resize(BATTLE_POS_NUM);
    state.backups.resize(2 * BAK_HERO_NUM);
    RuneTable* runes = RuneTable::instance();
    for (int i = 0; i < BATTLE_RUNE_NUM; ++i) {
        state.runes[i] = runes->getRuneElement(leftRunes[i]);
        state.runes[i + BATTLE_RUNE_NUM] = runes->getRuneElement(rightRunes[i]);
    }
    for (int i = 0; i < BATTLE_HERO_NUM; ++i) {
        state.fighters[i] = leftServants[i];
        state.fighters[i + BATTLE_HERO_NUM] = rightServants[i];
    }
    for (int i = 0; i < BAK_HERO_NUM; ++i) {
        state.backups[i] = leftServants[i + BATTLE_HERO_NUM];
        state.backups[i + BAK_HERO_NUM] = rightServants[i + BATTLE_HERO_NUM];
    }
    return state;
}

BattleState makePVEState(const std::vector<int>& runes, const std::vector<PBPlayerServantCoreWraper>& servants,
                         int chapter, int section, int star) {
    VE_ASSERT(runes.size() == BATTLE_RUNE_NUM, "vecRunes.size() == BATTLE_RUNE_NUM");
    VE_ASSERT(servants.size() == INBATTLE_HERO_NUM, "servants.size() == INBATTLE_HERO_NUM");
    // The checkpoint must exist and the wave must be 1..3 before the monster group and its runes
    // are looked up.
    const CheckpointElement cpi = TableUtil::instance()->getCheckpoint(chapter, section);
    VE_ASSERT(cpi.Id > 0, "cpi.Id>0");
    VE_ASSERT(star > 0 && star <= 3, "star>0 && star <=3");
    const std::vector<int> monsters = CheckpointTableUtil::instance()->getMonsterGroup(cpi, star);
    const std::vector<int> enemyRunes = CheckpointTableUtil::instance()->getMonsterGroupGesture(cpi, star);
    std::vector<PBPlayerServantCoreWraper> enemies;
    for (int id : monsters) enemies.push_back(getInitServant(id, 0));
    // Padding or cutting to ten satisfies makeState's assertion. A monster group longer than ten
    // loses its tail.
    enemies.resize(INBATTLE_HERO_NUM);
    // Campaign seeds need not be reproduced: they come from the process-wide source.
    BattleState state = makeState(runes, servants, enemyRunes, enemies, randRange(0, RAND_MAX));
    state.chapter = chapter;
    state.section = section;
    state.star = star;
    return state;
}

BattleState makeReportState(const PBBattleReportWraper& report) {
    std::vector<PBPlayerServantCoreWraper> attackers, defenders;
    std::vector<int> attackRunes, defendRunes;
    // Report slots 0..9 follow makeState's order: the first six fight and the last four wait in
    // reserve.
    for (int i = 0; i < INBATTLE_HERO_NUM; ++i) {
        attackers.push_back(report.getAtkServant(i));
        defenders.push_back(report.getDefServant(i));
    }
    for (int i = 0; i < BATTLE_RUNE_NUM; ++i) {
        attackRunes.push_back(report.getAtkRune(i));
        defendRunes.push_back(report.getDefRune(i));
    }
    return makeState(attackRunes, attackers, defendRunes, defenders, report.getSeed());
}

namespace {
// An absent servant (idType -1) passes without further checks. Only the first fault is named, in
// the order id, stone, skill slots. For example, id 0 with a bad stone reports "id 0".
bool checkServant(const PBPlayerServantCoreWraper& servant, const char* list, int index, std::string* reason) {
    if (servant.getIdType() == -1) return true;
    const bool badId = servant.getIdType() < 1;
    const bool badStone = servant.getStone() < STONE_BEGIN || servant.getStone() > STONE_END;
    const bool fewSkills = servant.sizeSkillId() < 5;
    // Every battle checks twenty servants: the reason is only put into words for a bad one.
    if (!badId && !badStone && !fewSkills) return true;
    std::string fault;
    if (badId)
        fault = "id " + std::to_string(servant.getIdType());
    else if (badStone)
        fault = "stone " + std::to_string(servant.getStone());
    else
        fault = "fewer than 5 skill slots";
    if (reason) *reason = std::string(list) + " " + std::to_string(index) + ": " + fault;
    return false;
}
}  // namespace

// The sizes are checked before any servant, then fighters before reserves. `reason` may be null,
// and it is written only when false is returned.
bool checkBattleState(const BattleState& state, std::string* reason) {
    if (state.runes.size() != 2 * BATTLE_RUNE_NUM || state.fighters.size() != BATTLE_POS_NUM ||
        state.backups.size() != 2 * BAK_HERO_NUM) {
        if (reason) *reason = "needs 8 runes, 12 fighters and 8 backups";
        return false;
    }
    for (size_t i = 0; i < state.fighters.size(); ++i)
        if (!checkServant(state.fighters[i], "fighter", static_cast<int>(i), reason)) return false;
    for (size_t i = 0; i < state.backups.size(); ++i)
        if (!checkServant(state.backups[i], "backup", static_cast<int>(i), reason)) return false;
    return true;
}
