// The arithmetic of the arena, tower and ladder screens: growing prices, the three clocks, the
// ring's earnings, the score-prize mask, the tower locks and the roulette's order.
#include "Classes/arena/ArenaRules.h"

#include <gtest/gtest.h>

using namespace arenarules;

TEST(ArenaRulesTest, PricesGrowWithEachPurchaseUpToTheirCap)
{
    const struct {
        int base, step, bought, cap, price;
    } cases[] = {
        {20, 10, 0, 100, 20},    // arena: first purchase of the day
        {20, 10, 3, 100, 50},
        {20, 10, 9, 100, 100},   // reaches the cap
        {20, 10, 50, 100, 100},  // never beyond
        {30, 10, 2, 120, 50},    // tower
        {10, 5, 2, 15, 15},      // ladder: 10 + 5 x 2 = 20 is more than PRICE3
        {10, 5, 2147483647, 15, 15},
    };
    for (const auto& c : cases)
        EXPECT_EQ(growingPrice(c.base, c.step, c.bought, c.cap), c.price) << c.base << "+" << c.step << "x" << c.bought;
}

TEST(ArenaRulesTest, TheThreeClocks)
{
    const struct {
        int seconds;
        const char* shortText;
        const char* held;
        const char* cooldown;
        int minutes;
    } cases[] = {
        {-5, "0 s", "0:-5", "00:00:00", 0},
        {0, "0 s", "0:0", "00:00:00", 0},
        {59, "59 s", "0:59", "00:00:59", 1},
        {60, "60 s", "1:0", "00:01:00", 1},
        {61, "1 min", "1:1", "00:01:01", 2},
        {65, "1 min", "1:5", "00:01:05", 2},
        {62 * 60 + 5, "62 min", "62:5", "00:62:05", 63},
    };
    for (const auto& c : cases) {
        if (c.seconds >= 0) {
            EXPECT_EQ(heldClock(c.seconds), c.held) << c.seconds;
        }
        EXPECT_EQ(shortDuration(c.seconds, " s", " min"), c.shortText) << c.seconds;
        EXPECT_EQ(cooldownClock(c.seconds), c.cooldown) << c.seconds;
        EXPECT_EQ(cooldownMinutes(c.seconds), c.minutes) << c.seconds;
    }
}

TEST(ArenaRulesTest, RingTimeLeftAndCoins)
{
    const int now = 10000;
    const struct {
        RingHold hold;
        int left, coins;
    } cases[] = {
        {{9000, 12600, 0, 300, 50}, 2600, 150},   // held 1000 s of 3600: three payouts
        {{9000, 12600, 9700, 300, 50}, 0, 100},   // beaten after 700 s
        {{5000, 8000, 0, 300, 50}, 0, 500},       // over: 3000 s held, no more
        {{9000, 12600, 0, 0, 50}, 2600, 0},       // a broken payout period pays nothing
        {{9000, 12600, 0, -10, 50}, 2600, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ringTimeLeft(c.hold, now), c.left);
        EXPECT_EQ(ringCoins(c.hold, now), c.coins);
    }
}

TEST(ArenaRulesTest, ScorePrizeBitsIncludingIdsBeyondTheMask)
{
    const unsigned mask = (1u << 1) | (1u << 31);
    const struct {
        int id;
        bool fetched;
    } cases[] = {{0, false}, {1, true}, {2, false}, {31, true}, {32, false}, {40, false}, {-1, false}, {1000, false}};
    for (const auto& c : cases)
        EXPECT_EQ(scorePrizeFetched(mask, c.id), c.fetched) << c.id;
    EXPECT_FALSE(scorePrizeFetched(0xFFFFFFFFu, 32));
}

TEST(ArenaRulesTest, TowersOpenInPairsAndTaskIdsNameATower)
{
    const int rows[] = {3, 3, 12, 12, 23, 23, 29, 29, 35, 35, 40, 40};
    for (int i = 0; i < MAX_TOWERS; ++i)
        EXPECT_EQ(towerOpenRow(i), rows[i]) << i;
    EXPECT_EQ(towerOpenRow(-1), -1);
    EXPECT_EQ(towerOpenRow(12), -1);

    const struct {
        int id, count, index;
    } ids[] = {{0, 2, 0}, {1, 2, 1}, {500000, 2, 0}, {500001, 2, 1}, {500002, 2, 0}, {2, 2, 0}, {-3, 2, 0}, {499999, 2, 0}};
    for (const auto& c : ids)
        EXPECT_EQ(towerIndexFromId(c.id, c.count), c.index) << c.id;
}

TEST(ArenaRulesTest, TheRouletteLightsItsLampsInOrder)
{
    // From any start the order is green, yellow, red, violet, croci, blue, repeating.
    for (int start = 0; start < 6; ++start) {
        int step = start;
        int expected = start + 1;
        for (int tick = 0; tick < 18; ++tick) {
            const int lit = nextRollStep(step);
            EXPECT_EQ(lit, expected) << "start " << start << " tick " << tick;
            step = lit == LAMP_BLUE ? 0 : lit;
            expected = expected == LAMP_BLUE ? LAMP_GREEN : expected + 1;
        }
    }
}
