#pragma once
// The battle's seeded generator. Every random decision of a battle is drawn from one of
// these in a fixed order, so a battle replays identically from its state and seed on any
// machine: the arithmetic is unsigned 32-bit and wraps.
#include <array>
#include <cstddef>
#include <cstdint>

#include "cscommon/NonCopyable.h"
#include "platform/base/VeAssert.h"

namespace fixrandom {
// Step n of the table: n steps of seed * mul + add folded into one, seed * n.mul + n.add.
struct Jump {
    uint32_t mul;
    uint32_t add;
};
template <size_t N>
constexpr std::array<Jump, N> jumpTable(uint32_t mul, uint32_t add) {
    std::array<Jump, N> table{};
    Jump j{1u, 0u};
    for (size_t n = 0; n < N; ++n) {
        table[n] = j;
        j = {j.mul * mul, j.add * mul + add};
    }
    return table;
}
}  // namespace fixrandom

class FixRandom : public qx::NonCopyable {
public:
    void setSeed(int seed) { m_seed = static_cast<uint32_t>(seed); }
    // 0..32767; one step of the generator.
    int random() {
        m_seed = m_seed * kMul + kAdd;
        return static_cast<int>((m_seed >> 16) & 0x7FFFu);
    }
    // a + random() mod (b - a); callers pass b > a. The draw is never negative, so the
    // remainder is taken unsigned (and in 32 bits even for the widest range).
    int randomRange(int a, int b) {
        VE_ASSERT(b > a, "randomRange needs b > a");
        const uint32_t span = static_cast<uint32_t>(b) - static_cast<uint32_t>(a);
        return static_cast<int>(static_cast<uint32_t>(a) + remainder(static_cast<uint32_t>(random()), span));
    }
    // random() mod 1000 < perMille; always exactly one step.
    bool randomChance(int perMille) { return random() % 1000 < perMille; }
    // randomRange(0, span) followed by a randomChance that is drawn only for some picks: both
    // draws are worked out from the present state side by side, rather than the second
    // waiting for the first. Neither step is taken: the caller skips one, or two when the
    // chance counts.
    struct PickAndChance {
        int pick;        // randomRange(0, span)
        int chanceDraw;  // random() % 1000 of the step after it
    };
    PickAndChance peekPickAndChance(int span) const {
        VE_ASSERT(span > 0, "randomRange needs b > a");
        const uint32_t first = m_seed * kMul + kAdd;
        const uint32_t second = m_seed * kJumps[2].mul + kJumps[2].add;
        return {static_cast<int>(remainder((first >> 16) & 0x7FFFu, static_cast<uint32_t>(span))),
                static_cast<int>(((second >> 16) & 0x7FFFu) % 1000u)};
    }
    // `steps` (0..kMaxSkip) steps whose draws decide nothing, in one multiply on the chain of
    // states and without a branch.
    void skip(int steps) {
        VE_ASSERT(steps >= 0 && steps <= kMaxSkip, "skip takes 0..kMaxSkip steps");
        m_seed = m_seed * kJumps[steps].mul + kJumps[steps].add;
    }
    static constexpr int kMaxSkip = 6;

    // draw % span for a draw of 0..32767. Battles draw among a handful of heroes or skills
    // many times a turn; for such spans a multiplication by the rounded-up reciprocal gives the
    // exact quotient (draw x span stays below 2^32), where a division would cost far more.
    static uint32_t remainder(uint32_t draw, uint32_t span) {
        if (span > kSmallSpans) return draw % span;
        const uint32_t quotient = static_cast<uint32_t>((static_cast<uint64_t>(draw) * kReciprocals[span]) >> 32);
        return draw - quotient * span;
    }

private:
    static constexpr uint32_t kMul = 214013u;
    static constexpr uint32_t kAdd = 2531011u;
    static constexpr uint32_t kSmallSpans = 16;
    // ceil(2^32 / span) for spans 1..16 (index 0 unused).
    static constexpr uint64_t kReciprocals[kSmallSpans + 1] = {
        0,          4294967296, 2147483648, 1431655766, 1073741824, 858993460, 715827883,
        613566757,  536870912,  477218589,  429496730,  390451573,  357913942, 330382100,
        306783379,  286331154,  268435456};

    static constexpr auto kJumps = fixrandom::jumpTable<kMaxSkip + 1>(kMul, kAdd);

    uint32_t m_seed = 0;
};
