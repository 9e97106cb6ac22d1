// Initial servant records and servant experience over small real tables, with the
// random source replaced by a script.
#include <deque>

#include "cscommon/table/MonsterGroupTableUtil.h"
#include "cscommon/table/ServantUtil.h"
#include "cscommon/table/SysRandom.h"
#include "cscommon/table/TableUtil.h"
#include "tests/cscommon/table/TableTestSupport.h"

namespace {

class ServantUtilTest : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        // The lambda captures this and counts every draw. Once the script runs out, each draw
        // returns 0, so tests only script the draws whose value matters.
        setSysRandSource([this] {
            ++draws;
            if (script.empty()) return 0;
            const int value = script.front();
            script.pop_front();
            return value;
        });
    }
    void TearDown() override {
        // The source refers to this fixture through the captured this, so it is cleared before the
        // fixture goes away.
        setSysRandSource(nullptr);
        TableTest::TearDown();
    }
    std::deque<int> script;
    int draws = 0;
};

TEST_F(ServantUtilTest, RandomHelpers) {
    EXPECT_EQ(randRange(5, 5), 5);
    EXPECT_EQ(draws, 0) << "an empty range draws nothing";
    script = {7};
    // With a draw of 7, 10 + 7 % (13 - 10) gives 11. This is the same lower-bound-plus-remainder
    // form that the hero attack check uses.
    EXPECT_EQ(randRange(10, 13), 11);
    const std::vector<int> weights{0, 3, 0, 2};
    for (int value = 0; value < 5; ++value) {
        script = {value};
        // The weights total 5: draws 0 to 2 land on index 1 and draws 3 to 4 land on index 3, so
        // zero-weight entries are never picked.
        EXPECT_EQ(randRangePick(weights), value < 3 ? 1 : 3) << value;
    }
    EXPECT_EQ(weights, (std::vector<int>{0, 3, 0, 2}));
    // All-zero weights leave nothing to pick, and the call dies.
    EXPECT_DEATH(randRangePick({0, 0}), "false");
}

TEST_F(ServantUtilTest, InitialHeroAndMonsterRecords) {
    ASSERT_TRUE(loadCsv("hero", {rowOf("hero", {{"ID", "900001"}, {"ATTACK", "11"}, {"SKILL", "0"}, {"CAPTAIN1", "13"},
                                                {"INSLOT1", "2"}, {"INSLOT2", "2"}, {"GEM3", "5"},
                                                {"HP1", "500"}, {"HP2", "500"}, {"ATK1", "90"}, {"ATK2", "80"}})}));
    ASSERT_TRUE(loadCsv("singlemonster",
                        {rowOf("singlemonster", {{"ID", "100001"}, {"ATTACK", "21"}, {"SKILL", "22"}, {"RANDOMSKILL1", "0"},
                                                 {"RANDOMSKILL3", "77"}, {"GEM1", "2"}, {"HP", "400"}, {"ATK", "40"}}),
                         rowOf("singlemonster", {{"ID", "100002"}, {"SKILL", "22"}, {"RANDOMSKILL1", "77"}, {"GEM1", "1"}})}));

    // Unknown, zero and negative ids all give an empty record: id type -1, level 1 and every skill
    // slot -1.
    for (int id : {0, -4, 424242}) {
        const PBPlayerServantCoreWraper none = getInitServant(id, 9);
        EXPECT_EQ(none.getIdType(), -1) << id;
        EXPECT_EQ(none.getLevel(), 1);
        EXPECT_EQ(none.getSkillId(), std::vector<int32_t>(6, -1));
    }

    script = {0, 2, 7};  // slot count draw, stone pick, attack draw
    const PBPlayerServantCoreWraper hero = getInitServant(900001, 33);
    EXPECT_EQ(hero.getIdType(), 900001);
    EXPECT_EQ(hero.getGetTime(), 33);
    EXPECT_EQ(hero.getSkillId(), (std::vector<int32_t>{11, 0, 0, -1, -1, -1})) << "three open slots";
    EXPECT_EQ(hero.getCaptainSkill(), 13);
    EXPECT_EQ(hero.getStone(), 3) << "only GEM3 has weight";
    // HP1 and HP2 are equal, so life is 500 without a draw, and the third scripted value goes to
    // attack: 80 + 7 % 10.
    EXPECT_EQ(hero.getLife(), 500);
    EXPECT_EQ(hero.getAtk(), 80 + 7 % (90 - 80));

    // The script is used up by now, so any draw made for this monster returns 0.
    const PBPlayerServantCoreWraper monster = getInitServant(100001, 0);
    // With no CAPTAIN column, the captain skill is -1. A RANDOMSKILL1 of 0 leaves slot 2 at -1,
    // while RANDOMSKILL3 fills slot 3.
    EXPECT_EQ(monster.getSkillId(), (std::vector<int32_t>{21, 22, -1, 77, -1, -1}));
    EXPECT_EQ(monster.getCaptainSkill(), -1);
    EXPECT_EQ(monster.getStone(), 2);
    EXPECT_EQ(monster.getLife(), 400);
    EXPECT_EQ(getInitServant(100002, 0).getSkillId(1), 77) << "RANDOMSKILL1 replaces SKILL";

}

TEST_F(ServantUtilTest, HeroLifeAndAttackAreDrawnBetweenTheirBounds) {
    ASSERT_TRUE(loadCsv("hero", {rowOf("hero", {{"ID", "900001"}, {"INSLOT1", "1"}, {"INSLOT2", "1"}, {"GEM1", "1"},
                                                {"HP1", "600"}, {"HP2", "500"}, {"ATK1", "90"}, {"ATK2", "80"}})}));
    // Draws: slot count, stone, life, attack. Life is HP2 + draw mod (HP1 - HP2).
    const std::pair<int, int> cases[] = {{0, 500}, {99, 599}, {100, 500}, {250, 550}};
    // Life is 500 + draw % 100, so a draw of 100 wraps back to 500 and life never reaches HP1;
    // attack stays at 80 + 3 % 10 = 83.
    for (auto [draw, life] : cases) {
        script = {0, 0, draw, 3};
        const PBPlayerServantCoreWraper hero = getInitServant(900001, 0);
        EXPECT_EQ(hero.getLife(), life) << draw;
        EXPECT_EQ(hero.getAtk(), 83) << draw;
    }
}

TEST_F(ServantUtilTest, MonsterGroupServantsFollowTheFormationColumns) {
    std::vector<std::string> monsters;
    for (int k = 1; k <= 10; ++k)
        monsters.push_back(rowOf("singlemonster", {{"ID", std::to_string(100000 + k)}, {"GEM1", "1"}, {"HP", std::to_string(k)}}));
    ASSERT_TRUE(loadCsv("singlemonster", monsters));
    std::map<std::string, std::string> group{{"ID", "500001"}};
    // Formation k holds monster 100000 + 11 - k, whose HP is 11 - k, so the reversed order shows
    // that servants follow the formation columns rather than the monster ids.
    for (int k = 1; k <= 10; ++k) group["FORMATION" + std::to_string(k)] = std::to_string(100000 + 11 - k);
    group["FORMATION4"] = "0";
    group["FORMATION7"] = "424242";
    ASSERT_TRUE(loadCsv("monster", {rowOf("monster", group)}));
    const auto servants =
        MonsterGroupTableUtil::instance()->getMonsterServants(MonsterGroupTable::instance()->getMonsterGroupElement(500001));
    // Ten servants come back even though FORMATION4 is 0 and FORMATION7 names an unknown id. Those
    // places hold empty records with id type -1 and life 0 instead of being dropped.
    ASSERT_EQ(servants.size(), 10u);
    for (int k = 1; k <= 10; ++k) {
        const PBPlayerServantCoreWraper& servant = servants[static_cast<size_t>(k - 1)];
        const bool empty = k == 4 || k == 7;
        EXPECT_EQ(servant.getIdType(), empty ? -1 : 100000 + 11 - k) << k;
        EXPECT_EQ(servant.getLife(), empty ? 0 : 11 - k) << k;
        EXPECT_EQ(servant.getGetTime(), 0) << k;
    }
}

TEST_F(ServantUtilTest, LevelExperienceByGrade) {
    ASSERT_TRUE(loadCsv("servantmodel", {rowOf("servantmodel", {{"ID", "1"}, {"TONE", "2"}}),
                                         rowOf("servantmodel", {{"ID", "2"}, {"TONE", "5"}})}));
    ASSERT_TRUE(loadCsv("hero", {rowOf("hero", {{"ID", "900001"}, {"MODEL", "1"}, {"GEM1", "1"}}),
                                 rowOf("hero", {{"ID", "900002"}, {"MODEL", "2"}, {"GEM1", "1"}})}));
    // heroexp rows are raw lines of a level followed by one value per grade 0 to 4, so tone 2
    // takes 3 at level 1 and 30 at level 2.
    ASSERT_TRUE(loadCsv("heroexp", {"1,1,2,3,4,5", "2,10,20,30,40,50"}));
    ASSERT_TRUE(loadCsv("master", {rowOf("master", {{"LV", "1"}, {"EXP", "1"}}), rowOf("master", {{"LV", "2"}, {"EXP", "1"}}),
                                   rowOf("master", {{"LV", "3"}, {"EXP", "1"}})}));
    ASSERT_TRUE(TableUtil::instance()->initialize());
    EXPECT_EQ(getServantLevelExp(900001, 1), 3);
    EXPECT_EQ(getServantLevelExp(900001, 3), 9999) << "at the highest master level";
    EXPECT_EQ(getServantLevelExp(900002, 1), 9999) << "grade outside 0..4";
    EXPECT_EQ(getServantLevelExp(1, 1), 9999);
    EXPECT_EQ(getServantTotalExp(900001, 1), 0);
    // Total experience adds the per-level values below the given level, so level 3 needs 3 + 30.
    // Level 1 needs none, and level 4, past the last master level, gives 0.
    EXPECT_EQ(getServantTotalExp(900001, 3), 3 + 30);
    EXPECT_EQ(getServantTotalExp(900001, 4), 0);
}

}  // namespace
