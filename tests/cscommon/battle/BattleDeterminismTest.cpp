// A battle follows from its state alone: over a thousand generated states on the sample
// tables, a fresh engine, a second fresh engine, a reused engine and a reused engine
// without a listener all give the same log and outcome. Also: replays of a stored report
// and the battle-state text file with every field of a state.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>

#include "cscommon/table/HeroTable.h"
#include "cscommon/table/ModelTable.h"
#include "cscommon/table/MonsterTable.h"
#include "cscommon/table/SysRandom.h"
#include "cscommon/table/TableData.h"
#include "tests/cscommon/battle/BattleTestSupport.h"
#include "tools/battlesim/BattleStateGen.h"

namespace {

// Fixture that loads the sample tables from the source tree's assets. Its teardown clears the
// guide count reader and the process random source, because tests here install lambdas for both
// and those must not carry into the next test.
class SampleBattles : public TableTest {
public:
    // The search root is set before loadTables runs, so the "table" folder is looked up under the
    // sample assets; ASSERT_TRUE ends the test at once if loading fails.
    void SetUp() override {
        TableTest::SetUp();
        tableEnv().searchRoot = sourceDir() + "/assets";
        ASSERT_TRUE(TableData::instance()->loadTables("table"));
    }
    // Both hooks are reset before the base teardown, whether or not the test installed them.
    void TearDown() override {
        setGuideCountReader(nullptr);
        setSysRandSource(nullptr);
        TableTest::TearDown();
    }

    // What one battle produced: the joined event log and the result text. Equality needs both to
    // match, so ASSERT_EQ can compare whole outcomes.
    struct Outcome {
        std::string log;
        std::string result;
        bool operator==(const Outcome& o) const { return log == o.log && result == o.result; }
    };
    // Initialises the engine with the event log as listener or with none, drives the battle to its
    // end, then appends the final life of all twelve positions to the result. A difference in any
    // hero's life then shows even where the log text matches. When withListener is false, nothing
    // is passed to the engine, so the log part stays empty and only the result is worth comparing.
    static Outcome play(BattleLogic& logic, const BattleState& state, bool withListener) {
        BattleEventLog log;
        EXPECT_TRUE(logic.init(state, withListener ? &log : nullptr));
        driveBattle(logic, withListener ? &log : nullptr);
        Outcome outcome{BattleTest::joined(log.lines), describeResult(logic)};
        // Positions 0 to 11 cover both sides, six each; getHero must return a hero for every one
        // of them, empty positions included.
        for (int pos = 0; pos < 12; ++pos) outcome.result += " " + std::to_string(logic.getHero(pos)->getCurLife());
        return outcome;
    }
};

TEST_F(SampleBattles, SameStateSameBattleOverGeneratedStates) {
    // A fixed seed gives the same 1000 states on every run, so a failing state number can be
    // replayed.
    std::mt19937 random(20141212);
    // Yields a value in 0..n-1; n must not be zero.
    auto pick = [&](uint32_t n) { return static_cast<uint32_t>(random() % n); };
    // Constructed once, outside the loop, so each state runs on an engine that has already played
    // every earlier state; anything left over from one battle would change the next outcome.
    BattleLogic reused;
    int wins = 0, roundLimits = 0, reservesEntered = 0, runesCast = 0;
    for (int n = 0; n < 1000; ++n) {
        const BattleState state = generateBattleState(pick, {n % 2 == 0, false});
        // Guide count 0 for every third state (n = 0, 3, 6, …) and 3 for the rest, installed
        // before any engine plays this state.
        const int guide = n % 3 == 0 ? 0 : 3;
        setGuideCountReader([guide] { return guide; });
        // Two engines built for this state alone; the first one's outcome is the reference for the
        // three other runs.
        BattleLogic fresh, second;
        const Outcome first = play(fresh, state, true);
        ASSERT_EQ(play(second, state, true), first) << "state " << n;
        ASSERT_EQ(play(reused, state, true), first) << "state " << n << " on a reused engine";
        // The stone counts are taken now, because the silent run that follows overwrites them on
        // the same engine.
        const std::vector<int> heardStones[2] = {reused.getLeftStones(), reused.getRightStones()};
        // Without a listener the log is empty, so only the result, with its twelve lives, is
        // compared.
        const Outcome silent = play(reused, state, false);
        ASSERT_EQ(silent.result, first.result) << "state " << n << " without a listener";
        // Stones are counted the same whether or not anyone hears of them.
        ASSERT_EQ(reused.getLeftStones(), heardStones[0]) << "state " << n << " without a listener";
        ASSERT_EQ(reused.getRightStones(), heardStones[1]) << "state " << n << " without a listener";
        // Tallies from the reference run. getRound of 31 means the battle ran through round 30 and
        // the round limit decided it.
        wins += fresh.getResult().win;
        roundLimits += fresh.getRound() == 31;
        reservesEntered += first.log.find("reserve-enters") != std::string::npos;
        // The leading newline matches only a "rune " line that follows another line.
        runesCast += first.log.find("\nrune ") != std::string::npos;
    }
    // The generated states reach every road this property is about.
    EXPECT_GT(wins, 100);
    // Wins must fall strictly between 100 and 900 of the 1000 states, so both outcomes are common.
    EXPECT_LT(wins, 900);
    EXPECT_GT(roundLimits, 10);
    EXPECT_GT(reservesEntered, 100);
    EXPECT_GT(runesCast, 10);
}

// Generated battles against a digest of their logs, results and counters recorded from the
// engine: a change to any rule, draw or order of draws shows here. Regenerating the sample
// tables or changing the state generator changes it as well; re-record it then from an
// engine known to be right.
TEST_F(SampleBattles, GeneratedBattlesMatchTheRecordedDigest) {
    // A seed of its own, so these 2000 states differ from the first test's.
    std::mt19937 random(4242);
    auto pick = [&](uint32_t n) { return static_cast<uint32_t>(random() % n); };
    // 64-bit FNV-1a offset basis; mix XORs in each byte, then multiplies by the FNV prime.
    uint64_t digest = 14695981039346656037ull;
    // A newline is appended to each text, so the boundaries between texts count too: "ab" then "c"
    // digests differently from "a" then "bc".
    auto mix = [&digest](const std::string& text) {
        for (const unsigned char c : text + "\n") {
            digest ^= c;
            digest *= 1099511628211ull;
        }
    };
    // A single engine plays all 2000 states, so the digest also depends on reuse leaving nothing
    // behind.
    BattleLogic logic;
    for (int n = 0; n < 2000; ++n) {
        const BattleState state = generateBattleState(pick, {n % 2 == 0, false});
        const int guide = n % 3 == 0 ? 0 : 3;
        setGuideCountReader([guide] { return guide; });
        const Outcome outcome = play(logic, state, true);
        mix(outcome.log);
        mix(outcome.result);
        // Each side's stone counts after the battle go in one number per text, left side first.
        for (const std::vector<int>& stones : {logic.getLeftStones(), logic.getRightStones()})
            for (int count : stones) mix(std::to_string(count));
    }
    // The recorded value; any change to a log line, a life, a stone count or the order of states
    // changes it.
    EXPECT_EQ(digest, 0x20712b5b786c1f60ull);
}

// The display's model rows: a monster's through the monster table, and an empty position
// shows the hero that stood there in the engine's previous battle, even if nobody asked then.
TEST_F(SampleBattles, ModelRowsOfMonstersAndEmptyPositions) {
    const auto& hero = *HeroTable::instance()->m_mapElements.begin();
    const auto& monster = *MonsterTable::instance()->m_mapElements.begin();
    // An unknown model id gives an empty name.
    auto modelName = [](int model) {
        const auto& models = ModelTable::instance()->m_mapElements;
        const auto it = models.find(model);
        return it != models.end() ? it->second.MODEL : std::string();
    };
    // The check needs distinct names; if the hero's and the monster's names were equal, the later
    // expectations would prove nothing.
    ASSERT_NE(modelName(hero.second.MODEL), modelName(monster.second.MODEL)) << "sample set";
    // One skill, 1001; -1 fills the other four slots.
    const int skills[5] = {1001, -1, -1, -1, -1};
    // Ten records per side; the right side's record 0 lands at position 6.
    std::vector<PBPlayerServantCoreWraper> left(10), right(10);
    left[0] = makeServantRecord(hero.first, 1, 500, 100, skills);
    right[0] = makeServantRecord(monster.first, 2, 500, 100, skills);
    BattleLogic logic;
    ASSERT_TRUE(logic.init(makeState({-1, -1, -1, -1}, left, {-1, -1, -1, -1}, right, 1), nullptr));
    EXPECT_EQ(logic.getHero(6)->getModelName(), modelName(monster.second.MODEL));
    driveBattle(logic);
    // A default record empties position 0 for the second battle, and the monster moves to position
    // 1.
    left[0] = PBPlayerServantCoreWraper();
    left[1] = makeServantRecord(monster.first, 3, 500, 100, skills);
    ASSERT_TRUE(logic.init(makeState({-1, -1, -1, -1}, left, {-1, -1, -1, -1}, right, 2), nullptr));
    // Position 0 is empty now yet reports the first battle's hero, whose model was never read
    // during that battle.
    EXPECT_EQ(logic.getHero(0)->getModelName(), modelName(hero.second.MODEL));
    EXPECT_EQ(logic.getHero(1)->getModelName(), modelName(monster.second.MODEL));
}

TEST_F(SampleBattles, ReportReplaysAreIdentical) {
    PBBattleReport report;
    // The seed must come from the report, not from a random source.
    report.set_seed(777);
    std::mt19937 random(7);
    auto pick = [&](uint32_t n) { return static_cast<uint32_t>(random() % n); };
    const BattleState source = generateBattleState(pick, {true, false});
    for (int i = 0; i < 10; ++i) {
        // Report entries 0..5 are fighters, 6..9 backups. For i = 8: attacker backups[2], defender
        // backups[6]; defenders use fighters 6..11 and backups 4..7.
        const PBPlayerServantCoreWraper& atk = i < 6 ? source.fighters[i] : source.backups[i - 6];
        const PBPlayerServantCoreWraper& def = i < 6 ? source.fighters[i + 6] : source.backups[i - 2];
        // Each pair writes the attacker and the defender entry for the same i, so both lists keep
        // the source's order.
        for (auto [servant, out] : {std::pair{&atk, report.add_atkservant()}, std::pair{&def, report.add_defservant()}}) {
            out->set_idtype(servant->getIdType());
            out->set_stone(servant->getStone());
            out->set_life(servant->getLife());
            out->set_atk(servant->getAtk());
            // Exactly five skill ids per servant.
            for (int s = 0; s < 5; ++s) out->add_skillid(servant->getSkillId(s));
        }
    }
    // Runes 0..3 go to the attacker, 4..7 to the defender.
    for (int i = 0; i < 4; ++i) {
        report.add_atkrune(source.runes[i].ID);
        report.add_defrune(source.runes[i + 4].ID);
    }
    PBBattleReportWraper wrapper;
    wrapper.init(report);
    // Two states built from the same wrapper must play identically.
    const BattleState a = makeReportState(wrapper);
    const BattleState b = makeReportState(wrapper);
    EXPECT_EQ(a.seed, 777);
    // fighters[7] comes from defender entry 1, backups[5] from defender entry 7 (i = 7, backups[i
    // - 2]), and runes[6] from defender rune 2.
    EXPECT_EQ(a.fighters[7].getLife(), source.fighters[7].getLife());
    EXPECT_EQ(a.backups[5].getIdType(), source.backups[5].getIdType());
    EXPECT_EQ(a.runes[6].ID, source.runes[6].ID);
    BattleLogic one, two;
    EXPECT_EQ(play(one, a, true), play(two, b, true));
    // A report state has no checkpoint.
    EXPECT_EQ(a.chapter, -1);
}

// The player's team against wave 1 of checkpoint 1-1: monsters -1, 100008, 100001 … and an
// id 0 in the tenth cell, runes 103, -1, 201, -1; the seed comes from the process source.
TEST_F(SampleBattles, CampaignStateFromTheCheckpoint) {
    // Every draw from the process source returns 12345, which must become the seed.
    setSysRandSource([] { return 12345; });
    std::vector<PBPlayerServantCoreWraper> team(10);
    const int skills[5] = {1001, -1, -1, -1, -1};
    team[0] = makeServantRecord(900001, 1, 500, 100, skills);
    // Runes for the left side, the team, then chapter 1, section 1, star 1.
    const BattleState state = makePVEState({101, -1, -1, -1}, team, 1, 1, 1);
    EXPECT_EQ(state.seed, 12345);
    EXPECT_EQ(state.fighters[0].getIdType(), 900001);
    EXPECT_EQ(state.fighters[6].getIdType(), -1);
    EXPECT_EQ(state.fighters[7].getIdType(), 100008);
    EXPECT_EQ(state.fighters[7].getLife(), 750) << "monster values from the table";
    // Fighters 6..11 take the wave's cells 0..5 and backups 4..7 take cells 6..9, so the tenth
    // cell, id 0, lands at backups[7] and is empty.
    EXPECT_EQ(state.backups[7].getIdType(), -1) << "id 0 gives an empty slot";
    EXPECT_EQ(state.runes[0].ID, 101);
    // Runes 4..7 are the checkpoint's and fill the right side.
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
    // For attack2 the expectation adds the fourth argument, 0.1; for "attack" with DISTANCE 1
    // below, it adds the third, 0.2.
    EXPECT_FLOAT_EQ(hero->getAttackHitTime(attack2, 0.5f, 0.2f, 0.1f), 0.5f + (0.201f + 0.1f));
    attack2.skill.ACT = "attack";
    attack2.skill.DISTANCE = 1;
    EXPECT_FLOAT_EQ(hero->getAttackHitTime(attack2, 0.5f, 0.2f, 0.1f), 0.5f + (0.101f + 0.2f));
    driveBattle(logic);
    const BattleResult result = logic.getResult();
    // The checkpoint is carried through to the result.
    EXPECT_EQ(result.chapter, 1);
    EXPECT_EQ(result.section, 1);
    EXPECT_EQ(result.star, 1);
    EXPECT_EQ(logic.getLeftRunes()[0].ID, 101);
    EXPECT_EQ(logic.getRightRunes()[2].ID, 201);
}

// Every field of a servant record, the runes, seed, checkpoint and scripted casts, spelled out.
std::string describe(const BattleSetup& setup) {
    const BattleState& state = setup.state;
    // Seed and checkpoint first, then all eight rune ids in slot order.
    std::string text = "seed " + std::to_string(state.seed) + " checkpoint " + std::to_string(state.chapter) + "/" +
                       std::to_string(state.section) + "/" + std::to_string(state.star) + "\nrunes";
    for (const RuneElement& rune : state.runes) text += " " + std::to_string(rune.ID);
    // One line per servant with every field. The skill list follows sizeSkillId, so a record
    // holding six ids reads differently from one holding five.
    auto servants = [&text](const char* kind, const std::vector<PBPlayerServantCoreWraper>& list) {
        for (const PBPlayerServantCoreWraper& s : list) {
            text += std::string("\n") + kind + " " + std::to_string(s.getIdType()) + " " + std::to_string(s.getStone()) +
                    " " + std::to_string(s.getLife()) + " " + std::to_string(s.getAtk()) + " " +
                    std::to_string(s.getLevel()) + " " + std::to_string(s.getGetTime()) + " " +
                    std::to_string(s.getCurLevelExp()) + " " + std::to_string(s.getIsCaptain()) + " " +
                    std::to_string(s.getCaptainSkill()) + " [";
            for (int i = 0; i < s.sizeSkillId(); ++i) text += " " + std::to_string(s.getSkillId(i));
            text += " ]";
        }
    };
    servants("fighter", state.fighters);
    servants("backup", state.backups);
    // The scripted flag, then each cast as round/gesture/slot, in list order.
    text += setup.scriptedLeft ? "\nscripted" : "\nai";
    for (const ScriptedCast& cast : setup.leftCasts)
        text += " " + std::to_string(cast.round) + "/" + std::to_string(cast.gesture) + "/" + std::to_string(cast.slot);
    return text;
}

TEST_F(SampleBattles, BattleStateFileHoldsEveryField) {
    // Covers a whole-line comment, a trailing comment after a record, six skill ids in one record
    // and five in the others, and the optional keywords in any order.
    const std::string good =
        "# two heroes\nseed -42\ncheckpoint 2 5 3\nrune 0 101\nrune 7 202\n"
        "fighter 0 900001 1 520 105 1001 1002 -1 -1 -1 captain 1018\n"
        "fighter 1 900002 2 300 90 1006 0 0 -1 -1 77 captainskill 1019 level 12 gettime 1400000000 exp 35\n"
        "fighter 6 100001 2 400 80 1031 -1 -1 -1 -1   # a monster\n"
        "backup 7 100002 3 450 90 1032 -1 -1 -1 -1 iscaptain 1\n"
        "cast 0 4 0\ncast 2 11 3\n";
    const std::string path = tempDir + "/two.battle";
    { std::ofstream(path) << good; }
    BattleSetup setup;
    std::string error;
    ASSERT_TRUE(loadBattleStateFile(path, setup, error)) << error;
    const BattleState& state = setup.state;
    EXPECT_EQ(state.seed, -42);
    EXPECT_EQ(state.chapter, 2);
    EXPECT_EQ(state.section, 5);
    EXPECT_EQ(state.star, 3);
    EXPECT_EQ(state.runes[0].SIGN, 1);
    EXPECT_EQ(state.runes[1].ID, -1);
    EXPECT_EQ(state.runes[7].ID, 202);
    EXPECT_EQ(state.fighters[0].getIsCaptain(), 1);
    EXPECT_EQ(state.fighters[0].getCaptainSkill(), 1018);
    // Fighter 0 lists five skill ids; fighter 1 lists six, the sixth being 77.
    EXPECT_EQ(state.fighters[0].getSkillId(5), -1) << "the sixth slot left out";
    // The captain keyword sets both the flag and the skill (fighter 0); captainskill sets only the
    // skill.
    EXPECT_EQ(state.fighters[1].getIsCaptain(), 0) << "a captain skill without the flag";
    EXPECT_EQ(state.fighters[1].getCaptainSkill(), 1019);
    EXPECT_EQ(state.fighters[1].getSkillId(1), 0);
    EXPECT_EQ(state.fighters[1].getSkillId(5), 77);
    EXPECT_EQ(state.fighters[1].getLevel(), 12);
    EXPECT_EQ(state.fighters[1].getGetTime(), 1400000000);
    EXPECT_EQ(state.fighters[1].getCurLevelExp(), 35);
    // Optional fields not given keep their defaults: level 1, captain skill -1, and id -1 for
    // positions not listed.
    EXPECT_EQ(state.fighters[0].getLevel(), 1) << "level defaults to 1";
    EXPECT_EQ(state.fighters[6].getSkillId(0), 1031);
    EXPECT_EQ(state.fighters[5].getIdType(), -1);
    EXPECT_EQ(state.backups[7].getLife(), 450);
    EXPECT_EQ(state.backups[7].getIsCaptain(), 1);
    EXPECT_EQ(state.backups[7].getCaptainSkill(), -1);
    EXPECT_TRUE(setup.scriptedLeft);
    ASSERT_EQ(setup.leftCasts.size(), 2u);
    EXPECT_EQ(setup.leftCasts[1].round, 2);
    EXPECT_EQ(setup.leftCasts[1].gesture, 11);
    EXPECT_EQ(setup.leftCasts[1].slot, 3);
    BattleLogic logic;
    ASSERT_TRUE(logic.init(state, nullptr));
    // The checkpoint read from the file reaches the engine's result.
    EXPECT_EQ(logic.getResult().section, 5);

    // Written out and read back: the same setup, for this one and for generated states with
    // every other field set too.
    std::mt19937 random(7);
    auto pick = [&](uint32_t n) { return static_cast<uint32_t>(random() % n); };
    // The loaded setup, plus an empty scripted setup whose state alone is generated.
    std::vector<BattleSetup> setups{setup, BattleSetup()};
    setups[1].scriptedLeft = true;
    setups[1].state = generateBattleState(pick, {false, false});
    for (int n = 0; n < 20; ++n) {
        BattleSetup generated;
        generated.state = generateBattleState(pick, {n % 2 == 0, true});
        // The int cast lets the seed take negative values, checking that the text keeps the sign.
        generated.state.seed = static_cast<int>(random());
        generated.state.chapter = static_cast<int>(pick(200));
        generated.state.section = static_cast<int>(pick(16));
        generated.state.star = static_cast<int>(pick(4));
        for (PBPlayerServantCoreWraper& servant : generated.state.fighters) {
            PBPlayerServantCore core;
            core.set_idtype(servant.getIdType());
            core.set_stone(servant.getStone());
            core.set_life(servant.getLife());
            core.set_atk(servant.getAtk());
            // Six skill ids, each in -1..1998.
            for (int i = 0; i < 6; ++i) core.add_skillid(static_cast<int>(pick(2000)) - 1);
            core.set_level(static_cast<int>(pick(100)));
            core.set_gettime(static_cast<int>(random()));
            core.set_curlevelexp(static_cast<int>(pick(5000)));
            core.set_iscaptain(static_cast<int>(pick(2)));
            core.set_captainskill(static_cast<int>(pick(2000)) - 1);
            servant.init(core);
        }
        generated.scriptedLeft = n % 3 != 0;
        if (generated.scriptedLeft)
            for (int round = 0; round <= 30; round += 1 + static_cast<int>(pick(5)))
                generated.leftCasts.push_back({round, static_cast<int>(pick(12)), static_cast<int>(pick(4))});
        setups.push_back(generated);
    }
    for (size_t n = 0; n < setups.size(); ++n) {
        BattleSetup back;
        // Formatting then parsing must give back every field, as compared through describe.
        ASSERT_TRUE(parseBattleStateText(formatBattleStateText(setups[n]), back, error)) << n << ": " << error;
        EXPECT_EQ(describe(back), describe(setups[n])) << "setup " << n;
    }

    // Every sample state loads and runs.
    for (const auto& entry : std::filesystem::directory_iterator(sourceDir() + "/assets/battle")) {
        // Only .battle files are loaded.
        if (entry.path().extension() != ".battle")
            continue;   // the battle display's pictures live beside the states
        // setup and logic are reused for each file.
        ASSERT_TRUE(loadBattleStateFile(entry.path().string(), setup, error)) << error;
        EXPECT_TRUE(logic.init(setup.state, nullptr)) << entry.path();
    }

    // Each bad text with the start of the error expected. 99999999999 does not fit an int and is
    // refused as a seed.
    const struct {
        const char* text;
        const char* error;
    } bad[] = {
        {"seed x\n", "line 1: expected a seed"},
        {"seed 99999999999\n", "line 1: expected a seed"},
        {"seed 1\nrune 8 101\n", "line 2: expected SLOT 0..7"},
        {"rune 1 424242\n", "line 1: no rune 424242 in the rune table"},
        {"checkpoint 1 2\n", "line 1: expected CHAPTER SECTION STAR"},
        {"fighter 12 1 1 1 1 1 1 1 1 1\n", "line 1: expected POS 0..11"},
        {"fighter 0 1 1 1 1 1 1 1\n", "line 1: expected five skill ids"},
        {"fighter 0 1 1 1 1 1 1 1 1 1 leader 3\n", "line 1: unexpected 'leader'"},
        {"fighter 0 1 1 1 1 1 1 1 1 1 level\n", "line 1: expected a number after 'level'"},
        {"fighter 0 1 1 1 1 1 1 1 1 1 exp 1 exp 2\n", "line 1: 'exp' given twice"},
        {"fighter 0 1 1 1 1 1 1 1 1 1 captain 5 iscaptain 0\n", "line 1: 'captain' sets the flag"},
        {"backup 2 1 1 1 1 1 1 1 1 1 9 8\n", "line 1: unexpected '8'"},
        {"cast 31 0 0\n", "line 1: expected ROUND 0..30"},
        {"cast 0 12 0\n", "line 1: expected ROUND 0..30"},
        {"cast 0 0 4\n", "line 1: expected ROUND 0..30"},
        {"cast 0 1 0\ncast 0 1 2\n", "line 2: a cast for round 0 gesture 1 is already given"},
        {"cast none 1\n", "line 1: unexpected '1'"},
        {"\n\nhero 1\n", "line 3: unknown record 'hero'"},
    };
    for (const auto& row : bad) {
        EXPECT_FALSE(parseBattleStateText(row.text, setup, error)) << row.text;
        // rfind with position 0 tests that the error starts with the expected text.
        EXPECT_EQ(error.rfind(row.error, 0), 0u) << error;
    }
    // A file that does not exist fails to load and names the read failure.
    EXPECT_FALSE(loadBattleStateFile(tempDir + "/missing.battle", setup, error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}

}  // namespace
