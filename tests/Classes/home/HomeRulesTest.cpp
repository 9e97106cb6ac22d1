// The rules of the home screens that hold without a screen: the buildings' depth scale and the
// tap threshold, the mail order and dates, the tasks' progress fields, go targets and random
// chapter, the rank conditions and experience bar, the sign-in day, and the name in a table
// text.
#include "Classes/home/EmailLayer.h"
#include "Classes/common/FeatureLock.h"
#include "Classes/home/MainMapLayer.h"
#include "Classes/home/NameText.h"
#include "Classes/home/QianDaoUILayer.h"
#include "Classes/home/TaskLayer.h"
#include "Classes/home/ZhuChengLayer.h"
#include "cscommon/msg/dbsync.pb.h"
#include "cscommon/table/PlayerLvUpTable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace {

// Builds a mail from a protobuf item that holds only id, state and receive time, wrapped through
// init.
PBMailItemWraper mail(int64_t id, int state, int received)
{
    PBMailItem pb;
    pb.set_mailid(id);
    pb.set_state(state);
    pb.set_recvtime(received);
    PBMailItemWraper w;
    w.init(pb);
    return w;
}

// Fills only the condition type and the two parameters of a task row; para2 defaults to 0.
TaskElement task(int conditionType, int para1, int para2 = 0)
{
    TaskElement row;
    row.CONDITIONTYPE = conditionType;
    row.TASKPARA1 = para1;
    row.TASKPARA2 = para2;
    return row;
}

} // namespace

TEST(HomeRules, BuildingsAreLargestAtTheCentre)
{
    const struct {
        float x;
        float scale;
    } rows[] = {{512, 1.0f}, {0, 0.5f}, {1024, 0.5f}, {256, 0.853553f}, {-200, 0.21203f}, {-201, 1.0f},
                {-5000, 1.0f}};
    // Down to x -200 the expected scales fit 0.5 + 0.5·cos(π/2·(x−512)/512): 512 gives 1, 0 and
    // 1024 give 0.5, and 256 gives 0.5 + 0.5·cos(π/4) ≈ 0.8536.
    for (const auto& row : rows)
        EXPECT_NEAR(MainMapLayer::depthScale(row.x), row.scale, 1e-4) << "x " << row.x;
}

TEST(HomeRules, OnlyATouchThatMovedLessThanTwoPointsIsATap)
{
    const std::map<float, bool> rows = {{-2.0f, false}, {-1.99f, true}, {0.0f, true}, {1.99f, true}, {2.0f, false},
                                        {150.0f, false}};
    // The threshold is strict and holds in both directions: 1.99 is a tap, while 2.0 and -2.0 are
    // not.
    for (const auto& [drag, tap] : rows)
        EXPECT_EQ(MainMapLayer::isTap(drag), tap) << "dragged " << drag;
}

TEST(HomeRules, UnreadMailsComeFirstEachGroupNewestFirst)
{
    // States 1 and 3 are read and 0 and 2 unread, so only bit 0 of the state decides, not its
    // whole value.
    const PBMailItemWraper unreadYesterday = mail(1, 0, 1000);
    const PBMailItemWraper readToday = mail(2, 1, 90000);
    const PBMailItemWraper unreadToday = mail(3, 2, 90000);   // bit 0 clear: unread
    const PBMailItemWraper readYesterday = mail(4, 3, 1000);
    EXPECT_TRUE(EmailLayer::comesBefore(unreadYesterday, readToday));
    EXPECT_FALSE(EmailLayer::comesBefore(readToday, unreadYesterday));
    EXPECT_TRUE(EmailLayer::comesBefore(unreadToday, unreadYesterday));
    EXPECT_TRUE(EmailLayer::comesBefore(readToday, readYesterday));
    // A mail is not before itself: the order is strict, as std::sort needs.
    EXPECT_FALSE(EmailLayer::comesBefore(unreadToday, unreadToday));
}

TEST(HomeRules, MailDatesAreUtcCalendarDays)
{
    const std::map<int64_t, std::string> rows = {{0, "1/1/1970"},           {86399, "1/1/1970"},
                                                 {86400, "2/1/1970"},       {951782400, "29/2/2000"},
                                                 {1700000000, "14/11/2023"}, {-1, "31/12/1969"},
                                                 {2147483647, "19/1/2038"}};
    // Dates print as day/month/year without leading zeros: second 86399 is still the first day and
    // 86400 the next. -1 falls on the last day of 1969, 2147483647, the largest 32-bit value, on
    // 19/1/2038, and 951782400 on the leap day of 2000.
    for (const auto& [seconds, date] : rows)
        EXPECT_EQ(EmailLayer::mailDate(seconds), date) << seconds;
}

TEST(HomeRules, TaskProgressFieldsFollowTheConditionType)
{
    const struct {
        int type;
        int para1;
        int mode;
    } rows[] = {{1, 0, 3},  {10, 0, 3}, {2, 0, 1},  {4, 0, 1},  {5, 0, 1},  {7, 0, 1},  {8, 0, 1},
                {12, 0, 1}, {13, 0, 1}, {3, 0, 2},  {6, 0, 2},  {9, 0, 2},  {11, 1, 2}, {11, 2, 3},
                {11, 3, 3}, {11, 4, 0}, {14, 1, 1}, {14, 2, 3}, {14, 3, 3}, {14, 0, 0}, {15, 1, 0},
                {0, 1, 0}};
    // Types 11 and 14 pick their mode by para1, so 11/2 gives 3 and 11/4 gives 0; types 0 and 15
    // give 0.
    for (const auto& row : rows)
        EXPECT_EQ(TaskLayer::progressMode(row.type, row.para1), row.mode) << row.type << "/" << row.para1;
}

TEST(HomeRules, TaskGoTargets)
{
    using G = TaskLayer::GoScreen;
    const struct {
        TaskElement row;
        G screen;
        int a, b, c;
    } rows[] = {
        {task(1, 305, 3), G::Campaign, 3, 3, 5},  {task(1, 7, 2), G::Campaign, 0, 2, 7},
        {task(1, 101, 9), G::Campaign, 1, 1, 1},  {task(2, 0), G::RandomCheckPoint, 0, 0, 0},
        {task(3, 4), G::Tower, 4, 0, 0},          {task(4, 0), G::ServantUpLevel, 0, 0, 0},
        {task(5, 0), G::ServantUpLevel, 0, 0, 0}, {task(6, 3), G::Summon, 2, 0, 0},
        {task(6, 2), G::Summon, 1, 0, 0},         {task(6, 1), G::Summon, 3, 0, 0},
        {task(6, 4), G::None, 0, 0, 0},           {task(7, 0), G::Arena, 0, 0, 0},
        {task(8, 0), G::SkillTrain, 0, 0, 0},     {task(9, 0), G::ForgetSkill, 0, 0, 0},
        {task(10, 2), G::RunePromotion, 0, 0, 0}, {task(10, 1), G::RuneCompound, 0, 0, 0},
        {task(10, 3), G::None, 0, 0, 0},          {task(11, 3), G::Summon, 2, 0, 0},
        {task(11, 2), G::TeamSel, 0, 0, 0},       {task(11, 1), G::None, 0, 0, 0},
        {task(12, 0), G::Friends, 0, 0, 0},       {task(13, 0), G::None, 0, 0, 0},
        {task(14, 1), G::Corps, 0, 0, 0},         {task(14, 2), G::None, 0, 0, 0},
        {task(99, 1), G::None, 0, 0, 0},
    };
    // For type 1, a is para1/100 and c is para1%100, so 305 gives 3 and 5 and 7 gives 0 and 7.
    // Summon targets map para1 3, 2 and 1 to 2, 1 and 3, and 4 to no screen.
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.row.CONDITIONTYPE) + "/" + std::to_string(row.row.TASKPARA1));
        const TaskLayer::GoTarget target = TaskLayer::goTarget(row.row);
        EXPECT_EQ(target.screen, row.screen);
        // The a, b and c values are only checked once the screen matched, and never for None, so a
        // wrong screen does not add three follow-on failures.
        if (target.screen == row.screen && row.screen != G::None) {
            EXPECT_EQ(target.a, row.a);
            EXPECT_EQ(target.b, row.b);
            EXPECT_EQ(target.c, row.c);
        }
    }
}

// One lock per feature, for the main map and the tasks alike: the level of its row opens it, and
// below that the row's text says when. A row the table lacks keeps nothing locked.
TEST(HomeRules, FeaturesOpenAtTheLevelOfTheirRow)
{
    using F = featurelock::Feature;
    // The table is a shared instance: it is cleared before loading and again at the end, so these
    // rows reach no other test.
    PlayerLvUpTable::instance()->clearForTests();
    ASSERT_TRUE(PlayerLvUpTable::instance()->loadDataCsv("LVUPID,LV,TEXT1,TEXT2,TEXT3\n"
                                                         "int,int,string,string,string\n"
                                                         "playerlvup:lock_rule\n"
                                                         "1,2,a,b,Opens_at_2_forge\n"
                                                         "6,7,a,b,Opens_at_7_upgrade\n"
                                                         "7,8,a,b,Opens_at_8_arena\n"
                                                         "11,12,a,b,Opens_at_12_wild\n"));
    // Rows 1, 6, 7 and 11 open at levels 2, 7, 8 and 12, and the lock's text comes from the last
    // column; at its level a feature opens with an empty text, and level 0 stays locked.
    const struct {
        F feature;
        int level;
        bool locked;
        const char* text;
    } rows[] = {
        {F::WildBattles, 5, true, "Opens_at_12_wild"}, {F::WildBattles, 11, true, "Opens_at_12_wild"},
        {F::WildBattles, 12, false, ""},                 {F::WildBattles, 40, false, ""},
        {F::Arena, 7, true, "Opens_at_8_arena"},       {F::Arena, 8, false, ""},
        {F::RuneForge, 1, true, "Opens_at_2_forge"},   {F::RuneForge, 2, false, ""},
        // The upgrade lies behind the forge: its own row, and the forge's before it.
        {F::RuneUpgrade, 1, true, "Opens_at_2_forge"}, {F::RuneUpgrade, 5, true, "Opens_at_7_upgrade"},
        {F::RuneUpgrade, 7, false, ""},
        {F::TrialTower, 1, false, ""},   // its row 3 is not in the table
        {F::WildBattles, 0, true, "Opens_at_12_wild"},
    };
    for (const auto& row : rows) {
        const featurelock::Lock lock = featurelock::lockOf(row.feature, row.level);
        EXPECT_EQ(lock.locked, row.locked) << featurelock::openRow(row.feature) << " at level " << row.level;
        EXPECT_EQ(lock.text, row.text) << featurelock::openRow(row.feature) << " at level " << row.level;
    }
    PlayerLvUpTable::instance()->clearForTests();
}

TEST(HomeRules, RandomChapterIsDrawnUniformlyOverEveryOpenChapter)
{
    // No chapter open, or only the first: chapter 1 whatever the draw.
    for (int draw : {0, RAND_MAX / 2, RAND_MAX}) {
        // A highest open index of -1 or 0 gives chapter 1, whatever the draw.
        EXPECT_EQ(TaskLayer::drawChapter(-1, draw), 1);
        EXPECT_EQ(TaskLayer::drawChapter(0, draw), 1);
    }
    // Chapters 1 to 3 open (the highest has index 2): each gets a third of the draws, the
    // newest included.
    std::map<int, int> counts;
    const int steps = 3000;
    for (int i = 0; i < steps; ++i)
        ++counts[TaskLayer::drawChapter(2, static_cast<int>(static_cast<long long>(RAND_MAX) * i / (steps - 1)))];
    ASSERT_EQ(counts.size(), 3u);
    for (int chapter = 1; chapter <= 3; ++chapter)
        EXPECT_NEAR(counts[chapter], steps / 3, 2) << "chapter " << chapter;
    EXPECT_EQ(TaskLayer::drawChapter(2, 0), 1);
    // The largest draw still falls in chapter 3, not past it.
    EXPECT_EQ(TaskLayer::drawChapter(2, RAND_MAX), 3);
}

TEST(HomeRules, RankConditionsMetAtTheirThresholds)
{
    // The rank row asks for level 5, prestige 200 and 2000 gold; each is met at equality, and a
    // false pass flag alone makes all() fail.
    DanElement row;
    row.LEVEL = 5;
    row.PRESTIGE = 200;
    row.GOLD = 2000;
    const struct {
        int level, prestige, coins;
        bool pass;
        bool all;
    } rows[] = {{5, 200, 2000, true, true},  {4, 200, 2000, true, false}, {5, 199, 2000, true, false},
                {5, 200, 1999, true, false}, {5, 200, 2000, false, false}, {60, 900, 90000, true, true}};
    for (const auto& r : rows) {
        const ZhuChengLayer::DanConditions met = ZhuChengLayer::danConditions(row, r.level, r.prestige, r.coins, r.pass);
        EXPECT_EQ(met.all(), r.all) << r.level << " " << r.prestige << " " << r.coins << " " << r.pass;
        EXPECT_EQ(met.level, r.level >= 5);
        EXPECT_EQ(met.coins, r.coins >= 2000);
    }
}

TEST(HomeRules, ExperienceBarNeverDividesByZero)
{
    const struct {
        int exp, needed, percent;
    } rows[] = {{250, 500, 50}, {0, 500, 0}, {499, 500, 99}, {700, 500, 100}, {10, 0, 100}, {10, -3, 100}, {-5, 500, 0}};
    // The percent is truncated, so 499/500 gives 99, and held to 0..100: 700/500 gives 100, -5
    // gives 0, and a need of 0 or below gives 100 without dividing.
    for (const auto& r : rows)
        EXPECT_EQ(ZhuChengLayer::expPercent(r.exp, r.needed), r.percent) << r.exp << "/" << r.needed;
}

TEST(HomeRules, SignInDayStaysWithinTheFiveDaysOfThePanel)
{
    const std::map<int, int> rows = {{1, 1}, {3, 3}, {5, 5}, {0, 1}, {-4, 1}, {6, 5}, {400, 5}};
    // Synced days are clamped to 1..5: 0 and -4 show day 1, and 6 and 400 show day 5.
    for (const auto& [synced, shown] : rows)
        EXPECT_EQ(QianDaoUILayer::panelDay(synced), shown) << synced;
}

TEST(HomeRules, NameTextsTakeTheNameWithoutPrintf)
{
    const struct {
        const char* script;
        const char* name;
        size_t max;
        std::string shown;
    } rows[] = {
        {"Well done %s!", "Bob", 99, "Well done Bob!"},
        {"%s gets 100%%", "Ann", 99, "Ann gets 100%"},
        {"No name here", "Bob", 99, "No name here"},
        {"%s and %s", "Bob", 99, "%s and %s"},           // a second name is not taken
        {"%s has %d coins", "Bob", 99, "%s has %d coins"},  // nor a number
        {"%n%s", "Bob", 99, "%n%s"},
        {"trailing %", "Bob", 99, "trailing %"},
        {"%s!", "\xE5\x90\x8D\xE5\xAD\x97", 5, "\xE5\x90\x8D"},   // cut before a split character
        {"Hello %s", "Bob", 7, "Hello B"},
    };
    // Only a script with one %s and no other specifier takes the name, and %% becomes %; any other
    // script comes back unchanged. max limits the result's bytes: a six-byte name of two
    // three-byte characters under a limit of 5 keeps only the first and drops the "!", and "Hello
    // %s" under 7 gives "Hello B".
    for (const auto& r : rows)
        EXPECT_EQ(formatNameText(r.script, r.name, r.max), r.shown) << r.script;
}
