// The pickers' group rules: the lowest free slot, the captain and its transfer, the limits.
#include "Classes/heroes/TeamGroupEdit.h"

#include <gtest/gtest.h>

namespace {

// Ten entries, each -1: the starters lie before the alternates, which take entries 6 to 9, and -1
// marks a free entry.
const std::vector<int> kEmpty(10, -1);

// Starters and alternates differ only in their first slot, their slot count and the last flag,
// which is true only for starters.
TeamGroupEdit starters(std::vector<int> entries, int captain, int maximum)
{
    return TeamGroupEdit(std::move(entries), captain, TeamGroupEdit::STARTER_FIRST, TeamGroupEdit::STARTER_SLOTS,
                         maximum, true);
}

TeamGroupEdit alternates(std::vector<int> entries, int captain, int maximum)
{
    return TeamGroupEdit(std::move(entries), captain, TeamGroupEdit::ALTERNATE_FIRST, TeamGroupEdit::ALTERNATE_SLOTS,
                         maximum, false);
}

} // namespace

TEST(TeamGroupEditTest, StartersFillTheLowestFreeSlotAndKeepACaptain)
{
    TeamGroupEdit group = starters(kEmpty, -1, 6);
    // add returns the slot it filled, here 0, 1 and 2 in turn.
    EXPECT_EQ(group.add(40), 0);
    EXPECT_EQ(group.captain(), 0) << "the first hero of a team without captain leads it";
    EXPECT_EQ(group.add(41), 1);
    EXPECT_EQ(group.add(42), 2);
    EXPECT_EQ(group.captain(), 0);

    // The captain leaves: the lowest slot still filled leads, not the hero added last.
    EXPECT_EQ(group.remove(40), 0);
    EXPECT_EQ(group.captain(), 1);
    // The gap is filled first.
    EXPECT_EQ(group.add(43), 0);
    EXPECT_EQ(group.captain(), 1);
    // entries() gives all ten entries, the free alternate ones included.
    EXPECT_EQ(group.entries(), (std::vector<int>{43, 41, 42, -1, -1, -1, -1, -1, -1, -1}));

    // Removing a hero that is absent returns -1 and changes nothing: the count stays 3.
    EXPECT_EQ(group.remove(99), -1) << "a hero not in the group";
    EXPECT_EQ(group.count(), 3);
    group.remove(41);
    // Slot 1 led and is emptied; 43 in slot 0 is now the lowest filled slot, so it leads.
    EXPECT_EQ(group.captain(), 0);
    group.remove(43);
    group.remove(42);
    EXPECT_EQ(group.captain(), -1) << "no starter left, no captain";
    EXPECT_EQ(group.count(), 0);
}

TEST(TeamGroupEditTest, LimitsAndClear)
{
    struct Case {
        int maximum;
        int placed;
        bool fits;
    };
    // A table may allow more heroes than the six places: never more than six fit.
    const std::vector<Case> cases = {{0, 0, false}, {3, 2, true}, {3, 3, false}, {6, 5, true}, {6, 6, false}, {9, 6, false}};
    // Each case starts from an empty group and places heroes 10, 11 and so on; a maximum of 0 fits
    // none, and a maximum of 9 still stops at six.
    for (const Case& c : cases) {
        TeamGroupEdit group = starters(kEmpty, -1, c.maximum);
        for (int i = 0; i < c.placed; ++i)
            group.add(10 + i);
        EXPECT_EQ(group.canAdd(), c.fits) << "maximum " << c.maximum << ", " << c.placed << " placed";
    }

    // Alternates: entries 6..9 only; clearing leaves the starters and their captain.
    TeamGroupEdit reserve = alternates({1, 2, -1, -1, -1, -1, 7, -1, 9, -1}, 1, 4);
    // Only entries 6 to 9 count: 7 and 9 make 2, while starters 1 and 2 do not.
    EXPECT_EQ(reserve.count(), 2);
    // Entry 6 holds 7, so 5 goes to entry 7, the lowest free one.
    EXPECT_EQ(reserve.add(5), 7);
    // remove returns the entry the hero left, 6 here.
    EXPECT_EQ(reserve.remove(7), 6);
    EXPECT_EQ(reserve.add(8), 6) << "the gap is filled first";
    EXPECT_EQ(reserve.captain(), 1) << "the starters' captain is not the alternates' to change";
    EXPECT_FALSE(reserve.holds(1)) << "a starter is not an alternate";
    reserve.clear();
    EXPECT_EQ(reserve.entries(), (std::vector<int>{1, 2, -1, -1, -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(reserve.captain(), 1);
    // allEmpty looks at all ten entries: the starters that clear leaves keep it false, while
    // clearing the starters of front empties everything and drops the captain to -1.
    EXPECT_FALSE(reserve.allEmpty());
    TeamGroupEdit front = starters({1, 2, -1, -1, -1, -1, -1, -1, -1, -1}, 1, 6);
    front.clear();
    EXPECT_TRUE(front.allEmpty());
    EXPECT_EQ(front.captain(), -1);
}

TEST(TeamGroupEditTest, ServerEntriesOutsideThePackAndStrayCaptains)
{
    struct Case {
        std::vector<int> entries;
        int captain;
        int count;
        int shownCaptain;
    };
    // A captain naming an empty slot or one past the starters falls back to the lowest filled
    // starter, slot 0 here. Entries 400 and -7 count as empty, so slot 3 leads the fourth case,
    // and a two-entry list is padded to ten.
    const std::vector<Case> cases = {
        {{5, -1, 7, -1, -1, -1, -1, -1, -1, -1}, 2, 2, 2},
        {{5, -1, 7, -1, -1, -1, -1, -1, -1, -1}, 1, 2, 0},   // names an empty slot
        {{5, -1, 7, -1, -1, -1, -1, -1, -1, -1}, 9, 2, 0},   // outside the starters
        {{-1, 400, -7, 3, -1, -1, -1, -1, -1, -1}, 1, 1, 3},  // entries outside the pack are empty
        {{2, 3}, 0, 2, 0},                                    // a short list
        {kEmpty, 0, 0, -1},
    };
    for (const Case& c : cases) {
        TeamGroupEdit group = starters(c.entries, c.captain, 6);
        EXPECT_EQ(group.count(), c.count);
        EXPECT_EQ(group.captain(), c.shownCaptain);
        EXPECT_EQ(group.entries().size(), 10u);
    }
}

TEST(TeamGroupEditTest, OffersSortByGradeThenLevelThenSlot)
{
    // The second field sorts high first, then the third, then packIndex low first: slots 1 and 4
    // tie on 4 and 1, slot 2 beats 0 and 3 with 9 over 5, and slot 5 with 0 comes last.
    std::vector<HeroOffer> offers = {{0, 1, 5}, {1, 4, 1}, {2, 1, 9}, {3, 1, 5}, {4, 4, 1}, {5, 0, 20}};
    sortHeroOffers(offers);
    std::vector<int> order;
    for (const HeroOffer& o : offers)
        order.push_back(o.packIndex);
    EXPECT_EQ(order, (std::vector<int>{1, 4, 2, 0, 3, 5}));
}

TEST(TeamGroupEditTest, FullGroupMessages)
{
    struct Case {
        int maximum;
        const char* starter;
        const char* alternate;
    };
    // Every maximum has its message: a full group's tap is never silent.
    const std::vector<Case> cases = {
        {-1, "wu_fa_shang_zhen_di_yi_shou_fa", "wu_fa_shang_zhen_di_yi_ti_bu"},
        {0, "wu_fa_shang_zhen_di_yi_shou_fa", "wu_fa_shang_zhen_di_yi_ti_bu"},
        {1, "wu_fa_shang_zhen_di_er_shou_fa", "wu_fa_shang_zhen_di_er_ti_bu"},
        {2, "wu_fa_shang_zhen_di_san_shou_fa", "wu_fa_shang_zhen_di_san_ti_bu"},
        {3, "wu_fa_shang_zhen_di_si_shou_fa", "wu_fa_shang_zhen_di_si_ti_bu"},
        {4, "wu_fa_shang_zhen_di_wu_shou_fa", "ti_bu_yi_man"},
        {5, "wu_fa_shang_zhen_di_liu_shou_fa", "ti_bu_yi_man"},
        {6, "shou_fa_yi_man", "ti_bu_yi_man"},
        {9, "shou_fa_yi_man", "ti_bu_yi_man"},
    };
    // The starter key names the full group from a maximum of 6 and the alternate key from 4; -1
    // gives the same keys as 0.
    for (const Case& c : cases) {
        EXPECT_EQ(starterFullKey(c.maximum), c.starter) << c.maximum;
        EXPECT_EQ(alternateFullKey(c.maximum), c.alternate) << c.maximum;
    }
}
