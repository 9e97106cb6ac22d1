/*
 * Builds a random battle state from the loaded hero, monster, skill and rune tables, drawing every
 * choice through `pick`, so the same sequence of answers gives the same state. Table keys are
 * first gathered into pools, with heroes ahead of monsters among the servants. Runes and servants
 * are then drawn side by side, left before right, and handed to makeState together with a last
 * drawn value.
 */
#include "tools/battlesim/BattleStateGen.h"

#include <vector>

#include "cscommon/battle/BattleDefines.h"
#include "cscommon/table/HeroTable.h"
#include "cscommon/table/MonsterTable.h"
#include "cscommon/table/RuneTable.h"
#include "cscommon/table/SkillTable.h"
#include "tools/battlesim/BattleStateFile.h"

namespace {
template <class Table>
std::vector<int> keysOf(Table* table) {
    std::vector<int> keys;
    for (const auto& entry : table->m_mapElements) keys.push_back(entry.first);
    return keys;
}

struct Pools {
    std::vector<int> servants, skills, runes;
};

// An index drawn by pick(size) into the pool, or `fallback` when the pool is empty, so an empty
// table never leads to an index being taken.
int from(const std::vector<int>& pool, const std::function<uint32_t(uint32_t)>& pick, int fallback) {
    return pool.empty() ? fallback : pool[pick(static_cast<uint32_t>(pool.size()))];
}
}  // namespace

BattleState generateBattleState(const std::function<uint32_t(uint32_t)>& pick, BattleStateGenOptions options) {
    Pools pools;
    pools.servants = keysOf(HeroTable::instance());
    for (int id : keysOf(MonsterTable::instance())) pools.servants.push_back(id);
    pools.skills = keysOf(SkillTable::instance());
    pools.runes = keysOf(RuneTable::instance());

    auto skillId = [&] {
        // Out of ten: 0 gives a locked slot (-1), 1 an id no table holds, and 2..9 a real skill,
        // or -1 when the skill table is empty.
        const uint32_t kind = pick(10);
        if (kind == 0) return -1;
        if (kind == 1) return 999999;  // no such skill
        return from(pools.skills, pick, -1);
    };
    auto makeServant = [&](bool present) {
        if (!present) return PBPlayerServantCoreWraper();
        int id = from(pools.servants, pick, 1);
        int stone = STONE_BEGIN + static_cast<int>(pick(4));
        // With allowInvalid, one servant in fifty gets one fault: a stone from -3 to 6, or id 0,
        // or id -2.
        if (options.allowInvalid && pick(50) == 0) {
            const uint32_t fault = pick(3);
            if (fault == 0) stone = static_cast<int>(pick(10)) - 3;
            if (fault == 1) id = 0;
            if (fault == 2) id = -2;
        }
        const int life = 1 + static_cast<int>(pick(3000));
        const int atk = static_cast<int>(pick(400));
        // A braced initialiser is evaluated left to right, so the five skill draws always happen
        // in the same order.
        const int skills[5] = {skillId(), skillId(), skillId(), skillId(), skillId()};
        const int captain = pick(6) == 0 ? skillId() : -1;
        return makeServantRecord(id, stone, life, atk, skills, captain);
    };

    std::vector<int> leftRunes, rightRunes;
    for (int i = 0; i < BATTLE_RUNE_NUM; ++i) {
        leftRunes.push_back(pick(3) == 0 ? -1 : from(pools.runes, pick, -1));
        rightRunes.push_back(pick(3) == 0 ? -1 : from(pools.runes, pick, -1));
    }
    std::vector<PBPlayerServantCoreWraper> left, right;
    for (int i = 0; i < INBATTLE_HERO_NUM; ++i) {
        // Indices from BATTLE_HERO_NUM up are reserves, left empty one time in three; front
        // positions are empty one time in four, unless fullSides fills every one.
        const bool reserve = i >= BATTLE_HERO_NUM;
        left.push_back(makeServant(options.fullSides || pick(reserve ? 3 : 4) != 0));
        right.push_back(makeServant(options.fullSides || pick(reserve ? 3 : 4) != 0));
    }
    return makeState(leftRunes, left, rightRunes, right, static_cast<int>(pick(0xFFFFFFFFu)));
}
