// The rune lists and the promotion's requirements.
#include "Classes/heroes/RuneRules.h"

#include <gtest/gtest.h>

using runerules::RuneSlot;

// Rune 101 sits in slots 0, 3 and 9 and rune 202 in slots 2 and 6, so only slots 0 and 2 may stand
// for them; slots 1, 5 and 8 must give no entry at all.
TEST(RuneRulesTest, OneEntryPerRuneIdFromItsLowestSlot)
{
    const std::vector<RuneSlot> pack = {
        {0, 101, 1, 1}, {1, -1, 0, 0},  {2, 202, 2, 12}, {3, 101, 1, 1}, {4, 105, 5, 5},
        {5, 999, 3, 0}, {6, 202, 2, 12}, {7, 301, 1, 21}, {8, 700, 2, -1}, {9, 101, 1, 1},
    };
    std::vector<int> slots;
    for (const RuneSlot& r : runerules::distinctRunes(pack))
        slots.push_back(r.packIndex);
    // Level 5, then level 2, then the two of level 1 by slot; no picture number, no cell.
    EXPECT_EQ(slots, (std::vector<int>{4, 2, 0, 7}));
}

TEST(RuneRulesTest, PromotableSlotsByIdBelowTheTopLevel)
{
    // Slot 2 holds rune 105 at level 5 and is left out, and slot 3 is empty; rune 101's slots come
    // back ascending as 4, 9, 17, though the pack lists 17 first.
    const std::vector<RuneSlot> pack = {
        {17, 101, 1, 1}, {4, 101, 1, 1}, {2, 105, 5, 5}, {9, 101, 1, 1}, {3, -1, 0, 0}, {6, 202, 2, 12},
    };
    const auto slots = runerules::promotableSlots(pack);
    EXPECT_EQ(slots, (std::map<int, std::vector<int>>{{101, {4, 9, 17}}, {202, {6}}}));
}

TEST(RuneRulesTest, PromotionNeedsAcceptWhatCoversTheCost)
{
    struct Case {
        int copies, itemHeld, itemNeeded, coins, coinCost;
        bool copiesMet, materialMet, coinsMet;
    };
    // Each check passes at equality, 3 held of 3 needed and 200 coins for a 200 cost, while 199
    // coins fall short; 9 held of 3 needed and 0 coins for a cost of 0 are met too.
    const std::vector<Case> cases = {
        {2, 3, 3, 200, 200, true, true, true},    // exactly the cost is enough
        {1, 3, 3, 200, 200, false, true, true},   // one copy cannot be merged
        {3, 2, 3, 201, 200, true, false, true},
        {2, 0, -1, 199, 200, true, true, false},  // no material needed
        {2, 9, 3, 0, 0, true, true, true},
    };
    for (const Case& c : cases) {
        const runerules::PromotionNeeds needs = runerules::promotionNeeds(c.copies, c.itemHeld, c.itemNeeded, c.coins, c.coinCost);
        EXPECT_EQ(needs.copies, c.copiesMet);
        EXPECT_EQ(needs.material, c.materialMet);
        EXPECT_EQ(needs.coins, c.coinsMet);
        EXPECT_EQ(needs.all(), c.copiesMet && c.materialMet && c.coinsMet);
    }
    // 755 gives 75, not 76: the half is dropped rather than rounded up.
    EXPECT_EQ(runerules::chancePercent(755), 75);
    EXPECT_TRUE(runerules::covers(10, 10));
    EXPECT_FALSE(runerules::covers(9, 10));
}
