// The random-press run's check of a way out on a screen whose only change is a countdown: the
// countdown moves on its own, so it is not the screen acting, and once 30 s passed with nothing
// else acting the check fails the run.
#include "tools/scriptrun/Runner.h"
#include "tools/scriptrun/Script.h"
#include "tools/scriptrun/Session.h"

#include "engine/core/VeDirector.h"
#include "engine/label/VeLabelTTF.h"
#include "engine/layers/VeScene.h"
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

class MonkeyWatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string res = standin::StandinTables::defaultResDir();
        std::string error;
        ASSERT_TRUE(session.startStandins(res, error)) << error;
        SessionOptions options;
        options.resDir = res;
        options.outDir = out.path();
        ASSERT_TRUE(session.prepareGame(options, error)) << error;
        prepared = true;
        ve::VeScene* scene = ve::VeScene::create();
        ve::VeDirector::sharedDirector()->runWithScene(scene);
        scene->addChild(Countdown::create());
    }
    void TearDown() override
    {
        if (prepared) {
            session.endGame();
            session.forgetGame();
        }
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

    ve::test::TempDir out;
    Session session;
    bool prepared = false;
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

} // namespace
} // namespace scriptrun
