// Whole battles worked out by hand over the fixture tables: the event log and the result
// of each, plus the engine's edge rows (reserves, round limit, runes, captains, refusals).
#include "tests/cscommon/battle/BattleTestSupport.h"

namespace {

// Also records which servant took a position when a reserve entered.
class ReserveLog : public BattleEventLog {
public:
    explicit ReserveLog(BattleLogic& logic) : m_logic(logic) {}
    void onBakHeroEnter(int position) override {
        BattleEventLog::onBakHeroEnter(position);
        enteredIds.push_back(m_logic.getHero(position)->getIdType());
    }
    std::vector<int> enteredIds;

private:
    BattleLogic& m_logic;
};

class ReferenceBattle : public BattleTest {
public:
    std::string run(const BattleState& state) {
        EXPECT_TRUE(logic.init(state, &log));
        driveBattle(logic, &log);
        return joined(log.lines);
    }
    BattleLogic logic;
    BattleEventLog log;
};

// 1 v 1 where every draw is irrelevant (one active skill with ODDS 1000, no passives):
// left 300 life / 100 attack against right 250 / 50. Round 0 gives each side stone 1 on its
// first damage; the right hero falls in round 2 and the left side wins at that round's end.
TEST_F(ReferenceBattle, PlainOneOnOne) {
    BattleState state = emptyState(5);
    state.fighters[0] = servant(1, 1, 300, 100, kAttack);
    state.fighters[6] = servant(2, 2, 250, 50, kAttack);
    EXPECT_EQ(run(state),
              "skill 0 [6] #1\nstone 0 0 1 1 #1\ndamage 0 6 100 #1\n"
              "skill 6 [0] #1\nstone 6 6 1 1 #1\ndamage 6 0 50 #1\nround-end 0\n"
              "skill 0 [6] #1\ndamage 0 6 100 #1\nskill 6 [0] #1\ndamage 6 0 50 #1\nround-end 1\n"
              "skill 0 [6] #1\ndamage 0 6 100 #1\ndie 0 6 #1\nround-end 2\n");
    EXPECT_EQ(describeResult(logic), "win round 2 life 200:0");
    EXPECT_EQ(logic.getLeftStones(), (std::vector<int>{0, 1, 0, 0, 0}));
    EXPECT_EQ(logic.getResult().chapter, -1);
}

// Seed 1 draws 41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464, 5705,
// 28145, 23281, 16827, 9961. Round 0: 41 % 2 picks the stun, 18467 passes ODDS, 6334 % 1000
// = 334 < 500 stuns the right hero for 2 turns (its turns in rounds 0 and 1 are skipped).
// Round 1: 26500 % 2 picks the attack; the reduce check picks the 42 % reduction (15724 % 2,
// 11478) and 100 becomes 58 in single precision; the reflect check picks it again (29358,
// 26962): nothing back. Round 2: the reduce check picks the reflection (28145 % 2 = 1): 100
// stays; the reflect check picks it too (16827, 9961): 59 % of 100 sends 58 back.
TEST_F(ReferenceBattle, DependsOnRandomDraws) {
    BattleState state = emptyState(1);
    state.fighters[0] = servant(1, 1, 1000, 100, kAttack, {kStun});
    state.fighters[6] = servant(2, 2, 90, 100, kAttack, {kReduceBase + 42, kReflectBase + 59});
    EXPECT_EQ(run(state),
              "skill 0 [6] #2\nstate 0 6 #2\nround-end 0\n"
              "skill 0 [6] #1\ndamage 0 6 58 #1\nstate-end 6\nround-end 1\n"
              "skill 0 [6] #1\ndamage 0 6 100 #1\ndie 0 6 #1\ndamage 0 0 58 #1\nround-end 2\n");
    EXPECT_EQ(describeResult(logic), "win round 2 life 942:0");
}

// Heroes that only heal themselves: nobody falls, and after round 30 the total life decides,
// counting the full life of reserves never called in; the left side wins ties.
TEST_F(ReferenceBattle, RoundLimitDecidesOnTotalLife) {
    struct Row {
        const char* name;
        int leftReserveLife;
        int rightReserveLife;
        bool win;
    };
    const Row rows[] = {{"right reserve tips it", 0, 50, false}, {"equal totals: left", 50, 50, true},
                        {"left ahead", 60, 50, true}};
    for (const Row& row : rows) {
        BattleState state = emptyState(9);
        state.fighters[0] = servant(1, 1, 100, 10, kSelfHeal);
        state.fighters[6] = servant(2, 1, 100, 10, kSelfHeal);
        if (row.leftReserveLife) state.backups[3] = servant(3, 1, row.leftReserveLife, 10, kSelfHeal);
        if (row.rightReserveLife) state.backups[5] = servant(4, 1, row.rightReserveLife, 10, kSelfHeal);
        log.lines.clear();
        const std::string text = run(state);
        EXPECT_EQ(logic.getResult().win, row.win) << row.name;
        EXPECT_EQ(logic.getRound(), 31) << row.name;
        EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "heal 0 0 10 #5"), 31) << row.name;
        EXPECT_EQ(text.rfind("round-end 30\n"), text.size() - 13) << row.name;
        EXPECT_EQ(logic.getLeftTotalLife(), 100 + row.leftReserveLife) << row.name;
    }
}

// Right reserves at entries 0 and 2 (backups 4 and 6): the first fallen hero is replaced
// by entry 2, the next by entry 0, each announced after the action that felled the hero.
TEST_F(ReferenceBattle, ReservesEnterFromTheEnd) {
    BattleState state = emptyState(3);
    state.fighters[0] = servant(1, 1, 500, 1000, kAttack);
    state.fighters[6] = servant(2, 2, 10, 0, kAttack);
    state.backups[4] = servant(50, 2, 10, 0, kAttack);
    state.backups[6] = servant(52, 2, 10, 0, kAttack);
    ReserveLog reserves(logic);
    ASSERT_TRUE(logic.init(state, &reserves));
    EXPECT_EQ(logic.getRightTotalLife(), 30);
    driveBattle(logic, &reserves);
    EXPECT_EQ(joined(reserves.lines),
              "skill 0 [6] #1\nstone 0 0 1 1 #1\ndamage 0 6 1000 #1\ndie 0 6 #1\nreserve-enters 6\n"
              "skill 6 [0] #1\nstone 6 6 1 1 #1\ndamage 6 0 0 #1\nround-end 0\n"
              "skill 0 [6] #1\ndamage 0 6 1000 #1\ndie 0 6 #1\nreserve-enters 6\n"
              "skill 6 [0] #1\ndamage 6 0 0 #1\nround-end 1\n"
              "skill 0 [6] #1\ndamage 0 6 1000 #1\ndie 0 6 #1\nround-end 2\n");
    EXPECT_EQ(reserves.enteredIds, (std::vector<int>{52, 50}));
    EXPECT_TRUE(logic.getResult().win);
    EXPECT_TRUE(logic.getRightBakHeros().empty());
}

// A fighter without life is replaced after the first action of the battle, and a reserve
// that enters without life is replaced after the next action.
TEST_F(ReferenceBattle, ReservesReplaceHeroesWithoutLife) {
    BattleState state = emptyState(3);
    state.fighters[0] = servant(1, 1, 100, 10, kSelfHeal);
    state.fighters[6] = servant(2, 1, 0, 10, kSelfHeal);
    state.fighters[7] = servant(3, 1, 100, 10, kSelfHeal);
    state.backups[4] = servant(60, 1, 50, 10, kSelfHeal);
    state.backups[5] = servant(61, 1, 0, 10, kSelfHeal);
    ReserveLog reserves(logic);
    ASSERT_TRUE(logic.init(state, &reserves));
    EXPECT_TRUE(logic.step());
    EXPECT_TRUE(logic.step());
    EXPECT_EQ(joined(reserves.lines),
              "skill 0 [0] #5\nheal 0 0 10 #5\nreserve-enters 6\nskill 7 [7] #5\nheal 7 7 10 #5\nreserve-enters 6\n");
    EXPECT_EQ(reserves.enteredIds, (std::vector<int>{61, 60}));
}

// Guide count 0, seed 13 (draws 81, 16376, 24096): the left hero's attack rolls 96 < 100
// and both sides gain a stone of its type 4. In the next gesture phase the left rune
// (type 2, cost 1) is affordable through counter 4, which pays the whole cost; the rune's
// fixed damage comes from the first living hero, then the cast is announced.
TEST_F(ReferenceBattle, RuneCastPaysFromCounterFour) {
    setGuideCountReader([] { return 0; });
    BattleState state = emptyState(13);
    state.runes[0] = RuneTable::instance()->getRuneElement(kRuneId);
    state.fighters[1] = servant(1, 4, 1000, 100, kAttack);
    state.fighters[6] = servant(2, 1, 1000, 100, kAttack);
    ASSERT_TRUE(logic.init(state, &log));
    EXPECT_TRUE(logic.step());  // phases 0 (nothing affordable) and 1 (position 0 empty), 3: attack
    EXPECT_EQ(logic.getLeftStones(), (std::vector<int>{0, 0, 0, 0, 1}));
    EXPECT_EQ(logic.getRightStones(), (std::vector<int>{0, 0, 0, 0, 1}));
    EXPECT_TRUE(logic.step());  // phase 4: the rune
    EXPECT_EQ(joined(log.lines),
              "skill 1 [6] #1\nstone 1 1 1 4 #1\nstone 1 6 1 4 #1\ndamage 1 6 100 #1\n"
              "skill -1 [6] #6\ndamage 1 6 7 #6\nrune 3\n");
    EXPECT_EQ(logic.getLeftStones(), (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_EQ(logic.getRightStones(), (std::vector<int>{0, 0, 0, 0, 1})) << "the right side has no rune";
}

// The same battle with the left side's casts scripted in its file: the cast in gesture 0 is
// not affordable yet and is skipped; the one in gesture 3 (phase 6) is cast, where the AI
// would have cast in gesture 2.
TEST_F(ReferenceBattle, ScriptedCastsComeInTheirGesturePhases) {
    setGuideCountReader([] { return 0; });
    BattleSetup setup;
    std::string error;
    ASSERT_TRUE(parseBattleStateText("seed 13\nrune 0 501\nfighter 1 1 4 1000 100 1 -1 -1 -1 -1\n"
                                     "fighter 6 2 1 1000 100 1 -1 -1 -1 -1\ncast 0 0 0\ncast 0 3 0\n",
                                     setup, error))
        << error;
    ScriptedGestureGenerator script(setup.leftCasts, &log.lines);
    ASSERT_TRUE(logic.init(setup.state, &log));
    logic.setLeftGestureGenerator(&script);
    EXPECT_TRUE(logic.step());  // gesture 0 skipped, phase 3: the attack
    EXPECT_TRUE(logic.step());  // gesture 2 casts nothing, position 2 is empty, gesture 3: the rune
    EXPECT_EQ(joined(log.lines),
              "cast-skipped 0 0 0\nskill 1 [6] #1\nstone 1 1 1 4 #1\nstone 1 6 1 4 #1\ndamage 1 6 100 #1\n"
              "skill -1 [6] #6\ndamage 1 6 7 #6\nrune 3\n");
}

// Follow-ups after the first skill, at most four, without onSkill: 12 selects nobody and is
// skipped, 9 selects all enemies and replaces the list, 8 has the first skill's GOAL and
// reuses that list, and the fourth (12 again) is skipped.
TEST_F(ReferenceBattle, FollowUpChain) {
    BattleState state = emptyState(4);
    state.fighters[0] = servant(1, 1, 1000, 10, kChainStart);
    state.fighters[6] = servant(2, 1, 1000, 10, kSelfHeal);
    state.fighters[7] = servant(3, 1, 1000, 10, kSelfHeal);
    ASSERT_TRUE(logic.init(state, &log));
    EXPECT_TRUE(logic.step());
    EXPECT_EQ(joined(log.lines),
              "skill 0 [6] #8\ndamage 0 6 7 #8\ndamage 0 6 3 #9\ndamage 0 7 3 #9\ndamage 0 6 7 #8\ndamage 0 7 7 #8\n");
}

// A follow-up that selects again and finds nobody empties the list: the next follow-up has
// the first skill's GOAL, does not select again, and so acts on nobody.
TEST_F(ReferenceBattle, FollowUpAfterAnEmptyReselectionActsOnNobody) {
    BattleState state = emptyState(4);
    state.fighters[0] = servant(1, 1, 1000, 10, kEmptyingStart);
    state.fighters[6] = servant(2, 1, 1000, 10, kSelfHeal);
    ASSERT_TRUE(logic.init(state, &log));
    EXPECT_TRUE(logic.step());
    EXPECT_EQ(joined(log.lines), "skill 0 [6] #20\ndamage 0 6 7 #20\n");
    EXPECT_EQ(logic.getHero(6)->getCurLife(), 993);
}

TEST_F(ReferenceBattle, EdgeRows) {
    // Both sides wiped in one round: the right hero's reflection kills the left attacker.
    {
        BattleState state = emptyState(1);
        state.fighters[0] = servant(1, 1, 10, 100, kAttack);
        state.fighters[6] = servant(2, 1, 50, 100, kAttack, {kReflectBase + 50});
        log.lines.clear();
        run(state);
        EXPECT_EQ(logic.getHero(0)->getCurLife(), 0);
        EXPECT_EQ(logic.getHero(6)->getCurLife(), 0);
        EXPECT_TRUE(logic.getResult().win) << "both wiped: the left side wins";
        EXPECT_EQ(logic.getRound(), 0);
    }
    // A captain's life bonus lasts only for its battle; empty positions keep life 0.
    {
        BattleState state = emptyState(2);
        state.fighters[0] = servant(1, 1, 500, 0, kSelfHeal, {}, kCaptainLife);
        state.fighters[6] = servant(2, 1, 500, 0, kSelfHeal);
        ASSERT_TRUE(logic.init(state, nullptr));
        EXPECT_EQ(logic.getHero(0)->getMaxLife(), 600);
        EXPECT_EQ(logic.getHero(1)->getCurLife(), 0);
        state.fighters[0] = servant(1, 1, 500, 0, kSelfHeal);
        ASSERT_TRUE(logic.init(state, nullptr));
        EXPECT_EQ(logic.getHero(0)->getMaxLife(), 500);
    }
    // The state flags of out-of-range and fallen positions are all false.
    EXPECT_EQ(logic.getHeroStates(12), std::vector<bool>(8, false));
    EXPECT_EQ(logic.getHeroStates(-1), std::vector<bool>(8, false));
    EXPECT_EQ(logic.getHeroStates(3), std::vector<bool>(8, false));
    // States the rules cannot run are refused, named, and leave the engine over.
    const struct {
        const char* name;
        int id;
        int stone;
        const char* reason;
    } refused[] = {{"stone 0", 5, 0, "fighter 7: stone 0"}, {"stone 5", 5, 5, "fighter 7: stone 5"},
                   {"id 0", 0, 1, "fighter 7: id 0"}};
    for (const auto& row : refused) {
        BattleState state = emptyState(1);
        state.fighters[0] = servant(1, 1, 100, 10, kAttack);
        state.fighters[7] = servant(row.id, row.stone, 100, 10, kAttack);
        logLines.clear();
        EXPECT_FALSE(logic.init(state, &log)) << row.name;
        EXPECT_TRUE(logic.isOver()) << row.name;
        EXPECT_FALSE(logic.step()) << row.name;
        ASSERT_EQ(logLines.size(), 1u) << row.name;
        EXPECT_NE(logLines[0].find(row.reason), std::string::npos) << logLines[0];
    }
    BattleState truncated = emptyState(1);
    truncated.fighters.pop_back();
    EXPECT_FALSE(logic.init(truncated, nullptr));
}

}  // namespace
