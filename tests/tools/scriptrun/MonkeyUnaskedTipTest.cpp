// The random-press run's watch on the game's settings panel, its close made dead, made to refuse
// with a tip of its own, or left as it is, pressed right after the server pushed a system tip,
// which the game reads in the press's first frame: that tip is none of the close's doing, so a
// dead close still fails the run, while a refusal's own tip excuses the close and a close that
// takes its panel away is fine whatever tip came.
#include "tools/scriptrun/MonkeyWatch.h"
#include "tools/scriptrun/Runner.h"
#include "tools/scriptrun/Script.h"
#include "tools/scriptrun/Stage.h"
#include "tests/tools/scriptrun/StagedGame.h"

#include "Classes/common/SysTipLayer.h"
#include "Classes/home/SetingLayer.h"
#include "engine/ui/Widget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scriptrun {
namespace {

// What a pushed tip message brings the game at the next frame that reads it, once armed.
class PushedTip : public ve::VeNode {
public:
    static PushedTip* create()
    {
        auto* node = new PushedTip();
        node->init();
        node->autorelease();
        node->scheduleUpdate();
        return node;
    }
    void arm() { m_armed = true; }
    void update(float) override
    {
        if (m_armed)
            SysTipLayer::showTipText("Pushed by the server");
        m_armed = false;
    }

private:
    bool m_armed = false;
};

// A close that refuses: it tells why in a tip and leaves its panel standing.
class RefusingClose : public ve::VeObject {
public:
    void pressed(ve::VeObject*, ve::ui::TouchEventType type)
    {
        if (type == ve::ui::TOUCH_EVENT_ENDED)
            SysTipLayer::showTipText("Not now");
    }
};

class MonkeyUnaskedTipTest : public StagedGame {
protected:
    enum Close { Dead, Refusing, Working };

    // The panel with its close as given, the system tips' layer and the pushed tip's stand-in
    // made anew; then the watch turned on, the push (or none) and the press on the close. Whether
    // the run passed, and what it said on stderr.
    bool pressClose(Close kind, bool pushed, std::string& said)
    {
        scene->removeAllChildren();
        scene->addChild(SysTipLayer::create(), 10);
        PushedTip* tip = PushedTip::create();
        scene->addChild(tip);
        scene->addChild(SetingLayer::create());
        Runner runner(session, out.path());
        runner.frame();
        ve::ui::Widget* close = findWidget("btn_close");
        if (!close) {
            ADD_FAILURE() << "the settings panel shows no btn_close";
            return false;
        }
        if (kind == Dead)
            close->addTouchEventListener(nullptr, nullptr);
        if (kind == Refusing)
            close->addTouchEventListener(&m_refusal, toucheventselector(RefusingClose::pressed));
        runner.setGameRunning(true);
        ::testing::internal::CaptureStderr();
        bool passed = play(runner, "watch\nidle 0.5\n");
        // No game connection here: the watch is told of the push step as a run tells it, and what
        // the push brings comes as the game shows it, at the next frame, the press's first.
        if (pushed && passed) {
            const std::vector<Step> push = steps("push Tip Tip: 1\n");
            passed = runner.stepCheck()->afterStep(runner, push[0]);
            tip->arm();
        }
        passed = passed && play(runner, "tap btn_close\nidle 0.3\nidle 0.3\n");
        said = ::testing::internal::GetCapturedStderr();
        return passed;
    }

private:
    static std::vector<Step> steps(const std::string& script)
    {
        std::vector<std::string> errors;
        std::vector<Step> parsed = parseScript("pushed_tip.run", script, errors);
        EXPECT_TRUE(errors.empty()) << errors.front();
        return parsed;
    }
    bool play(Runner& runner, const std::string& script)
    {
        m_played.push_back(steps(script));
        return runner.play(m_played.back(), 0, m_played.back().size());
    }

    RefusingClose m_refusal;
    // Every step played, kept while the runner may point at it.
    std::vector<std::vector<Step>> m_played;
};

TEST_F(MonkeyUnaskedTipTest, APushedTipExcusesNoDeadCloseAndARefusalsOwnTipStillDoes)
{
    struct Case {
        const char* what;
        Close close;
        bool pushed;
        bool passes;
    };
    const Case cases[] = {
        {"a dead close, pressed as a pushed tip comes", Dead, true, false},
        {"a close that refuses with a tip, pressed as a pushed tip comes", Refusing, true, true},
        {"a close that refuses with a tip", Refusing, false, true},
        {"a close that closes, pressed as a pushed tip comes", Working, true, true},
    };
    for (const Case& c : cases) {
        std::string said;
        EXPECT_EQ(pressClose(c.close, c.pushed, said), c.passes) << c.what << ": " << said;
        if (!c.passes)
            EXPECT_NE(said.find("a press on btn_close (Button in SetingLayer) stood"), std::string::npos)
                << c.what << ": " << said;
    }
}

} // namespace
} // namespace scriptrun
