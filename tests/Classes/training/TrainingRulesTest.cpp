// The training hall's rules: countdown texts, panel places, the skills a training taught (with
// the placeholder base a restart leaves), the forgotten position, the level-up prediction, the
// band items, the level-up's refusals, the choice of materials (the automatic fill against what
// is held), and how levels and level locks read.
#include "Classes/training/TrainingRules.h"

#include <gtest/gtest.h>

using namespace training;

TEST(TrainingRulesTest, CountdownShowsHoursMinutesAndSeconds)
{
    struct Case {
        int remaining;
        const char* shown;
    };
    for (const Case& c : std::vector<Case>{{3725, "01:02:05"}, {36000, "10:00:00"}, {360000, "100:00:00"},
                                           {59, "00:00:59"}, {1, "00:00:01"}, {0, "00:00:00"}, {-40, "00:00:00"}})
        EXPECT_EQ(formatCountdown(c.remaining), c.shown) << c.remaining;
}

TEST(TrainingRulesTest, PanelsStandSideBySideAndATrainingInSlotZeroSitsLower)
{
    struct Case {
        int slot;
        bool training;
        float x, y;       // first build
        float idleX, idleY;   // idle panel after a purchase or a result
    };
    for (const Case& c : std::vector<Case>{{0, false, 10, 10, 0, 0}, {0, true, 10, 0, 0, 0}, {1, false, 330, 10, 320, 0},
                                           {2, true, 650, 10, 640, 0}, {3, false, 970, 10, 960, 0},
                                           {4, false, 1290, 10, 1280, 0}}) {
        const PanelPlace built = builtPanelPlace(c.slot, c.training);
        const PanelPlace idle = idlePanelPlace(c.slot);
        EXPECT_EQ(built.x, c.x) << c.slot;
        EXPECT_EQ(built.y, c.y) << c.slot;
        EXPECT_EQ(idle.x, c.idleX) << c.slot;
        EXPECT_EQ(idle.y, c.idleY) << c.slot;
    }
    // The chance is in tenths of a percent, on every panel alike.
    EXPECT_EQ(graspPercent(300), 30);
    EXPECT_EQ(graspPercent(5), 0);
}

TEST(TrainingRulesTest, LevelsAndLockTextsReadRight)
{
    EXPECT_EQ(levelText(12), "12");
    EXPECT_EQ(levelText(0), "0");
    EXPECT_EQ(levelText(-3), "?") << "no hero has a negative level";
    struct Case {
        const char* text;
        int level;
        const char* shown;
    };
    for (const Case& c : std::vector<Case>{{"Unlocks at Lv %d", 5, "Unlocks at Lv 5"},
                                           {"Lv %i: 100%% open", 20, "Lv 20: 100% open"},
                                           {"\xe7\xba\xa7\xe5\xbc\x80\xe5\x90\xaf", 5, "5\xe7\xba\xa7\xe5\xbc\x80\xe5\x90\xaf"},
                                           {"Lv %d to %d", 5, "Lv %d to %d"}})
        EXPECT_EQ(unlockLevelText(c.text, c.level), c.shown) << c.text;
}

TEST(TrainingRulesTest, NewSkillsAreThoseTheBaseDidNotHold)
{
    struct Case {
        const char* what;
        std::vector<int> base, now, learnt;
    };
    const std::vector<Case> cases = {
        {"unchanged", {1001, 1002, 0, 0, -1, -1}, {1001, 1002, 0, 0, -1, -1}, {}},
        {"one at position 3", {1001, 1002, 0, 0, -1, -1}, {1001, 1002, 0, 1005, -1, -1}, {1005}},
        {"two, in position order", {1001, 1002, 0, 0, 0, -1}, {1001, 1002, 1007, 0, 1003, -1}, {1007, 1003}},
        {"a replaced skill", {1001, 1002, 1004, 0, 0, 0}, {1001, 1002, 1006, 0, 0, 0}, {1006}},
        {"a forgotten skill is not new", {1001, 1002, 1004, 0, 0, 0}, {1001, 1002, 0, 0, 0, 0}, {}},
        // After a restart the slot's base is five zeros: the start is unknown, so nothing is
        // called new and position 5 is never read from a base that lacks it.
        {"placeholder base", {0, 0, 0, 0, 0}, {1001, 1002, 1003, 0, 0, 1009}, {}},
        {"no base", {}, {1001, 1002, 1003, 0, 0, 0}, {}},
        {"short servant list", {1001, 1002, 0, 0, 0, 0}, {1001, 1002, 1003}, {1003}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(newSkills(c.base, c.now), c.learnt) << c.what;
}

TEST(TrainingRulesTest, TheForgottenSkillIsTheFirstChangedPositionFromTwo)
{
    EXPECT_EQ(firstChangedSkill({1, 2, 3, 4, 5, 6}, {1, 2, 3, 0, 5, 6}), 3);
    EXPECT_EQ(firstChangedSkill({1, 2, 3, 4, 5, 6}, {9, 9, 3, 4, 5, 6}), -1);   // 0 and 1 never count
    EXPECT_EQ(firstChangedSkill({1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}), -1);
    EXPECT_EQ(firstChangedSkill({1, 2, 3, 4, 5}, {1, 2, 3, 4, 5, 6}), 5);
}

namespace {

// 10 experience per level from level 1 on, 9999 from level 60 (the top) on.
int need(int level) { return level >= 60 ? 9999 : 10 * level; }

LevelUpInput hero(std::vector<MaterialWorth> materials, int playerLevel = 50)
{
    LevelUpInput in;
    in.level = 5;
    in.exp = 20;
    in.atk = 100;
    in.life = 500;
    in.atkPerLevel = 8;
    in.lifePerLevel = 20;
    in.playerLevel = playerLevel;
    in.materials = std::move(materials);
    in.need = need;
    return in;
}

} // namespace

TEST(TrainingRulesTest, PredictionFromMaterials)
{
    struct Case {
        const char* what;
        LevelUpInput in;
        int gained, coins, reached, atk, life;
        bool beyond, levelGained;
        int bar;
    };
    const std::vector<Case> cases = {
        // No materials: the next level is previewed, nothing is gained and nothing costs. With
        // nothing to send, no level-up passes the player's level (the screen marks the preview).
        {"none", hero({}), 0, 0, 6, 108, 520, false, true, 40},
        {"none at the player's level", hero({}, 5), 0, 0, 6, 108, 520, false, true, 40},
        // 29 more than the 20 held is 49 of the 50 needed: experience only.
        {"below the level", hero({{29, 10}}), 29, 10, 5, 100, 500, false, false, 40},
        // 30 more makes exactly 50: level 6, with 0 left over.
        {"exactly one level", hero({{20, 10}, {10, 15}}), 30, 25, 6, 108, 520, false, true, 33},
        // 50 + 60 + 70 = 180 from 20 held: levels 5, 6 and 7 passed.
        {"three levels", hero({{160, 5}}), 160, 5, 8, 124, 560, false, true, 25},
        {"above the player's level", hero({{160, 5}}, 7), 160, 5, 8, 124, 560, true, true, 25},
    };
    for (const Case& c : cases) {
        const LevelUpPrediction p = predictLevelUp(c.in);
        EXPECT_EQ(p.gainedExp, c.gained) << c.what;
        EXPECT_EQ(p.coinCost, c.coins) << c.what;
        EXPECT_EQ(p.reached, c.reached) << c.what;
        EXPECT_EQ(p.atkAfter, c.atk) << c.what;
        EXPECT_EQ(p.lifeAfter, c.life) << c.what;
        EXPECT_EQ(p.beyond, c.beyond) << c.what;
        EXPECT_EQ(p.levelGained, c.levelGained) << c.what;
        EXPECT_EQ(p.barPercent, c.bar) << c.what;
    }
}

TEST(TrainingRulesTest, PredictionStopsAtTheCapAndAtTheTopLevel)
{
    LevelUpInput in = hero({{1000000000, 1}});
    in.need = [](int) { return 1; };
    EXPECT_EQ(predictLevelUp(in).reached, kLevelCap);
    in.need = need;
    in.materials = {{20000, 1}};
    EXPECT_EQ(predictLevelUp(in).reached, 60);
    in.need = [](int) { return 0; };   // a broken table row: no division, no endless climb
    EXPECT_EQ(predictLevelUp(in).reached, kLevelCap);
    EXPECT_EQ(predictLevelUp(hero({})).barPercent, 40);
}

TEST(TrainingRulesTest, EachPredictionIsComputedAfresh)
{
    // A set that went above the player's level, then one that only adds experience, then
    // none: nothing of the earlier sets stays.
    const LevelUpPrediction high = predictLevelUp(hero({{160, 5}}, 7));
    ASSERT_TRUE(high.beyond);
    const LevelUpPrediction low = predictLevelUp(hero({{1, 3}}, 7));
    EXPECT_FALSE(low.beyond);
    EXPECT_EQ(low.reached, 5);
    EXPECT_EQ(low.coinCost, 3);
    const LevelUpPrediction none = predictLevelUp(hero({}, 7));
    EXPECT_FALSE(none.beyond);
    EXPECT_EQ(none.coinCost, 0);
    EXPECT_EQ(none.gainedExp, 0);
}

TEST(TrainingRulesTest, BandItemsSumTheLevelsPassedForTheJob)
{
    const std::vector<BandRow> rows = {
        {1, 1, -1, 2, 1}, {1, 2, 1000004, 4, 2}, {1, 3, 1000001, 6, 3}, {1, 4, 1000004, 1, 4}, {2, 2, 1000004, 9, 5}};
    struct Case {
        int job, from, to;
        std::vector<std::pair<int, int>> items;
    };
    for (const Case& c : std::vector<Case>{{1, 2, 5, {{1000004, 5}, {1000001, 6}}},
                                           {1, 1, 2, {{-1, 2}}},
                                           {1, 5, 9, {}},
                                           {2, 1, 3, {{1000004, 9}}},
                                           {1, 3, 3, {}}}) {
        std::vector<std::pair<int, int>> got;
        for (const BandItem& item : bandItems(rows, c.job, c.from, c.to))
            got.emplace_back(item.itemId, item.count);
        EXPECT_EQ(got, c.items) << c.job << " " << c.from << ".." << c.to;
    }
}

TEST(TrainingRulesTest, AutomaticMaterialsAreIdleLowGradeHeroesOtherThanTheChosenOne)
{
    std::vector<Candidate> pack = {
        {0, 900001, 0, false}, {1, 900002, 1, true},  {2, 900003, 2, false}, {3, -1, 0, false},
        {4, 900004, 0, false}, {5, 0, 0, false},      {6, 900005, 4, false}, {7, 900006, 1, false},
    };
    EXPECT_EQ(autoMaterials(pack, 4), (std::vector<int>{0, 7}));
    EXPECT_EQ(autoMaterials(pack, -1), (std::vector<int>{0, 4, 7}));
    std::vector<Candidate> many;
    for (int i = 0; i < 20; ++i)
        many.push_back({i, 900001, i % 2, false});
    EXPECT_EQ(autoMaterials(many, 3), (std::vector<int>{0, 1, 2, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(autoMaterials({}, 0).empty());
}

// The fill keeps only heroes the level-up can take: one that would take the whole set too far is
// skipped and smaller ones after it are still taken; eight are counted among those kept.
TEST(TrainingRulesTest, AutomaticMaterialsSkipHeroesTheLevelUpCannotTake)
{
    // Each hero's worth is its id's last digit; a set fits while it is worth at most `limit`.
    std::vector<Candidate> pack;
    for (int id : {900003, 900009, 900001, 900002, 900005, 900001, 900001, 900001, 900001, 900001, 900001, 900001})
        pack.push_back({static_cast<int>(pack.size()), id, 0, false});
    struct Case {
        int limit;
        std::vector<int> taken;
    };
    for (const Case& c : std::vector<Case>{{0, {}},
                                           {2, {2, 5}},
                                           {6, {0, 2, 3}},
                                           {9, {0, 2, 3, 5, 6, 7}},
                                           {100, {0, 1, 2, 3, 4, 5, 6, 7}},
                                           {19, {0, 1, 2, 3, 5, 6, 7, 8}}}) {
        auto fits = [&](const std::vector<int>& set) {
            int worth = 0;
            for (int index : set)
                worth += pack[static_cast<size_t>(index)].idType % 10;
            return worth <= c.limit;
        };
        EXPECT_EQ(autoMaterials(pack, -1, fits), c.taken) << "limit " << c.limit;
    }
}

// The automatic fill against what the player holds: a level-1 hero of a job whose second level
// takes 4 iron ore (1000004) and whose third 6 coin pouches (1000001); every level needs 10
// experience. Heroes A to D are worth 20 experience and 10 coins each (two levels alone), E 5
// and 5. The fill keeps only sets the level-up takes, exactly the count held being enough, and
// when it takes none it says what refuses the first hero alone.
TEST(TrainingRulesTest, AutomaticFillTakesOnlyWhatTheLevelUpCanPayFor)
{
    const std::vector<BandRow> bands = {{1, 1, -1, 2, 1}, {1, 2, 1000004, 4, 2}, {1, 3, 1000001, 6, 3}};
    const std::vector<MaterialWorth> worth = {{20, 10}, {20, 10}, {20, 10}, {20, 10}, {5, 5}};
    enum { A, B, C, D, E };
    struct Case {
        const char* what;
        int iron, pouches, coins, playerLevel;
        bool withE;
        std::vector<int> taken;
        LevelUpCheck::Refusal limit;
        int limitItem, limitHeld, limitCount;
    };
    const std::vector<Case> cases = {
        {"everything held", 4, 6, 1000, 99, true, {A, B, C, D, E}, LevelUpCheck::None, 0, 0, 0},
        // The report: four pouches, so no set may pass the third level.
        {"pouches short", 4, 4, 1000, 99, true, {A, E}, LevelUpCheck::None, 0, 0, 0},
        {"pouches short, nothing small", 4, 4, 1000, 99, false, {A}, LevelUpCheck::None, 0, 0, 0},
        {"iron short, E adds experience only", 3, 6, 1000, 99, true, {E}, LevelUpCheck::None, 0, 0, 0},
        {"iron short", 3, 6, 1000, 99, false, {}, LevelUpCheck::Item, 1000004, 3, 4},
        {"none held", 0, 0, 1000, 99, false, {}, LevelUpCheck::Item, 1000004, 0, 4},
        {"coins for one and E", 4, 6, 15, 99, true, {A, E}, LevelUpCheck::None, 0, 0, 0},
        {"coins for none", 4, 6, 5, 99, false, {}, LevelUpCheck::Coins, 0, 0, 0},
        {"player at level 4", 4, 6, 1000, 4, true, {A, E}, LevelUpCheck::None, 0, 0, 0},
        {"player at level 2", 4, 6, 1000, 2, false, {}, LevelUpCheck::Beyond, 0, 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<Candidate> pack;
        for (int i = 0; i < (c.withE ? 5 : 4); ++i)
            pack.push_back({i, 900001, 0, false});
        auto check = [&](const std::vector<int>& set) {
            LevelUpInput in;
            in.level = 1;
            in.playerLevel = c.playerLevel;
            in.need = [](int) { return 10; };
            for (int index : set)
                in.materials.push_back(worth[static_cast<size_t>(index)]);
            return checkMaterialSet(in, bands, 1, c.coins, [&](int id) { return id == 1000004 ? c.iron : c.pouches; });
        };
        const AutoFill fill = autoFill(pack, -1, check);
        EXPECT_EQ(fill.taken, c.taken) << c.what;
        EXPECT_TRUE(fill.candidates) << c.what;
        EXPECT_EQ(fill.limit.refusal, c.limit) << c.what;
        if (c.limit == LevelUpCheck::Item) {
            EXPECT_EQ(fill.limit.item.itemId, c.limitItem) << c.what;
            EXPECT_EQ(fill.limit.held, c.limitHeld) << c.what;
            EXPECT_EQ(fill.limit.item.count, c.limitCount) << c.what;
        }
        // What the fill takes, the level-up sends.
        if (!fill.taken.empty()) {
            EXPECT_EQ(check(fill.taken).refusal, LevelUpCheck::None) << c.what;
        }
    }
    const AutoFill none = autoFill({{0, 900001, 3, false}, {1, 900002, 0, true}}, -1,
                                   [](const std::vector<int>&) { return LevelUpCheck(); });
    EXPECT_TRUE(none.taken.empty());
    EXPECT_FALSE(none.candidates);
}

// The level-up's refusals come in one order: coins, a level above the player's, then each item
// in band order (a "-1" band row asks for nothing).
TEST(TrainingRulesTest, LevelUpRefusesCoinsFirstThenTheLevelThenTheFirstItemShort)
{
    LevelUpPrediction p;
    p.coinCost = 50;
    p.beyond = true;
    const std::vector<BandItem> items = {{-1, 9}, {7, 2}, {8, 3}};
    auto held = [](int id) { return id == 7 ? 2 : 1; };
    EXPECT_EQ(checkLevelUp(p, 49, items, held).refusal, LevelUpCheck::Coins);
    EXPECT_EQ(checkLevelUp(p, 50, items, held).refusal, LevelUpCheck::Beyond);
    p.beyond = false;
    const LevelUpCheck item = checkLevelUp(p, 50, items, held);
    EXPECT_EQ(item.refusal, LevelUpCheck::Item);
    EXPECT_EQ(item.item.itemId, 8);
    EXPECT_EQ(item.held, 1);
    EXPECT_EQ(checkLevelUp(p, 50, items, [](int) { return 3; }).refusal, LevelUpCheck::None);
}

TEST(TrainingRulesTest, MaterialListsKeepEightAndNeverTheChosenHero)
{
    struct Case {
        std::vector<int> given;
        int chosen;
        std::vector<int> kept;
    };
    for (const Case& c : std::vector<Case>{{{1, 2, 3}, 2, {1, 3}},
                                           {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, -1, {0, 1, 2, 3, 4, 5, 6, 7}},
                                           {{0, 1, 2, 3, 4, 5, 6, 7, 8}, 0, {1, 2, 3, 4, 5, 6, 7, 8}},
                                           {{4, 4, -1, 5}, 9, {4, 5}},
                                           {{}, 3, {}}})
        EXPECT_EQ(cleanMaterials(c.given, c.chosen), c.kept);
}
