#pragma once
// The battle's seeded generator. Every random decision of a battle is drawn from one of
// these in a fixed order, so a battle replays identically from its state and seed on any
// machine: the arithmetic is unsigned 32-bit and wraps.
#include <cstdint>

#include "cscommon/NonCopyable.h"
#include "platform/base/VeAssert.h"

class FixRandom : public qx::NonCopyable {
public:
    void setSeed(int seed) { m_seed = static_cast<uint32_t>(seed); }
    // 0..32767; one step of the generator.
    int random() {
        m_seed = m_seed * 214013u + 2531011u;
        return static_cast<int>((m_seed >> 16) & 0x7FFFu);
    }
    // a + random() mod (b - a); callers pass b > a. The draw is never negative, so the
    // remainder is taken unsigned (and in 32 bits even for the widest range).
    int randomRange(int a, int b) {
        VE_ASSERT(b > a, "randomRange needs b > a");
        const uint32_t span = static_cast<uint32_t>(b) - static_cast<uint32_t>(a);
        return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(random()) % span);
    }
    // random() mod 1000 < perMille; always exactly one step.
    bool randomChance(int perMille) { return random() % 1000 < perMille; }

private:
    uint32_t m_seed = 0;
};
