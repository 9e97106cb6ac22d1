// The hero entries of a battle array as the formation screens show and send them: only entries
// naming a hero, each hero once, ten of them.
#include "Classes/heroes/BattleArrayEntries.h"

#include <gtest/gtest.h>

#include <set>

TEST(BattleArrayEntriesTest, OnlyRealHeroesEachOnce)
{
    // Pack slots 0, 1, 2 and 7 hold heroes.
    const std::set<int> heroes = {0, 1, 2, 7};
    const auto holds = [&heroes](int p) { return heroes.count(p) > 0; };
    struct Case {
        const char* what;
        std::vector<int> in;
        std::vector<int> out;
    };
    const Case cases[] = {
        {"a clean array stays", {0, 1, -1, -1, -1, -1, 7, -1, -1, -1}, {0, 1, -1, -1, -1, -1, 7, -1, -1, -1}},
        {"an empty pack slot is shown empty", {3, 1, -1, -1, -1, -1, -1, -1, -1, -1}, {-1, 1, -1, -1, -1, -1, -1, -1, -1, -1}},
        {"outside the pack or below -1", {500, -5, 2, -1, -1, -1, -1, -1, -1, -1}, {-1, -1, 2, -1, -1, -1, -1, -1, -1, -1}},
        {"a starter repeated as a reserve keeps its first place", {0, 1, -1, -1, -1, -1, 0, 1, 2, -1},
         {0, 1, -1, -1, -1, -1, -1, -1, 2, -1}},
        {"a short list is padded", {2}, {2, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
        {"a long list is cut", {0, -1, -1, -1, -1, -1, -1, -1, -1, -1, 1, 2}, {0, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(battlearray::heroEntries(c.in, holds, "test"), c.out) << c.what;
}
