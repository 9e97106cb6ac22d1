// The diamond shop's rules: products by charge id, one-time packs, and the month card's days.
#include "Classes/heroes/ShopRules.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace shoprules;

namespace {
// Seconds of a UTC date and time.
int at(int year, int month, int day, int hour = 0)
{
    // Zeroing the struct leaves minutes, seconds and the daylight flag at 0; timegm reads the
    // fields as UTC, where mktime would use the local zone.
    std::tm t{};
    // tm_year counts from 1900 and tm_mon from 0, so December 2026 becomes 126 and 11.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    return static_cast<int>(timegm(&t));
}
} // namespace

TEST(ShopRulesTest, ProductsAndOneTimePacksByChargeId)
{
    struct Case {
        int chargeId, product;
        bool oneTime;
    };
    // Charge 12345 belongs to no product, so it gives index -1 and is not one-time; products 1, 3
    // and 5 are the one-time packs.
    for (const Case& c : std::vector<Case>{{928380116, 0, false}, {928376653, 1, true}, {928380300, 2, false},
                                           {928376494, 3, true}, {928380091, 4, false}, {928380201, 5, true},
                                           {939962842, 6, false}, {12345, -1, false}}) {
        EXPECT_EQ(productIndex(c.chargeId), c.product) << c.chargeId;
        EXPECT_EQ(isOneTimePack(c.chargeId), c.oneTime) << c.chargeId;
    }
}

TEST(ShopRulesTest, MonthCardDaysCountAcrossAYearEnd)
{
    struct Case {
        const char* what;
        int end, now, days;
        bool running;
    };
    // The expected days are the seconds left divided by 86400 and rounded up: Dec 20 to Jan 5 is
    // 16 whole days, 4 hours make 1, 36 hours make 2, and Feb 28 2028 to Jan 1 2029 is 308, Feb 29
    // included. An end already past gives 0, not a negative count.
    const std::vector<Case> cases = {
        {"Dec 20 to Jan 5", at(2027, 1, 5), at(2026, 12, 20), 16, true},
        {"Dec 31 late to Jan 1", at(2027, 1, 1, 2), at(2026, 12, 31, 22), 1, true},
        {"a begun day counts", at(2026, 6, 10, 12), at(2026, 6, 9, 0), 2, true},
        {"leap year end", at(2029, 1, 1), at(2028, 2, 28), 308, true},
        {"ended yesterday", at(2026, 6, 9), at(2026, 6, 10), 0, false},
        {"never bought", 0, at(2026, 6, 10), 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(monthCardDaysLeft(c.end, c.now), c.days) << c.what;
        EXPECT_EQ(monthCardRunning(c.end, c.now), c.running) << c.what;
    }
}
