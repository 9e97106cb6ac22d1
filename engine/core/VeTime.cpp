/*
 * Reads the system clock as microseconds since the epoch and splits that count into whole seconds
 * and the remaining microseconds.
 */
#include "engine/core/VeTime.h"

#include <chrono>

namespace ve {

int getTimeOfDay(VeTimeval* tp, void* /*tz*/) {
    if (tp == nullptr) return 0;
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<microseconds>(system_clock::now().time_since_epoch());
    tp->tv_sec = static_cast<long>(sinceEpoch.count() / 1000000);
    tp->tv_usec = static_cast<long>(sinceEpoch.count() % 1000000);
    return 0;
}

}  // namespace ve
