#pragma once
// The source of a side's rune casts: asked once per side in every gesture phase. The
// arguments are the side's current counters and rune rows, read-only; the engine pays.
#include <vector>

#include "cscommon/battle/BattleDefines.h"
#include "cscommon/table/RuneTable.h"

class GestureGenerator {
public:
    // Index 0..3 of the rune to cast now, or -1. Only a rune the counters cover may be
    // returned (runeAffordable).
    virtual int castRune(const std::vector<int>& stones, const std::vector<RuneElement>& runes) = 0;

protected:
    ~GestureGenerator() = default;
};

// stones[CONSUME1] + stones[4] >= CONSUME2. A rune whose stone type lies outside the
// counters is never affordable.
inline bool runeAffordable(const std::vector<int>& stones, const RuneElement& rune) {
    const int type = rune.CONSUME1;
    if (type < 0 || type >= static_cast<int>(stones.size()) || stones.size() < STONE_COUNTER_NUM) return false;
    // In 64 bits: counters and costs come from data and must not overflow the test.
    return static_cast<long long>(stones[type]) + stones[STONE_END] >= rune.CONSUME2;
}

// The engine's own generator: the first rune with an ID above 0 that the counters cover.
class GestureGeneratorAi : public GestureGenerator {
public:
    int castRune(const std::vector<int>& stones, const std::vector<RuneElement>& runes) override {
        for (int i = 0; i < static_cast<int>(runes.size()) && i < BATTLE_RUNE_NUM; ++i)
            if (runes[i].ID > 0 && runeAffordable(stones, runes[i])) return i;
        return -1;
    }
};
