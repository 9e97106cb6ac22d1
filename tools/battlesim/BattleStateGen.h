#pragma once
// Battle states made up from the loaded tables for property tests, benchmarks and fuzzing:
// servants of real hero and monster ids with skills, runes and captain skills drawn from
// the tables (and now and then an id no table has). `pick(n)` returns a value in 0..n-1.
#include <cstdint>
#include <functional>

#include "cscommon/battle/BattleState.h"

struct BattleStateGenOptions {
    bool fullSides = false;     // all twelve positions and eight reserves occupied
    bool allowInvalid = false;  // now and then a stone or id the engine must refuse
};

BattleState generateBattleState(const std::function<uint32_t(uint32_t)>& pick, BattleStateGenOptions options = {});
