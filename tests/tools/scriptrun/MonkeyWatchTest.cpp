// The random-press run's check of a way out on a screen whose only change is a countdown: the
// countdown moves on its own, so it is not the screen acting, and once 30 s passed with nothing
// else acting the check fails the run. And what the run offers to press: only what a touch
// reaches, past a tip's menu over the screen; a tip's buttons as a tip's whatever holds it; the
// quit question's Cancel as the probe's answer.
#include "tools/scriptrun/Games.h"
#include "tools/scriptrun/MonkeyActions.h"
#include "tools/scriptrun/MonkeyStage.h"
#include "tools/scriptrun/MonkeyWatch.h"
#include "tools/scriptrun/MonkeyWayBack.h"
#include "tools/scriptrun/Runner.h"
#include "tools/scriptrun/Script.h"
#include "tools/scriptrun/Session.h"
#include "tests/tools/scriptrun/StagedGame.h"

#include "Classes/common/QuitLayer.h"
#include "Classes/common/UITipLayer.h"
#include "engine/core/VeDirector.h"
#include "engine/label/VeLabelTTF.h"
#include "engine/layers/VeScene.h"
#include "engine/menu/VeMenu.h"
#include "engine/menu/VeMenuItem.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"
#include "tests/support/TempDir.h"
#include "tools/standin/StandinTables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scriptrun {
namespace {

// A screen with nothing to press and a label counting down a second at a time.
class Countdown : public ve::VeNode {
public:
    static Countdown* create()
    {
        auto* node = new Countdown();
        node->init();
        node->autorelease();
        node->m_label = ve::VeLabelTTF::createWithFont("100", "", 24);
        node->m_label->setPosition(ve::VePoint(512, 307));
        node->addChild(node->m_label);
        node->scheduleUpdate();
        return node;
    }
    void update(float dt) override
    {
        m_elapsed += dt;
        const int left = 100 - static_cast<int>(m_elapsed);
        if (std::to_string(left) != m_label->getString())
            m_label->setString(std::to_string(left).c_str());
    }

private:
    ve::VeLabelTTF* m_label = nullptr;
    float m_elapsed = 0;
};

class MonkeyWatchTest : public StagedGame {
protected:
    void SetUp() override
    {
        StagedGame::SetUp();
        if (scene)
            scene->addChild(Countdown::create());
    }
    // Plays the script; whether it passed, and what it said on stderr.
    bool play(const std::string& script, std::string& said)
    {
        std::vector<std::string> errors;
        const std::vector<Step> steps = parseScript("countdown.run", script, errors);
        EXPECT_TRUE(errors.empty()) << errors.front();
        Runner runner(session, out.path());
        // The checks after each step are made while a game runs.
        runner.setGameRunning(true);
        ::testing::internal::CaptureStderr();
        const bool passed = runner.play(steps, 0, steps.size());
        said = ::testing::internal::GetCapturedStderr();
        return passed;
    }
};

TEST_F(MonkeyWatchTest, ACountdownAloneIsNoWayOut)
{
    // Taps anywhere press nothing; the countdown goes on through every step.
    std::string said;
    EXPECT_FALSE(play("watch\nidle 2\ntap @100,100\nidle 1\nclock 20\ntap @900,500\nidle 1\nclock 10\nidle 1\n", said)) << said;
    EXPECT_NE(said.find("countdown.run:8: failed"), std::string::npos) << said;
    EXPECT_NE(said.find("expected: a way out of"), std::string::npos) << said;
    EXPECT_NE(said.find("nothing acted for 3"), std::string::npos) << said;
    EXPECT_NE(said.find("no control was on stage"), std::string::npos) << said;
}

std::vector<std::string> offered(Runner& runner)
{
    std::vector<std::string> kinds;
    for (const ControlGroup& group : choicesNow(runner).groups)
        for (const Control& c : group.controls)
            kinds.push_back(c.kind + "/" + c.name);
    return kinds;
}

TEST_F(MonkeyWatchTest, AControlUnderATipsMenuIsNotOffered)
{
    // A screen's button, and over it a tip: a menu (asked before every touch group) whose item
    // covers the screen, and its OK.
    ve::ui::TouchGroup* group = ve::ui::TouchGroup::create();
    scene->addChild(group);
    ve::ui::Widget* button = ve::ui::Widget::create();
    button->setName("nextbtn");
    button->setIgnoreSize(false);
    button->setSize(ve::VeSize(100, 60));
    button->setPosition(ve::VePoint(200, 300));
    button->setTouchEnabled(true);
    group->addWidget(button);
    ve::VeMenuItem* dim = ve::VeMenuItem::create();
    dim->setContentSize(ve::VeSize(1024, 614));
    dim->setPosition(ve::VePoint(512, 307));
    ve::VeMenuItem* ok = ve::VeMenuItem::create();
    ok->setContentSize(ve::VeSize(120, 50));
    ok->setPosition(ve::VePoint(512, 200));
    ve::VeMenu* backdrop = ve::VeMenu::create(dim, nullptr);
    backdrop->setPosition(ve::VePoint(0, 0));
    ve::VeMenu* buttons = ve::VeMenu::create(ok, nullptr);
    buttons->setPosition(ve::VePoint(0, 0));
    scene->addChild(backdrop, 10);
    scene->addChild(buttons, 11);
    Runner runner(session, out.path());
    runner.frame();
    // The tip's OK and the part of its backdrop it leaves; the button beneath is out of reach.
    EXPECT_EQ(offered(runner), (std::vector<std::string>{"VeMenuItem/", "VeMenuItem/"}));
    backdrop->setVisible(false);
    buttons->setVisible(false);
    runner.frame();
    EXPECT_EQ(offered(runner), (std::vector<std::string>{"Widget/nextbtn"}));
}

// A touch group of its own class that is no tip, for a screen's dialog named like one.
class LookalikeTipLayer : public ve::ui::TouchGroup {
public:
    static LookalikeTipLayer* create()
    {
        auto* group = new LookalikeTipLayer();
        group->init();
        group->autorelease();
        return group;
    }
};

TEST_F(MonkeyWatchTest, ATipIsToldByWhatItIsNotByWhatHoldsIt)
{
    // The game's own tip (the level notice, the sign-in prize's) held by a plain layer of a
    // screen, and beside it a dialog whose name ends like a tip's but which is none.
    ve::VeLayer* screen = ve::VeLayer::create();
    scene->addChild(screen);
    UITipLayer* tip = UITipLayer::createTip(UITipLayer::BUTTONS_CONFIRM, "Level 5!", CallbackListener());
    ASSERT_NE(tip, nullptr);
    screen->addChild(tip, 10);
    LookalikeTipLayer* lookalike = LookalikeTipLayer::create();
    ve::ui::Widget* ok = ve::ui::Widget::create();
    ok->setName("Button_queding");
    ok->setIgnoreSize(false);
    ok->setSize(ve::VeSize(100, 60));
    ok->setPosition(ve::VePoint(100, 560));
    ok->setTouchEnabled(true);
    lookalike->addWidget(ok);
    screen->addChild(lookalike, 20);
    Runner runner(session, out.path());
    runner.frame();
    std::vector<std::string> ways;
    for (const ControlGroup& group : choicesNow(runner).groups)
        for (const Control& c : group.controls)
            if (isWayBack(c))
                ways.push_back(c.describe());
    EXPECT_EQ(ways, (std::vector<std::string>{"Button_queding_1 (Button in UITipLayer)"}));
}

TEST_F(MonkeyWatchTest, TheProbeCancelsTheQuitQuestionAndTheRunNeverLeavesTheGame)
{
    QuitLayer* quit = QuitLayer::create();
    scene->addChild(quit);
    Runner runner(session, out.path());
    GameHooks hooks(runner);
    runner.frame();
    quit->keyBackClicked();
    runner.frame();
    const PlayerChoices choices = choicesNow(runner);
    ASSERT_NE(choices.quitQuestion(), nullptr);
    const MonkeyWatch watch;
    for (uint64_t seed = 1; seed <= 5; ++seed) {
        MonkeyRandom random(seed);
        const std::string move = probeAction(random, choices, watch);
        EXPECT_EQ(move.rfind("tap @", 0), 0u) << move;
        std::string said;
        EXPECT_TRUE(play(move + "\n", said)) << said;
        EXPECT_FALSE(quit->isQuitTipShown()) << move;
        EXPECT_FALSE(runner.quitRequested()) << move;
        // The next question a while later: a press as quick after the last would be its double
        // click, which the game drops.
        runner.idle(1);
        quit->keyBackClicked();
        runner.frame();
    }
}

} // namespace
} // namespace scriptrun
