#include "cscommon/battle/FixRandom.h"

#include "platform/base/VeAssert.h"

int FixRandom::randomRange(int a, int b) {
    VE_ASSERT(b > a, "randomRange needs b > a");
    // The span is formed in 64 bits so that extreme bounds cannot overflow; the result
    // equals the 32-bit expression whenever that one is defined.
    const long long span = static_cast<long long>(b) - a;
    return static_cast<int>(a + random() % span);
}
