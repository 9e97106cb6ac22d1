// The display never changes the battle: the shown course equals the simulator's, event by
// event, with skip on and off, for the sample battles and 200 generated ones in eight groups.
// The groups are shared among several binaries (COURSE_GROUP_BEGIN to COURSE_GROUP_END, the
// first of them also running the sample battles), so that none runs for minutes.
#include "tests/Classes/battle/BattleTestSupport.h"
#include "tests/Classes/battle/RecordingField.h"

#include "Classes/core/GameMainScene.h"
#include "tools/battlesim/BattleStateGen.h"

#include <random>

#ifndef COURSE_GROUP_BEGIN
#define COURSE_GROUP_BEGIN 0
#define COURSE_GROUP_END 8
#endif

using namespace battletest;

namespace {

// Generated battles run in long frames: nothing about a battle's course depends on the frame
// length.
class ShownCourseTest : public BattleTest, public ::testing::WithParamInterface<int> {
protected:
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

#if COURSE_GROUP_BEGIN == 0
TEST_F(ShownCourseTest, SampleBattles)
{
    expectSimulatorsCourse({sampleState("sample_6v6.battle"), sampleState("sample_scripted.battle"),
                            stateFromText(kSmallBattle)},
                           kFrame);
}
#endif

TEST_P(ShownCourseTest, GeneratedBattles)
{
    std::mt19937 random(20141 + GetParam());
    std::vector<BattleState> states;
    for (int i = 0; i < 25; ++i)
        states.push_back(generateBattleState([&random](uint32_t n) { return n ? random() % n : 0u; }));
    expectSimulatorsCourse(states, 1.0f);
}

// Named by group, so that a group keeps its name in whichever binary runs it.
INSTANTIATE_TEST_SUITE_P(EightGroups, ShownCourseTest, ::testing::Range(COURSE_GROUP_BEGIN, COURSE_GROUP_END),
                         [](const ::testing::TestParamInfo<int>& group) { return "group" + std::to_string(group.param); });

} // namespace
