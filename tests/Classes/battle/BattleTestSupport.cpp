/*
 * Implements the battle test harness on top of the screen tests' one. SetUp puts a bare layer in
 * place of the login screen, starts the game scene and writes the rune count to the save data;
 * TearDown clears the random source before the screen harness tears down. Battle states come from
 * the battlesim parser, either from text or from a file under assets/battle. show adds the field
 * over an empty active layer, and the tick helpers move time only through the director's
 * scheduler, with no drawing.
 */
#include "tests/Classes/battle/BattleTestSupport.h"

#include "Classes/battle/BattleFieldLayer.h"
#include "Classes/battle/UIBattleLayer.h"
#include "Classes/core/GameMainScene.h"
#include "Classes/core/SaveData.h"
#include "Classes/core/Screens.h"
#include "Classes/modules/BattleModule.h"
#include "cscommon/table/SysRandom.h"
#include "engine/core/VeScheduler.h"
#include "engine/ui/TouchGroup.h"

#include <algorithm>
#include "tools/battlesim/BattleStateFile.h"

namespace battletest {

const char* const kSmallBattle = R"(seed 7
rune 0 101
fighter 0 900001 1 300 60 1001 1002 -1 -1 -1
fighter 1 900002 2 300 60 1006 1007 -1 -1 -1
fighter 6 100001 1 200 40 1031 1033 -1 -1 -1
fighter 7 100002 2 200 40 1032 1034 -1 -1 -1
backup 4 100003 3 150 40 1031 -1 -1 -1 -1
)";

void BattleTest::SetUp()
{
    ScreenTest::SetUp();
    // If the screen harness failed fatally there is no usable scene, so the game scene is not
    // started.
    if (HasFatalFailure())
        return;
    // A bare first screen: the login screen's update check has nothing to do with battles.
    screens::LoginLayer.set([] { return ve::VeLayer::create(); });
    game = runGameScene();
    ASSERT_NE(game, nullptr);
    SaveData::instance().setValue("fuwenshu", 0);
}

void BattleTest::TearDown()
{
    // Clears any random source a test installed, so the next test does not draw from it; this runs
    // before the screen harness tears the scene down.
    setSysRandSource(nullptr);
    ScreenTest::TearDown();
}

BattleState BattleTest::stateFromText(const std::string& text)
{
    BattleSetup setup;
    std::string error;
    // EXPECT rather than ASSERT because this function returns a value; on a parse failure the test
    // is marked failed and goes on with whatever state the setup holds.
    EXPECT_TRUE(parseBattleStateText(text, setup, error)) << error;
    return setup.state;
}

BattleState BattleTest::sampleState(const std::string& name)
{
    BattleSetup setup;
    std::string error;
    // The name is resolved against the source tree, so the tests read the repository's asset
    // files.
    EXPECT_TRUE(loadBattleStateFile(screentest::sourceDir() + "/assets/battle/" + name, setup, error)) << error;
    return setup.state;
}

BattleFieldLayer* BattleTest::show(const BattleState& state)
{
    BattleFieldLayer* field = BattleFieldLayer::create(state);
    // A refused state is reported here and null is returned, so callers only need ASSERT_NE on the
    // result.
    EXPECT_NE(field, nullptr) << "the battle field refused the state";
    if (field) {
        // A host takes the place of the first screen, so nothing of it can take the strokes.
        GameMainScene::switchActiveLayer(ve::VeLayer::create(), false);
        // The field goes on the game scene at z order 1.
        game->addChild(field, 1);
    }
    return field;
}

void BattleTest::pressSkip(BattleFieldLayer* field)
{
    auto groups = screentest::childrenOf<ve::ui::TouchGroup>(field->getHud());
    ASSERT_FALSE(groups.empty());
    // Button_39 is the HUD's skip button; the tap lands at its centre, and the assert checks that
    // the HUD took it.
    tap(screentest::centreOf(groups.front()->getWidgetByName("Button_39")));
    ASSERT_TRUE(field->getHud()->isSkip());
}

BattleLogic& BattleTest::logic() { return *BattleModule::instance().getBattleLogic(); }

bool BattleTest::runToEnd(BattleFieldLayer* field, float limit)
{
    // Time is counted in steps of kFrame rather than measured, so `limit` is in simulated seconds;
    // the loop stops early once the field declares the end.
    for (float t = 0; t < limit && !field->isBattleOver(); t += kFrame)
        tick();
    return field->isBattleOver();
}

void BattleTest::tick(float dt) { director->getScheduler()->update(dt); }

void BattleTest::tickFor(float seconds)
{
    // The 0.0001 margin keeps float drift from adding a last sliver of a frame, and the final
    // frame is shortened to what remains: for 0.04 s the steps are 1/60, 1/60 and about 0.0067.
    for (float t = 0; t < seconds - 0.0001f; t += kFrame)
        tick(std::min(kFrame, seconds - t));
}

SkillInfo skillWith(int distance, const std::string& act)
{
    SkillInfo skill;
    skill.skill.DISTANCE = distance;
    skill.skill.ACT = act;
    // Every buff column the logic reads as a name is set to "nil", so a test only overrides the
    // columns it needs, such as BLOW.
    skill.buff.SPECIAL = "nil";
    skill.buff.BLOW = "nil";
    skill.buff.BUFFMUSIC = "nil";
    skill.buff.TYPE = 1;
    return skill;
}

} // namespace battletest
