#pragma once
// The diamond shop's fixed knowledge of the charge table: which store product each pack is,
// which packs are sold once, and how long a running month card still lasts.
#include <cstdint>

namespace shoprules {

constexpr int SECONDS_PER_DAY = 86400;

// The store product index of a pack, -1 for an id the store does not sell.
int productIndex(int chargeId);
// Whether the pack's description changes once it was bought.
bool isOneTimePack(int chargeId);
// Whether a month card ending at `endTime` (0 or below: none bought) still runs at `now`.
bool monthCardRunning(int endTime, int64_t now);
// Whole days the card still runs, counting a begun day as a day; 0 once it has ended. Counted
// in seconds, so a year's end changes nothing.
int monthCardDaysLeft(int endTime, int64_t now);

} // namespace shoprules
