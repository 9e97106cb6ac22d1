// Pacing: nothing steps in the first 3 s (skip included); the end is declared 1 s after the
// deciding round, or in the next frame in skip mode; a rune cast freezes the role display
// for 0.84 s; and the shown battle's course is the simulator's, with skip on and off, for
// the sample battle and 200 generated ones.
#include "tests/Classes/battle/BattleTestSupport.h"
#include "tests/Classes/battle/RecordingField.h"

#include "Classes/battle/BattleRoleLayer.h"
#include "Classes/battle/UIBattleLayer.h"
#include "Classes/core/GameMainScene.h"
#include "engine/armature/VeArmature.h"
#include "engine/core/VeScheduler.h"
#include "engine/ui/TouchGroup.h"
#include "tools/battlesim/BattleStateGen.h"

#include <random>

using namespace battletest;

namespace {

class PacingTest : public BattleTest {
protected:
    RecordingField* showRecorded(const BattleState& state)
    {
        RecordingField* field = RecordingField::create(state);
        EXPECT_NE(field, nullptr);
        if (field)
            game->addChild(field, 1);
        return field;
    }
    void pressSkip(BattleFieldLayer* field)
    {
        auto groups = screentest::childrenOf<ve::ui::TouchGroup>(field->getHud());
        ASSERT_FALSE(groups.empty());
        tap(screentest::centreOf(groups.front()->getWidgetByName("Button_39")));
        ASSERT_TRUE(field->getHud()->isSkip());
    }
    // The simulator's course of the same state: events, then the result, no round marks.
    std::vector<std::string> simulated(const BattleState& state, bool& refused)
    {
        BattleLogic simulator;
        BattleEventLog log;
        IdleGestureGenerator idle;
        refused = !simulator.init(state, &log);
        if (refused)
            return {};
        simulator.setLeftGestureGenerator(&idle);
        driveBattle(simulator, &log);
        std::vector<std::string> lines;
        for (const std::string& line : log.lines)
            if (line.rfind("round-end ", 0) != 0)
                lines.push_back(line);
        lines.push_back("result: " + describeResult(simulator));
        return lines;
    }
};

TEST_F(PacingTest, FirstStepAfterThreeSecondsAndTheEndAsTimed)
{
    for (bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skip" : "shown");
        RecordingField* field = showRecorded(stateFromText(kSmallBattle));
        ASSERT_NE(field, nullptr);
        if (skip)
            pressSkip(field);
        float now = 0, firstEvent = -1, decided = -1, declared = -1;
        while (now < 600 && declared < 0) {
            tick();
            now += kFrame;
            if (firstEvent < 0 && !field->log.lines.empty())
                firstEvent = now;
            if (decided < 0 && logic().isOver())
                decided = now;
            if (field->isBattleOver())
                declared = now;
        }
        ASSERT_GT(declared, 0) << "the battle ended";
        EXPECT_GE(firstEvent, 3.0f - 0.001f);
        EXPECT_LT(firstEvent, 3.0f + 2 * kFrame);
        if (skip)
            EXPECT_NEAR(declared - decided, kFrame, 0.001f) << "declared in the next frame";
        else
            EXPECT_NEAR(declared - decided, 1.0f, 1.5f * kFrame) << "declared a second later";
        const size_t events = field->log.lines.size();
        tickFor(1.0f);
        EXPECT_TRUE(field->isBattleOver());
        EXPECT_EQ(field->log.lines.size(), events) << "nothing happens after the end";
        field->removeFromParentAndCleanup(true);
    }
}

TEST_F(PacingTest, ARuneCastFreezesTheRoleDisplayForItsAnimation)
{
    BattleFieldLayer* field = show(stateFromText(kSmallBattle));
    ASSERT_NE(field, nullptr);
    runFor(2.5f);
    BattleRoleLayer* roles = field->getRoleLayer();
    ASSERT_TRUE(roles->isReady());
    roles->setDisplayTime(5.0f);
    field->onRuneCast(1);
    EXPECT_FLOAT_EQ(field->getRuneArmature()->getScale(), 1.0f);
    runFor(0.8f);
    EXPECT_TRUE(field->areRolesPaused());
    EXPECT_FLOAT_EQ(roles->getDisplayTime(), 5.0f) << "the display time stands still";
    runFor(0.08f);
    EXPECT_FALSE(field->areRolesPaused());
    EXPECT_FLOAT_EQ(field->getRuneArmature()->getScale(), 0.0f);
    EXPECT_LT(roles->getDisplayTime(), 5.0f);
    EXPECT_GT(roles->getDisplayTime(), 5.0f - 3 * kFrame);
}

// The display never changes the battle: the shown course equals the simulator's, event by
// event, with skip on and off: the sample battles, and 200 generated ones in eight groups.
// Generated battles run in long frames: nothing about a battle's course depends on the frame
// length.
class ShownCourseTest : public PacingTest, public ::testing::WithParamInterface<int> {
protected:
    void expectSimulatorsCourse(const std::vector<BattleState>& states, float shownFrame)
    {
        int index = 0;
        for (const BattleState& state : states) {
            for (bool skip : {false, true}) {
                SCOPED_TRACE("state " + std::to_string(index) + (skip ? " skipped" : " shown"));
                bool refused = false;
                const std::vector<std::string> expected = simulated(state, refused);
                RecordingField* field = RecordingField::create(state);
                if (refused) {
                    EXPECT_EQ(field, nullptr);
                    continue;
                }
                ASSERT_NE(field, nullptr);
                game->addChild(field, 1);
                if (skip)
                    pressSkip(field);
                for (int n = 0; n < 400000 && !field->isBattleOver(); ++n)
                    tick(skip ? kFrame : shownFrame);
                ASSERT_TRUE(field->isBattleOver());
                std::vector<std::string> shown = field->log.lines;
                shown.push_back("result: " + describeResult(logic()));
                EXPECT_EQ(shown, expected);
                field->removeFromParentAndCleanup(true);
                frame();  // lets the removed field go
            }
            ++index;
        }
    }
};

TEST_F(ShownCourseTest, SampleBattles)
{
    expectSimulatorsCourse({sampleState("sample_6v6.battle"), sampleState("sample_scripted.battle"),
                            stateFromText(kSmallBattle)},
                           kFrame);
}

TEST_P(ShownCourseTest, GeneratedBattles)
{
    std::mt19937 random(20141 + GetParam());
    std::vector<BattleState> states;
    for (int i = 0; i < 25; ++i)
        states.push_back(generateBattleState([&random](uint32_t n) { return n ? random() % n : 0u; }));
    expectSimulatorsCourse(states, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(EightGroups, ShownCourseTest, ::testing::Range(0, 8));

} // namespace
