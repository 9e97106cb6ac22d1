/*
 * Fixed lookups for the diamond shop: a pack's position among the observer's charge ids,
 * membership in a short one-time list, and month-card time counted in seconds.
 */
#include "Classes/heroes/ShopRules.h"

#include "Classes/core/MyObserver.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace shoprules {

namespace {
// The packs whose description changes once bought.
constexpr int kOneTimePacks[] = {928376653, 928376494, 928380201};
} // namespace

int productIndex(int chargeId)
{
    // A linear search in which the first match wins, so an id listed twice maps to its first
    // position.
    for (size_t i = 0; i < std::size(MyObserver::CHARGE_IDS); ++i)
        if (MyObserver::CHARGE_IDS[i] == chargeId)
            return static_cast<int>(i);
    return -1;
}

bool isOneTimePack(int chargeId)
{
    return std::find(std::begin(kOneTimePacks), std::end(kOneTimePacks), chargeId) != std::end(kOneTimePacks);
}

bool monthCardRunning(int endTime, int64_t now) { return endTime >= 1 && endTime > now; }

int monthCardDaysLeft(int endTime, int64_t now)
{
    if (!monthCardRunning(endTime, now))
        return 0;
    const int64_t left = static_cast<int64_t>(endTime) - now;
    // Rounded up by adding a day less one second: 86401 seconds left give 2 days, exactly 86400
    // give 1.
    return static_cast<int>((left + SECONDS_PER_DAY - 1) / SECONDS_PER_DAY);
}

} // namespace shoprules
