#include "Classes/heroes/ShopRules.h"

#include <cstdint>

namespace shoprules {

namespace {
struct Pack {
    int chargeId;
    int product;
    bool oneTime;
};
constexpr Pack kPacks[] = {
    {928380116, 0, false}, {928376653, 1, true}, {928380300, 2, false}, {928376494, 3, true},
    {928380091, 4, false}, {928380201, 5, true}, {MONTH_CARD_CHARGE_ID, MONTH_CARD_PRODUCT, false},
};
} // namespace

int productIndex(int chargeId)
{
    for (const Pack& p : kPacks)
        if (p.chargeId == chargeId)
            return p.product;
    return -1;
}

bool isOneTimePack(int chargeId)
{
    for (const Pack& p : kPacks)
        if (p.chargeId == chargeId)
            return p.oneTime;
    return false;
}

bool monthCardRunning(int endTime, int64_t now) { return endTime >= 1 && endTime > now; }

int monthCardDaysLeft(int endTime, int64_t now)
{
    if (!monthCardRunning(endTime, now))
        return 0;
    const int64_t left = static_cast<int64_t>(endTime) - now;
    return static_cast<int>((left + SECONDS_PER_DAY - 1) / SECONDS_PER_DAY);
}

} // namespace shoprules
