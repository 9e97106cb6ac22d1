#pragma once
// The source of a side's rune casts: asked once per side in every gesture phase. The
// arguments are the side's current counters and rune rows, read-only; the engine pays.
#include <vector>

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
bool runeAffordable(const std::vector<int>& stones, const RuneElement& rune);

// The engine's own generator: the first rune with an ID above 0 that the counters cover.
class GestureGeneratorAi : public GestureGenerator {
public:
    int castRune(const std::vector<int>& stones, const std::vector<RuneElement>& runes) override;
};
