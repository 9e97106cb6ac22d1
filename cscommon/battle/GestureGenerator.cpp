#include "cscommon/battle/GestureGenerator.h"

#include "cscommon/battle/BattleDefines.h"

bool runeAffordable(const std::vector<int>& stones, const RuneElement& rune) {
    const int type = rune.CONSUME1;
    if (type < 0 || type >= static_cast<int>(stones.size()) || stones.size() < STONE_COUNTER_NUM) return false;
    // In 64 bits: counters and costs come from data and must not overflow the test.
    return static_cast<long long>(stones[type]) + stones[STONE_END] >= rune.CONSUME2;
}

int GestureGeneratorAi::castRune(const std::vector<int>& stones, const std::vector<RuneElement>& runes) {
    for (int i = 0; i < static_cast<int>(runes.size()) && i < BATTLE_RUNE_NUM; ++i)
        if (runes[i].ID > 0 && runeAffordable(stones, runes[i])) return i;
    return -1;
}
