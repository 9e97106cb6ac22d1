/*
 * Supplies the raw draws behind randRange, randChance and randRangePick. The source is a
 * function-local static shared by every caller, and it falls back to rand() while it is empty.
 */
#include "cscommon/table/SysRandom.h"

#include <cstdlib>

#include "platform/base/VeAssert.h"

namespace {
// A function-local static, so a source set during start-up is not lost to static initialization
// order.
std::function<int()>& source() {
    static std::function<int()> current;
    return current;
}
int draw() { return source() ? source()() : std::rand(); }
}  // namespace

void setSysRandSource(std::function<int()> newSource) { source() = std::move(newSource); }

int randRange(int a, int b) {
    if (a == b) return a;
    // In 64 bits so that extreme table values cannot overflow; the remainder keeps the
    // sign of the draw, as the 32-bit expression does.
    const long long span = static_cast<long long>(b) - a;
    // randRange(10, 15) draws r and returns 10 + r % 5, which lies in 10..14, so b itself is never
    // returned.
    return static_cast<int>(a + draw() % span);
}

// perMille 250 succeeds when the draw mod 1000 is in 0..249. With non-negative draws, 0 never
// succeeds and 1000 always does.
bool randChance(int perMille) { return draw() % 1000 < perMille; }

int randRangePick(std::vector<int> weights) {
    VE_ASSERT(!weights.empty() && weights[0] >= 0, "false");
    long long total = weights[0];
    std::vector<long long> running(weights.size());
    running[0] = total;
    for (size_t i = 1; i < weights.size(); ++i) {
        VE_ASSERT(weights[i] >= 0, "false");
        total += weights[i];
        running[i] = total;
    }
    // With weights {3, 0, 5}, running is {3, 3, 8}. An r of 0..2 picks index 0 and 3..7 picks
    // index 2, and the zero-weight index 1 is never picked.
    const long long r = total > 0 ? draw() % total : 0;
    for (size_t j = 0; j < running.size(); ++j)
        if (running[j] > r) return static_cast<int>(j);
    VE_ASSERT(false, "false");
    return 0;
}
