// The random-press run's watch on a button that buys over the game's connector to the stand-in,
// pressed as a double click whose two taps reach the game in one frame: each press's purchases
// are told apart by what the stand-in had read when the next press came. A button that buys
// once a press passes; one whose first (or second) press buys twice fails, naming that press.
#include "tools/scriptrun/MonkeyWatch.h"
#include "tools/scriptrun/Runner.h"
#include "tools/scriptrun/Script.h"
#include "tools/scriptrun/Stage.h"
#include "tests/tools/scriptrun/StagedGame.h"

#include "Classes/home/SetingLayer.h"
#include "Classes/net/MsgShareBuf.h"
#include "Classes/net/TcpConnector.h"
#include "cscommon/msg/MsgCatalogue.h"
#include "engine/ui/Widget.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace scriptrun {
namespace {

// Sends, at the end of each press, that press's count of one purchase, each under a number of
// its own that nobody waits on (its answer counts as read).
class Buyer : public ve::VeObject {
public:
    Buyer(TcpConnector& connector, std::vector<int> perPress) : m_connector(&connector), m_perPress(std::move(perPress)) {}
    void pressed(ve::VeObject*, ve::ui::TouchEventType type)
    {
        if (type != ve::ui::TOUCH_EVENT_ENDED || m_presses >= m_perPress.size())
            return;
        for (int k = 0; k < m_perPress[m_presses]; ++k) {
            MsgShareBuf& buf = MsgShareBuf::instance();
            ASSERT_TRUE(buf.pack(RequestMsg<CSBuyItemWraper>::id, ++m_seq, "one pack"));
            ASSERT_TRUE(m_connector->sendData(buf.getBuffer(), buf.getLength()));
        }
        ++m_presses;
    }

private:
    TcpConnector* m_connector;
    std::vector<int> m_perPress;
    size_t m_presses = 0;
    unsigned short m_seq = 0;
};

struct DoubleClick {
    const char* what;
    std::vector<int> perPress;   // the purchases each press sends
    const char* fails;           // what the failure names, or null
};

void PrintTo(const DoubleClick& c, std::ostream* os) { *os << c.what; }

// Each case on a game and stand-in of its own: the stand-in keeps every request it read.
class MonkeyDoublePressTest : public StagedGame, public ::testing::WithParamInterface<DoubleClick> {
protected:
    // The settings panel with its music button buying as given, the watch turned on and the
    // button double-clicked. Whether the run passed, and what it said on stderr.
    bool doubleClick(const std::vector<int>& perPress, std::string& said)
    {
        // The stand-in records what comes and answers nothing.
        session.script().setSilent(standin::Port::Game, true);
        TcpConnector connector;
        if (!connector.connect("127.0.0.1", session.port(standin::Port::Game))) {
            ADD_FAILURE() << "no connect to the stand-in";
            return false;
        }
        scene->addChild(SetingLayer::create());
        Runner runner(session, out.path());
        runner.frame();
        for (int i = 0; i < 60 && connector.getState() != TcpConnector::STATE_CONNECTED; ++i) {
            runner.frame();
            connector.checkConnect();
        }
        ve::ui::Widget* music = findWidget("btn_music");
        if (connector.getState() != TcpConnector::STATE_CONNECTED || !music) {
            ADD_FAILURE() << "connection state " << connector.getState() << " (error " << connector.getLastError() << "), btn_music " << (music ? "found" : "missing");
            return false;
        }
        Buyer buyer(connector, perPress);
        music->addTouchEventListener(&buyer, toucheventselector(Buyer::pressed));
        runner.setGameRunning(true);
        std::vector<std::string> errors;
        const std::vector<Step> steps = parseScript("double_press.run", "watch\nidle 0.5\ndoubletap btn_music\nidle 0.5\n", errors);
        EXPECT_TRUE(errors.empty()) << errors.front();
        ::testing::internal::CaptureStderr();
        const bool passed = runner.play(steps, 0, steps.size());
        said = ::testing::internal::GetCapturedStderr();
        music->addTouchEventListener(nullptr, nullptr);
        return passed;
    }
};

TEST_P(MonkeyDoublePressTest, EachPressOfADoubleClickIsJudgedAsAPressAlone)
{
    const DoubleClick& c = GetParam();
    std::string said;
    EXPECT_EQ(doubleClick(c.perPress, said), c.fails == nullptr) << c.what << ": " << said;
    if (c.fails) {
        EXPECT_NE(said.find("double_press.run:3: failed"), std::string::npos) << c.what << ": " << said;
        EXPECT_NE(said.find(c.fails), std::string::npos) << c.what << ": " << said;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Presses, MonkeyDoublePressTest,
    ::testing::Values(DoubleClick{"each press buys once", {1, 1}, nullptr},
                      DoubleClick{"the first press buys twice", {2, 0},
                                  "CSBuyItem sent twice by one step of 2 press(es), both by its press 1"},
                      DoubleClick{"the second press buys twice", {1, 2}, "both by its press 2"}));

} // namespace
} // namespace scriptrun
