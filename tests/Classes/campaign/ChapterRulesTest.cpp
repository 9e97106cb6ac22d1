// The chapter map's reading of the campaign: stars earned and possible, the lock rule, the
// difficulty a chapter opens on, and the congratulation line's limit.
#include "Classes/campaign/ChapterRules.h"
#include "Classes/campaign/SelGuankaLayer.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

using namespace chapterrules;

namespace {

// The chapter index's shape: a default row, then checkpoints 1..n of the chapter.
std::vector<CheckpointElement> chapter(int number, int n)
{
    // Slot 0 is a default row, so checkpoint s sits at index s.
    std::vector<CheckpointElement> list(1);
    for (int s = 1; s <= n; ++s) {
        CheckpointElement e;
        e.Chapter = number;
        e.Section = s;
        list.push_back(e);
    }
    return list;
}

using Cleared = std::set<std::tuple<int, int, int>>;

TaskQuery within(const Cleared& set)
{
    // The set is captured by copy, so the query outlives its argument; it answers whether
    // (chapter, section, difficulty) is in it.
    return [set](int c, int s, int d) { return set.count({c, s, d}) > 0; };
}

} // namespace

TEST(ChapterRulesTest, StarsLocksAndTheFinishedMark)
{
    // Four checkpoints times three difficulties give 12 possible stars; seven entries are cleared.
    Cleared sevenOfTwelve = {{2, 1, 1}, {2, 1, 2}, {2, 1, 3}, {2, 2, 1}, {2, 2, 2}, {2, 2, 3}, {2, 3, 1}};
    Cleared all;
    for (int s = 1; s <= 4; ++s)
        for (int d = 1; d <= 3; ++d)
            all.insert({2, s, d});
    const TaskQuery openFirst = within({{2, 1, 1}});
    struct Case {
        const char* what;
        std::vector<CheckpointElement> list;
        Cleared cleared;
        TaskQuery open;
        ChapterState expected;
    };
    std::vector<CheckpointElement> gap = chapter(2, 4);
    // Index 2 now holds a default row. Possible drops to 3 · 3 = 9, and section 2's three cleared
    // entries no longer count.
    gap[2] = CheckpointElement();   // a numbering gap hands over a default row
    // Locked when the first checkpoint (2, 1, 1) is not open or there are no checkpoints. Finished
    // only when all possible stars are earned and there is at least one: 0 of 0 is not finished.
    const std::vector<Case> cases = {
        {"7 of 12", chapter(2, 4), sevenOfTwelve, openFirst, {7, 12, false, false}},
        {"12 of 12", chapter(2, 4), all, openFirst, {12, 12, false, true}},
        {"fresh and open", chapter(2, 4), {}, openFirst, {0, 12, false, false}},
        {"first checkpoint closed", chapter(2, 4), {}, within({}), {0, 12, true, false}},
        {"no checkpoints", chapter(2, 0), {}, openFirst, {0, 0, true, false}},
        {"empty index", {}, {}, openFirst, {0, 0, true, false}},
        {"a gap counts for nothing", gap, all, openFirst, {9, 9, false, true}},
    };
    for (const Case& c : cases) {
        const ChapterState s = chapterState(c.list, within(c.cleared), c.open);
        EXPECT_EQ(s.earned, c.expected.earned) << c.what;
        EXPECT_EQ(s.possible, c.expected.possible) << c.what;
        EXPECT_EQ(s.locked, c.expected.locked) << c.what;
        EXPECT_EQ(s.finished, c.expected.finished) << c.what;
    }
    EXPECT_EQ(starText({7, 12, false, false}), "7/12");
}

TEST(ChapterRulesTest, OpensOnTheHighestOpenDifficultyOfTheFirstCheckpoint)
{
    struct Case {
        Cleared open;
        int difficulty;
    };
    // Chapter 3 opens on the highest d with (3, 1, d) open, and on 1 when none is open.
    for (const Case& c : std::vector<Case>{{{{3, 1, 1}}, 1}, {{{3, 1, 1}, {3, 1, 2}}, 2},
                                           {{{3, 1, 1}, {3, 1, 2}, {3, 1, 3}}, 3}, {{}, 1}})
        EXPECT_EQ(openingDifficulty(chapter(3, 2), within(c.open)), c.difficulty);
    // An empty index also opens on difficulty 1.
    EXPECT_EQ(openingDifficulty({}, within({})), 1);
}

TEST(ChapterRulesTest, CongratulationLineIsCutOnACharacterBoundary)
{
    const std::string longName(200, 'N');
    EXPECT_EQ(congratulationText("Well done %s!", "Bob", 99), "Well done Bob!");
    // The 99-byte limit keeps "Well done " (10 bytes) plus 89 N; the closing "!" is cut with the
    // rest.
    EXPECT_EQ(congratulationText("Well done %s!", longName, 99), "Well done " + std::string(89, 'N'));
    // A template other than a single %s comes back unchanged.
    EXPECT_EQ(congratulationText("%s%s%n", longName, 99), "%s%s%n");
    // "é" is two bytes: a cut that would split it keeps the whole character out.
    const std::string text = congratulationText("%s", std::string(98, 'a') + "\xC3\xA9", 99);
    // 98 bytes of "a" plus the 2-byte character would be 100 > 99, so the character is dropped,
    // not split.
    EXPECT_EQ(text, std::string(98, 'a'));
}
