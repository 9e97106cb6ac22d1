// A battle follows from its state alone: over a thousand generated states on the sample
// tables, a fresh engine, a second fresh engine, a reused engine and a reused engine
// without a listener all give the same log and outcome. Also: replays of a stored report
// and the battle-state text file.
#include <fstream>
#include <random>

#include "cscommon/table/SysRandom.h"
#include "cscommon/table/TableData.h"
#include "tests/cscommon/battle/BattleTestSupport.h"
#include "tools/battlesim/BattleStateGen.h"

namespace {

class SampleBattles : public TableTest {
public:
    void SetUp() override {
        TableTest::SetUp();
        tableEnv().searchRoot = sourceDir() + "/assets";
        ASSERT_TRUE(TableData::instance()->loadTables("table"));
    }
    void TearDown() override {
        setGuideCountReader(nullptr);
        setSysRandSource(nullptr);
        TableTest::TearDown();
    }

    struct Outcome {
        std::string log;
        std::string result;
        bool operator==(const Outcome& o) const { return log == o.log && result == o.result; }
    };
    static Outcome play(BattleLogic& logic, const BattleState& state, bool withListener) {
        BattleEventLog log;
        EXPECT_TRUE(logic.init(state, withListener ? &log : nullptr));
        driveBattle(logic, withListener ? &log : nullptr);
        Outcome outcome{BattleTest::joined(log.lines), describeResult(logic)};
        for (int pos = 0; pos < 12; ++pos) outcome.result += " " + std::to_string(logic.getHero(pos)->getCurLife());
        return outcome;
    }
};

TEST_F(SampleBattles, SameStateSameBattleOverGeneratedStates) {
    std::mt19937 random(20141212);
    auto pick = [&](uint32_t n) { return static_cast<uint32_t>(random() % n); };
    BattleLogic reused;
    int wins = 0, roundLimits = 0, reservesEntered = 0, runesCast = 0;
    for (int n = 0; n < 1000; ++n) {
        const BattleState state = generateBattleState(pick, {n % 2 == 0, false});
        const int guide = n % 3 == 0 ? 0 : 3;
        setGuideCountReader([guide] { return guide; });
        BattleLogic fresh, second;
        const Outcome first = play(fresh, state, true);
        ASSERT_EQ(play(second, state, true), first) << "state " << n;
        ASSERT_EQ(play(reused, state, true), first) << "state " << n << " on a reused engine";
        const Outcome silent = play(reused, state, false);
        ASSERT_EQ(silent.result, first.result) << "state " << n << " without a listener";
        wins += fresh.getResult().win;
        roundLimits += fresh.getRound() == 31;
        reservesEntered += first.log.find("reserve-enters") != std::string::npos;
        runesCast += first.log.find("\nrune ") != std::string::npos;
    }
    // The generated states reach every road this property is about.
    EXPECT_GT(wins, 100);
    EXPECT_LT(wins, 900);
    EXPECT_GT(roundLimits, 10);
    EXPECT_GT(reservesEntered, 100);
    EXPECT_GT(runesCast, 10);
}

TEST_F(SampleBattles, ReportReplaysAreIdentical) {
    PBBattleReport report;
    report.set_seed(777);
    std::mt19937 random(7);
    auto pick = [&](uint32_t n) { return static_cast<uint32_t>(random() % n); };
    const BattleState source = generateBattleState(pick, {true, false});
    for (int i = 0; i < 10; ++i) {
        const PBPlayerServantCoreWraper& atk = i < 6 ? source.fighters[i] : source.backups[i - 6];
        const PBPlayerServantCoreWraper& def = i < 6 ? source.fighters[i + 6] : source.backups[i - 2];
        for (auto [servant, out] : {std::pair{&atk, report.add_atkservant()}, std::pair{&def, report.add_defservant()}}) {
            out->set_idtype(servant->getIdType());
            out->set_stone(servant->getStone());
            out->set_life(servant->getLife());
            out->set_atk(servant->getAtk());
            for (int s = 0; s < 5; ++s) out->add_skillid(servant->getSkillId(s));
        }
    }
    for (int i = 0; i < 4; ++i) {
        report.add_atkrune(source.runes[i].ID);
        report.add_defrune(source.runes[i + 4].ID);
    }
    PBBattleReportWraper wrapper;
    wrapper.init(report);
    const BattleState a = makeReportState(wrapper);
    const BattleState b = makeReportState(wrapper);
    EXPECT_EQ(a.seed, 777);
    EXPECT_EQ(a.fighters[7].getLife(), source.fighters[7].getLife());
    EXPECT_EQ(a.backups[5].getIdType(), source.backups[5].getIdType());
    EXPECT_EQ(a.runes[6].ID, source.runes[6].ID);
    BattleLogic one, two;
    EXPECT_EQ(play(one, a, true), play(two, b, true));
    EXPECT_EQ(a.chapter, -1);
}

// The player's team against wave 1 of checkpoint 1-1: monsters -1, 100008, 100001 … and an
// id 0 in the tenth cell, runes 103, -1, 201, -1; the seed comes from the process source.
TEST_F(SampleBattles, CampaignStateFromTheCheckpoint) {
    setSysRandSource([] { return 12345; });
    std::vector<PBPlayerServantCoreWraper> team(10);
    const int skills[5] = {1001, -1, -1, -1, -1};
    team[0] = makeServantRecord(900001, 1, 500, 100, skills);
    const BattleState state = makePVEState({101, -1, -1, -1}, team, 1, 1, 1);
    EXPECT_EQ(state.seed, 12345);
    EXPECT_EQ(state.fighters[0].getIdType(), 900001);
    EXPECT_EQ(state.fighters[6].getIdType(), -1);
    EXPECT_EQ(state.fighters[7].getIdType(), 100008);
    EXPECT_EQ(state.fighters[7].getLife(), 750) << "monster values from the table";
    EXPECT_EQ(state.backups[7].getIdType(), -1) << "id 0 gives an empty slot";
    EXPECT_EQ(state.runes[0].ID, 101);
    EXPECT_EQ(state.runes[4].ID, 103);
    EXPECT_EQ(state.runes[5].ID, -1);
    EXPECT_EQ(state.runes[6].ID, 201);
    BattleLogic logic;
    ASSERT_TRUE(logic.init(state, nullptr));
    // What the display reads: the hero's model row (model 1 of the sample set).
    const BattleHero* hero = logic.getHero(0);
    EXPECT_EQ(hero->getModelName(), "char_1");
    EXPECT_EQ(hero->getDirection(), 1);
    EXPECT_EQ(hero->getHeight(), 101);
    SkillInfo attack2;
    attack2.skill.ACT = "attack2";
    EXPECT_FLOAT_EQ(hero->getAttackHitTime(attack2, 0.5f, 0.2f, 0.1f), 0.5f + (0.201f + 0.1f));
    attack2.skill.ACT = "attack";
    attack2.skill.DISTANCE = 1;
    EXPECT_FLOAT_EQ(hero->getAttackHitTime(attack2, 0.5f, 0.2f, 0.1f), 0.5f + (0.101f + 0.2f));
    driveBattle(logic);
    const BattleResult result = logic.getResult();
    EXPECT_EQ(result.chapter, 1);
    EXPECT_EQ(result.section, 1);
    EXPECT_EQ(result.star, 1);
    EXPECT_EQ(logic.getLeftRunes()[0].ID, 101);
    EXPECT_EQ(logic.getRightRunes()[2].ID, 201);
}

TEST_F(SampleBattles, BattleStateFile) {
    const std::string good =
        "# two heroes\nseed 42\nrune 0 101\n"
        "fighter 0 900001 1 520 105 1001 1002 -1 -1 -1 captain 1018\n"
        "fighter 6 100001 2 400 80 1031 -1 -1 -1 -1   # a monster\n"
        "backup 7 100002 3 450 90 1032 -1 -1 -1 -1\n";
    const std::string path = tempDir + "/two.battle";
    { std::ofstream(path) << good; }
    BattleState state;
    std::string error;
    ASSERT_TRUE(loadBattleStateFile(path, state, error)) << error;
    EXPECT_EQ(state.seed, 42);
    EXPECT_EQ(state.runes[0].SIGN, 1);
    EXPECT_EQ(state.runes[1].ID, -1);
    EXPECT_EQ(state.fighters[0].getCaptainSkill(), 1018);
    EXPECT_EQ(state.fighters[0].getIsCaptain(), 1);
    EXPECT_EQ(state.fighters[6].getSkillId(0), 1031);
    EXPECT_EQ(state.fighters[5].getIdType(), -1);
    EXPECT_EQ(state.backups[7].getLife(), 450);
    BattleLogic logic;
    EXPECT_TRUE(logic.init(state, nullptr));

    const struct {
        const char* text;
        const char* error;
    } bad[] = {
        {"seed x\n", "line 1: expected a seed"},
        {"seed 1\nrune 8 101\n", "line 2: expected SLOT 0..7"},
        {"fighter 12 1 1 1 1 1 1 1 1 1\n", "line 1: expected POS 0..11"},
        {"fighter 0 1 1 1 1 1 1 1\n", "line 1: expected five skill ids"},
        {"fighter 0 1 1 1 1 1 1 1 1 1 leader 3\n", "line 1: expected 'captain SKILL'"},
        {"backup 2 1 1 1 1 1 1 1 1 1 9\n", "line 1: unexpected '9'"},
        {"\n\nhero 1\n", "line 3: unknown record 'hero'"},
    };
    for (const auto& row : bad) {
        EXPECT_FALSE(parseBattleStateText(row.text, state, error)) << row.text;
        EXPECT_EQ(error.rfind(row.error, 0), 0u) << error;
    }
    EXPECT_FALSE(loadBattleStateFile(tempDir + "/missing.battle", state, error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}

}  // namespace
