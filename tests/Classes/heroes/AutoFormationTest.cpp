// The automatic formation's placement: the starter split of master DEP, which candidate lands
// in which slot (with the fixed tie-break by pack slot), and the rune candidates and slots.
#include "Classes/heroes/AutoFormation.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace autoformation;

namespace {

// Seven heroes in pack slots 0..6: state word, attack and level chosen so that every pass
// picks a different order.
std::vector<HeroCandidate> sevenHeroes()
{
    return {
        {0, 0, 50, 7}, {1, 0, 90, 3}, {2, 5, 10, 1}, {3, 0, 70, 9},
        {4, 0, 90, 5}, {5, 2, 20, 2}, {6, 0, 30, 8},
    };
}

RuneElement rune(int id, int sign, int level)
{
    RuneElement r;
    r.ID = id;
    r.SIGN = sign;
    r.Level = level;
    return r;
}

} // namespace

TEST(AutoFormationTest, StarterSplitGivesTheFrontRowTheLargerHalf)
{
    struct Case {
        int dep, front, back;
    };
    for (const Case& c : std::vector<Case>{{6, 3, 3}, {5, 3, 2}, {4, 2, 2}, {3, 2, 1}, {1, 1, 0}, {0, 0, 0},
                                           {9, 3, 3}, {-2, 0, 0}}) {
        const StarterSplit split = splitStarters(c.dep);
        EXPECT_EQ(split.front, c.front) << "DEP " << c.dep;
        EXPECT_EQ(split.back, c.back) << "DEP " << c.dep;
    }
}

TEST(AutoFormationTest, HeroesFillFrontByStateBackByAttackAlternatesByLevel)
{
    // By state word: packs 2, 5, then the rest by slot; by attack: 1 and 4 (90, slot order),
    // 3, 0, 6, 5, 2; by level: 3, 6, 0, 4, 1, 5, 2.
    struct Case {
        const char* what;
        int dep, alt;
        std::vector<int> slots;
    };
    const std::vector<Case> cases = {
        {"DEP 6", 6, 4, {2, 5, 0, 1, 4, 3, 6, -1, -1, -1}},
        {"DEP 5", 5, 1, {2, 5, 0, 1, 4, -1, 3, -1, -1, -1}},
        {"DEP 4", 4, 2, {2, 5, -1, 1, 4, -1, 3, 6, -1, -1}},
        {"DEP 3", 3, 0, {2, 5, -1, 1, -1, -1, -1, -1, -1, -1}},
        {"DEP 1", 1, 4, {2, -1, -1, -1, -1, -1, 3, 6, 0, 4}},
        {"ALT beyond four", 0, 7, {-1, -1, -1, -1, -1, -1, 3, 6, 0, 4}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(placeHeroes(sevenHeroes(), c.dep, c.alt), c.slots) << c.what;
}

TEST(AutoFormationTest, EqualKeysGoByPackSlotWhateverTheInputOrder)
{
    std::vector<HeroCandidate> same = {{7, 0, 10, 1}, {3, 0, 10, 1}, {5, 0, 10, 1}, {1, 0, 10, 1}};
    EXPECT_EQ(placeHeroes(same, 4, 0), (std::vector<int>{1, 3, -1, 5, 7, -1, -1, -1, -1, -1}));
    std::reverse(same.begin(), same.end());
    EXPECT_EQ(placeHeroes(same, 4, 0), (std::vector<int>{1, 3, -1, 5, 7, -1, -1, -1, -1, -1}));
}

TEST(AutoFormationTest, EmptyPackFillsNothing)
{
    EXPECT_EQ(placeHeroes({}, 6, 4), std::vector<int>(10, -1));
    EXPECT_EQ(placeRunes({}, 4), std::vector<int>(4, -1));
}

TEST(AutoFormationTest, RuneCandidatesTakeTheLowestSlotOfEachIdAndSkipEmptyRows)
{
    const std::vector<RuneElement> rows = {
        rune(-1, 0, 0),   // empty slot
        rune(101, 1, 1),  // slot 1
        rune(201, 11, 3), // slot 2
        rune(101, 1, 1),  // repeated id: not a candidate
        rune(105, 0, 5),  // no picture
        rune(105, -1, 5), // no picture
        rune(301, 21, 2), // slot 6
        rune(201, 11, 3), // repeated id
    };
    std::vector<const RuneElement*> pack;
    for (const RuneElement& row : rows)
        pack.push_back(&row);
    pack.push_back(nullptr);  // slot 8: a rune id with no table row
    pack.push_back(&rows[1]); // slot 9: repeated id
    const std::vector<RuneCandidate> candidates = runeCandidates(pack);
    std::vector<int> slots, levels;
    for (const RuneCandidate& c : candidates) {
        slots.push_back(c.packIndex);
        levels.push_back(c.level);
    }
    EXPECT_EQ(slots, (std::vector<int>{1, 2, 6}));
    EXPECT_EQ(levels, (std::vector<int>{1, 3, 2}));
}

TEST(AutoFormationTest, RunesGoByLevelUpToTheMasterLimitAndNeverBeyondFour)
{
    const std::vector<RuneCandidate> candidates = {{0, 101, 1}, {3, 201, 4}, {5, 301, 2}, {8, 401, 4}, {9, 102, 3}};
    struct Case {
        int skill;
        std::vector<int> slots;
    };
    for (const Case& c : std::vector<Case>{{6, {3, 8, 9, 5}}, {4, {3, 8, 9, 5}}, {2, {3, 8, -1, -1}}, {0, {-1, -1, -1, -1}}})
        EXPECT_EQ(placeRunes(candidates, c.skill), c.slots) << "SKILL " << c.skill;
    // A candidate whose id is 0 keeps its slot but shows nothing there.
    EXPECT_EQ(placeRunes({{4, 0, 9}, {2, 101, 1}}, 4), (std::vector<int>{-1, 2, -1, -1}));
}
