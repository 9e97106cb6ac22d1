// The checkpoint list's and the friend assistance screen's rules: the list's scroll jumps, the
// friends asked for assist summaries, where an assisting captain and a dropped hero land, the
// saved captain and a team with nobody of the player's own on the field, and the list that
// follows a battle, and the checkpoint whose clearing opens a locked one.
#include "Classes/battle/BattleTeam.h"
#include "Classes/campaign/CheckpointRules.h"
#include "Classes/campaign/SelGuankaDetailLayer.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/modules/PlayerModule.h"
#include "cscommon/msg/dbsync.pb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

using namespace checkpointrules;

namespace {

// Builds a friend wrapper from a message with only the id and the assist count set.
PBFriendDataWraper friendOf(int64_t id, int assisted)
{
    PBFriendData pb;
    pb.set_id(id);
    pb.set_assisttime(assisted);
    PBFriendDataWraper w;
    w.init(pb);
    return w;
}

// The list starts with one default element before sections 1..n, so index s holds section s. For
// example, chapter(1, 6) has 7 entries.
std::vector<CheckpointElement> chapter(int number, int n)
{
    std::vector<CheckpointElement> list(1);
    for (int s = 1; s <= n; ++s) {
        CheckpointElement e;
        e.Chapter = number;
        e.Section = s;
        list.push_back(e);
    }
    return list;
}

using Set = std::set<std::tuple<int, int, int>>;

// The set is captured by value, so the query stays valid after the caller's set is gone. It
// answers true only for the exact (chapter, section, difficulty) triples in it.
TaskQuery within(const Set& set)
{
    return [set](int c, int s, int d) { return set.count({c, s, d}) > 0; };
}

TEST(CheckpointRulesTest, TheCheckpointThatOpensALockedOne)
{
    // The section before at the same difficulty; a chapter's first section waits for the
    // chapter's last one a difficulty lower, and on easy for the chapter before's last one.
    const int last1 = LogicPlayer::lastSectionOf(1);
    const int last2 = LogicPlayer::lastSectionOf(2);
    struct Case {
        int chapter, section, star;
        int openerChapter, openerSection, openerStar;
    } cases[] = {
        {1, 1, 1, 0, 0, 0},      {1, 2, 1, 1, 1, 1},      {3, 5, 3, 3, 4, 3}, {3, 5, 2, 3, 4, 2},
        {1, 1, 2, 1, last1, 1},  {3, 1, 3, 3, LogicPlayer::lastSectionOf(3), 2}, {3, 1, 1, 2, last2, 1},
    };
    // The first row expects an all-zero step, which is how the very first checkpoint reports that
    // nothing opens it.
    for (const Case& c : cases) {
        const PlayerModule::MainTaskStep opener = PlayerModule::previousMainTask(c.chapter, c.section, c.star);
        EXPECT_EQ(std::make_tuple(opener.chapter, opener.section, opener.star),
                  std::make_tuple(c.openerChapter, c.openerSection, c.openerStar))
            << c.chapter << "-" << c.section << " star " << c.star;
    }
    // Nothing locks the very first checkpoint, so nothing is said about it.
    EXPECT_EQ(lockReason(1, 1, 1), "");
}

} // namespace

// The expected values fit (selected - 1) / (checkpoints - 3) × 100, held within 0..100. Row 4 of
// 10 gives 3 / 7 = 42.86, row 10 of 10 is held at 100, row 0 is held at 0, and 3 of 3 gives 0.
TEST(CheckpointRulesTest, ScrollJumpsToTheSelectedRow)
{
    struct Case {
        int selected, checkpoints;
        float percent;
    };
    for (const Case& c : std::vector<Case>{{8, 10, 100.0f}, {4, 10, 300.0f / 7.0f}, {10, 10, 100.0f}, {1, 10, 0.0f},
                                           {0, 10, 0.0f}, {3, 3, 0.0f}, {2, 4, 100.0f}})
        EXPECT_NEAR(scrollPercent(c.selected, c.checkpoints), c.percent, 0.01f) << c.selected << "/" << c.checkpoints;
}

TEST(CheckpointRulesTest, AtMostFiveFriendsWhoAssistedFewerThanTwiceAreAsked)
{
    const int64_t big = (int64_t{1} << 40) + 7;   // keeps its high bits
    const std::vector<PBFriendDataWraper> friends = {
        friendOf(11, 0), friendOf(12, 2), friendOf(-1, 0), friendOf(int64_t{1} << 32, 0), friendOf(big, 1),
        friendOf(13, 0), friendOf(14, 1), friendOf(15, 0), friendOf(16, 0),
    };
    // The expected list keeps the input order and stops at five, so 16, the sixth friend that
    // qualifies, is not asked. Friend 12, with two assists, is left out, as are ids -1 and 0.
    EXPECT_EQ(assistRequests(friends), (std::vector<int64_t>{11, big, 13, 14, 15}));
    EXPECT_TRUE(assistRequests({friendOf(21, 2), friendOf(0, 0)}).empty());
}

// Two fields of a Slot appear here: a default Slot is empty, and the assisting captain sets both.
TEST(CheckpointRulesTest, AssistingCaptainGoesToItsSlotElseTheLastEmptyOne)
{
    const Slot hero{true, false}, empty{false, false}, assisting{true, true};
    struct Case {
        const char* what;
        std::vector<Slot> slots;
        int target;
    };
    const std::vector<Case> cases = {
        {"heroes on 0 and 3", {hero, empty, empty, hero, empty, empty}, 5},
        {"an assisting captain already on 1", {hero, assisting, empty, hero, empty, empty}, 1},
        {"only 2 free", {hero, hero, empty, hero, hero, hero}, 2},
        {"a full field", {hero, hero, hero, hero, hero, hero}, -1},
    };
    // With heroes on 0 and 3 the last empty slot, 5, is chosen. A captain already assisting on 1
    // keeps slot 1 although later slots are free. A full field gives -1.
    for (const Case& c : cases)
        EXPECT_EQ(assistTargetSlot(c.slots), c.target) << c.what;
}

TEST(CheckpointRulesTest, DropLandsOnASlotCloserThanFiftyPoints)
{
    const std::vector<ve::VePoint> positions = {{575, 348}, {575, 257}, {575, 166}, {465, 348}, {465, 257}, {465, 166}};
    struct Case {
        ve::VePoint at;
        int slot;
    };
    // A drop 49 points from a slot lands on it and one 50 points away does not, so the distance
    // must be under fifty. A point far from all six slots gives -1.
    for (const Case& c : std::vector<Case>{{{575, 257}, 1}, {{575 - 49, 257}, 1}, {{575 - 50, 257}, -1},
                                           {{465 + 49, 166}, 5}, {{465 - 50, 166}, -1}, {{800, 500}, -1}})
        EXPECT_EQ(slotNear(positions, c.at), c.slot) << c.at.x << "," << c.at.y;
    // Slots 3 to 5 are default Slots and so hold no hero.
    const std::vector<Slot> heroes = {{true, false}, {false, false}, {true, false}, {}, {}, {}};
    EXPECT_EQ(slotNear(positions, {575, 257}, &heroes), -1);   // no hero to drag there
    // This point is 4 points from slot 2, which holds a hero, so the drop lands there.
    EXPECT_EQ(slotNear(positions, {575, 170}, &heroes), 2);
}

TEST(CheckpointRulesTest, SavedCaptainAndAFieldWithoutOwnHeroes)
{
    struct Case {
        const char* what;
        std::vector<int> chars;
        int captain, position;
        const char* refusal;  // the notice that refuses the team, nullptr when it may fight
    };
    const char* const alternatesOnly = "shang_zhen_ying_xiong_wei_kong";
    const char* const empty = "kong_bian_dui_bu_ke_chu_zhan";
    const std::vector<Case> cases = {
        {"captain dragged to 4", {3, -1, -1, 5, 7, -1, 8, -1, -1, -1}, 7, 4, nullptr},
        {"no captain", {3, -1, -1, -1, -1, -1, -1, -1, -1, -1}, -1, -1, nullptr},
        {"captain only among the backups", {-1, -1, -1, -1, -1, -1, 7, 8, -1, -1}, 7, -1, alternatesOnly},
        {"assisting captain alone", {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, 4, -1, empty},
        {"an array the server sent short", {-1, -1}, -1, -1, empty},
    };
    // In the backups row the captain 7 sits at index 6, so his position is -1 and the team is
    // refused. The two-entry array counts as an empty field.
    for (const Case& c : cases) {
        EXPECT_EQ(captainPosition(c.chars, c.captain), c.position) << c.what;
        EXPECT_EQ(battleteam::hasOwnFighter(c.chars), c.refusal == nullptr) << c.what;
        EXPECT_STREQ(battleteam::refusal(c.chars), c.refusal) << c.what;
    }
}

TEST(CheckpointRulesTest, WhichListFollowsABattle)
{
    // Chapters 1 and 2 have 6 sections and chapter 3 has 10. Any later chapter has an empty list,
    // which ends the campaign at chapter 3.
    auto lists = [](int c) { return c <= 3 ? chapter(c, c == 3 ? 10 : 6) : std::vector<CheckpointElement>(); };
    Set chapterOneEasy, chapterOneElite, lastElite;
    for (int s = 1; s <= 6; ++s) {
        chapterOneEasy.insert({1, s, 1});
        for (int d = 1; d <= 3; ++d)
            chapterOneElite.insert({1, s, d});
    }
    for (int s = 1; s <= 10; ++s)
        lastElite.insert({3, s, 3});
    struct Case {
        const char* what;
        bool finishedBefore;
        int chapter, difficulty, section;
        Set cleared, open;
        Destination next;
    };
    // Each case lists the checkpoints already cleared and those open. The expected destination is
    // chapter, difficulty and section, in the order the failure message prints them.
    const std::vector<Case> cases = {
        {"a replay keeps difficulty and row", true, 1, 2, 4, {}, {}, {1, 2, 4}},
        {"checkpoint 3 of 6 on easy", false, 1, 1, 3, {{1, 1, 1}, {1, 2, 1}, {1, 3, 1}}, {{1, 1, 1}}, {1, 1, 0}},
        {"the last checkpoint on easy opens normal", false, 1, 1, 6, chapterOneEasy, {{1, 1, 1}, {1, 1, 2}}, {1, 2, 0}},
        {"the chapter cleared on elite: the next chapter", false, 1, 3, 6, chapterOneElite, {{2, 1, 1}}, {2, 1, 0}},
        {"the last chapter stays", false, 3, 3, 10, lastElite, {{3, 1, 1}, {3, 1, 2}, {3, 1, 3}}, {3, 3, 0}},
    };
    for (const Case& c : cases) {
        const Destination d =
            afterBattle(c.finishedBefore, c.chapter, c.difficulty, c.section, 3, lists, within(c.cleared), within(c.open));
        EXPECT_EQ(d, c.next) << c.what << ": " << d.chapter << "/" << d.difficulty << "/" << d.section;
    }
}

TEST(CheckpointRulesTest, BuyTipTextTakesThreeNumbersAndStaysWithinItsLimit)
{
    EXPECT_EQ(SelGuankaDetailLayer::buyTipText("Buy for %d? (%d of %d)", 20, 1, 3), "Buy for 20? (1 of 3)");
    EXPECT_EQ(SelGuankaDetailLayer::buyTipText("%s%n %d", 1, 2, 3), "%s%n %d");
    const std::string longText = std::string(98, 'a') + "\xC3\xA9" + "%d %d %d";
    // Only the 98 'a's come back, so the text is cut before the two-byte character and not inside
    // it.
    EXPECT_EQ(SelGuankaDetailLayer::buyTipText(longText, 1, 2, 3), std::string(98, 'a'));
}
