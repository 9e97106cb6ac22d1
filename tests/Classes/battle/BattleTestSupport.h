#pragma once
// The harness of the battle display tests: the game scene on the shared GL surface with the
// sample tables and assets (the screen tests' harness), the battle module's one logic, battle
// states from the battle-state text, and a battle shown as a host shows it. The rune
// tutorial is off ("fuwenshu" = 0) unless a test turns it on.
#include "tests/Classes/common/ScreenTestSupport.h"

#include "cscommon/battle/BattleLogic.h"
#include "cscommon/battle/BattleState.h"

#include <string>

class BattleFieldLayer;
class GameMainScene;

namespace battletest {

// Two fighters a side is plenty for most cases: left 900001 (model 1: DIRECTION 1, attack
// start 101 ms, 201 ms for attack2) and 900002 (model 2: DIRECTION 0); right two monsters.
extern const char* const kSmallBattle;

class BattleTest : public screentest::ScreenTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The state of a battle-state text; an unparsable text fails the test.
    BattleState stateFromText(const std::string& text);
    // A battle file of assets/battle; the player draws no rune, whatever casts it scripts.
    BattleState sampleState(const std::string& name = "sample_6v6.battle");
    // The battle shown on the game scene as a host shows it; null (reported) when refused.
    BattleFieldLayer* show(const BattleState& state);
    BattleLogic& logic();
    // Taps the HUD's skip button, as the player does.
    void pressSkip(BattleFieldLayer* field);
    // Frames of 1/60 s until the field declares the end (or `limit` seconds pass).
    bool runToEnd(BattleFieldLayer* field, float limit);
    // Undrawn frames: the scheduler alone moves the battle and its display on. Drawing is
    // the slow part of a frame, and nothing about pacing depends on it.
    void tick(float dt = kFrame);
    void tickFor(float seconds);

    GameMainScene* game = nullptr;
};

// A skill row joined with its buff as the logic carries it; the test sets the columns it needs.
SkillInfo skillWith(int distance, const std::string& act = "attack");

} // namespace battletest
