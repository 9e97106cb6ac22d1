// The summon entry's decisions: what a press sends and when the currency is short, the free
// countdown's text, and the free summon types folding back into their eggs.
#include "Classes/summons/SummonRules.h"

#include <gtest/gtest.h>

#include <vector>

using namespace summonrules;

TEST(SummonRulesTest, FreeSummonTypesFoldBackIntoTheirEggs)
{
    // Summon types 4 and 5 fold into eggs 1 and 2. Every other value listed, including 0 and 6,
    // maps to itself.
    const std::vector<std::pair<int, int>> cases = {{1, 1}, {2, 2}, {3, 3}, {4, 1}, {5, 2}, {0, 0}, {6, 6}};
    for (const auto& [summon, egg] : cases)
        EXPECT_EQ(eggTypeOf(summon), egg) << summon;
}

TEST(SummonRulesTest, CountdownShowsHoursMinutesSecondsWithoutLeadingZeros)
{
    // 3725 seconds is 1 hour, 2 minutes and 5 seconds, shown as "1:2:5" with no padding. Any
    // negative count gives empty text.
    const std::vector<std::pair<int, const char*>> cases = {
        {3725, "1:2:5"}, {0, "0:0:0"}, {59, "0:0:59"}, {14400, "4:0:0"}, {43199, "11:59:59"}, {-1, ""}, {-3600, ""}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(freeCountdownText(seconds), text) << seconds;
}

TEST(SummonRulesTest, APressSendsOnlyWhatTheCurrencyPays)
{
    struct Case {
        const char* what;
        int egg;
        bool ten;
        int held, price;
        bool freeDue;
        const char* tip;
        int sent;
    };
    // tipKey is empty when held is at least price and otherwise names the egg's currency.
    // summonType keeps the egg's number even when a tip is set.
    const Case cases[] = {
        {"coins below the single price", EGG_COIN, false, 9, 10, false, "suo_xv_jin_bi_bu_zu", 1},
        {"coins equal to the price", EGG_COIN, false, 10, 10, false, "", 1},
        {"diamonds below the ten price", EGG_DIAMOND, true, 179, 180, false, "suo_xv_zuan_shi_bu_zu", 2},
        {"diamonds equal to the ten price", EGG_DIAMOND, true, 180, 180, false, "", 2},
        {"friend points below", EGG_FRIEND, false, 0, 30, false, "suo_xv_you_qing_dian_bu_zu", 3},
        {"friend points equal", EGG_FRIEND, true, 270, 270, false, "", 3},
        {"free coin single: no price check", EGG_COIN, false, 0, 10, true, "", FREE_COIN},
        {"free diamond single", EGG_DIAMOND, false, 0, 20, true, "", FREE_DIAMOND},
        {"a ten summon is never free", EGG_COIN, true, 89, 90, true, "suo_xv_jin_bi_bu_zu", 1},
        {"a ten summon with a free one due pays", EGG_COIN, true, 90, 90, true, "", 1},
        {"the friend egg has no free summon", EGG_FRIEND, false, 0, 30, true, "suo_xv_you_qing_dian_bu_zu", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SummonDecision d = decideSummon(c.egg, c.ten, c.held, c.price, c.freeDue);
        EXPECT_EQ(d.tipKey, c.tip);
        EXPECT_EQ(d.summonType, c.sent);
    }
}

TEST(SummonRulesTest, PicturesByGradeAndStoneAndCardCounts)
{
    unsigned char rgb[3];
    // gradeColour fills the three bytes and returns true for grades 0 and 4, and returns false for
    // grade 5.
    ASSERT_TRUE(gradeColour(4, rgb));
    EXPECT_EQ((std::vector<int>{rgb[0], rgb[1], rgb[2]}), (std::vector<int>{249, 238, 54}));
    ASSERT_TRUE(gradeColour(0, rgb));
    EXPECT_EQ((std::vector<int>{rgb[0], rgb[1], rgb[2]}), (std::vector<int>{255, 255, 255}));
    EXPECT_FALSE(gradeColour(5, rgb));
    EXPECT_EQ(gradeIcon(4), "gameui/icon/icon_s.png");
    EXPECT_EQ(gradeIcon(-1), "");
    EXPECT_EQ(cardFrame(2), "gameui/bottom_role_b.png");
    // The stone numbers and jewel file numbers are crossed: stone 1 gives jewel_2 and stone 2
    // gives jewel_1. Stone 5 has no picture.
    EXPECT_EQ(stoneJewel(1), "gameui/icon/jewel_2.png");
    EXPECT_EQ(stoneJewel(2), "gameui/icon/jewel_1.png");
    EXPECT_EQ(stoneJewel(5), "");
    EXPECT_EQ(currencyIcon(3), "gameui/icon_friendship.png");
    // The card count follows the entry count up to ten, so 12 entries still show 10 cards.
    const std::vector<std::pair<size_t, size_t>> cardCases = {{0, 0}, {1, 1}, {3, 3}, {10, 10}, {12, 10}};
    for (const auto& [entries, cards] : cardCases)
        EXPECT_EQ(shownCardCount(entries), cards) << entries;
}
