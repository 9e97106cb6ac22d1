// Pacing: nothing steps in the first 3 s (skip included); the end is declared 1 s after the
// deciding round, or in the next frame in skip mode; a rune cast freezes the role display
// for 0.84 s. (The shown course, event by event, is ShownCourseTest's.)
#include "tests/Classes/battle/BattleTestSupport.h"
#include "tests/Classes/battle/RecordingField.h"

#include "Classes/battle/BattleRoleLayer.h"
#include "Classes/core/GameMainScene.h"
#include "engine/armature/VeArmature.h"
#include "engine/core/VeScheduler.h"

using namespace battletest;

namespace {

// Unlike show(), showRecorded adds the recording field straight to the game at z order 1, with no
// switch of the active layer.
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
};

TEST_F(PacingTest, FirstStepAfterThreeSecondsAndTheEndAsTimed)
{
    // Both modes run in one test; each field is removed at the end of its run, so the second run
    // starts without the first.
    for (bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skip" : "shown");
        RecordingField* field = showRecorded(stateFromText(kSmallBattle));
        ASSERT_NE(field, nullptr);
        if (skip)
            pressSkip(field);
        // Times are simulated seconds, counted at kFrame per tick; -1 marks a moment not reached
        // yet.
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
        // The first logged event must come in the window from 3 s up to, but not including, 3 s
        // plus two frames.
        EXPECT_GE(firstEvent, 3.0f - 0.001f);
        EXPECT_LT(firstEvent, 3.0f + 2 * kFrame);
        if (skip)
            EXPECT_NEAR(declared - decided, kFrame, 0.001f) << "declared in the next frame";
        else
            EXPECT_NEAR(declared - decided, 1.0f, 1.5f * kFrame) << "declared a second later";
        // One more second of ticks after the end must add no log lines.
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
    // With the display time set to 5, it must still read 5 at 0.8 s into the cast and be running
    // again, just below 5, by 0.88 s.
    roles->setDisplayTime(5.0f);
    field->onRuneCast(1);
    EXPECT_FLOAT_EQ(field->getRuneArmature()->getScale(), 1.0f);
    runFor(0.8f);
    EXPECT_TRUE(field->areRolesPaused());
    EXPECT_FLOAT_EQ(roles->getDisplayTime(), 5.0f) << "the display time stands still";
    runFor(0.08f);
    EXPECT_FALSE(field->areRolesPaused());
    // The rune armature is at scale 1 as the cast starts and at 0 once the roles run again.
    EXPECT_FLOAT_EQ(field->getRuneArmature()->getScale(), 0.0f);
    EXPECT_LT(roles->getDisplayTime(), 5.0f);
    EXPECT_GT(roles->getDisplayTime(), 5.0f - 3 * kFrame);
}

} // namespace
