#include "engine/core/VeSet.h"
#include "engine/input/VeEGLViewProtocol.h"
#include "engine/input/VeTouchDispatcher.h"
#include "tests/engine/EngineTestFixture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace ve;
using ve::test::EngineTest;

namespace {

std::vector<std::string> g_log;

// A touch receiver that logs what reaches it and can claim or run a hook.
class Receiver : public VeObject, public VeTouchDelegate {
public:
    static Receiver* make(const std::string& name, bool claims = true)
    {
        auto* r = new Receiver();
        r->m_name = name;
        r->m_claims = claims;
        r->autorelease();
        return r;
    }
    bool touchBegan(VeTouch* t, VeEvent*) override
    {
        log("began", t);
        if (onBegan) onBegan();
        return m_claims;
    }
    void touchMoved(VeTouch* t, VeEvent*) override { log("moved", t); }
    void touchEnded(VeTouch* t, VeEvent*) override { log("ended", t); }
    void touchCancelled(VeTouch* t, VeEvent*) override { log("cancelled", t); }
    void touchesBegan(VeSet* s, VeEvent*) override { g_log.push_back(m_name + " set-began " + std::to_string(s->count())); }
    void touchesMoved(VeSet* s, VeEvent*) override { g_log.push_back(m_name + " set-moved " + std::to_string(s->count())); }
    void touchesEnded(VeSet* s, VeEvent*) override { g_log.push_back(m_name + " set-ended " + std::to_string(s->count())); }

    std::function<void()> onBegan;

private:
    void log(const char* what, VeTouch* t) { g_log.push_back(m_name + " " + what + " " + std::to_string(t->getID())); }
    std::string m_name;
    bool m_claims = true;
};


class TouchTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        g_log.clear();
        VeEGLViewProtocol::resetTouches();
        view = new ve::test::CountingView();
        view->setFrameSize(1024, 614);
        director->setOpenGLView(view);
        view->setDesignResolutionSize(1024, 614, kResolutionIndependentScale);
        dispatcher = director->getTouchDispatcher();
    }
    void TearDown() override
    {
        VeEGLViewProtocol::resetTouches();
        EngineTest::TearDown();
    }
    // A press made at `madeAt` seconds on the clock of its maker (negative: not told).
    void begin(int id, float x = 10, float y = 10, double madeAt = -1)
    {
        view->handleTouchesBegin(1, &id, &x, &y, madeAt >= 0 ? &madeAt : nullptr);
    }
    void move(int id, float x = 20, float y = 20) { view->handleTouchesMove(1, &id, &x, &y); }
    void present() { ve::test::presentFrame(*view); }
    double clock() const
    {
        return static_cast<double>(clockNow.tv_sec) + static_cast<double>(clockNow.tv_usec) / 1e6;
    }
    void finish(int id, float x = 20, float y = 20) { view->handleTouchesEnd(1, &id, &x, &y); }

    ve::test::CountingView* view = nullptr;
    VeTouchDispatcher* dispatcher = nullptr;
};

} // namespace

TEST_F(TouchTest, LowerPriorityFirstAndSwallowStopsTheWalk)
{
    dispatcher->addTargetedDelegate(Receiver::make("p0"), 0, true);
    dispatcher->addTargetedDelegate(Receiver::make("menu"), -128, true);
    dispatcher->addStandardDelegate(Receiver::make("std"), 0);
    begin(1);
    finish(1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"menu began 0", "menu ended 0"}));
}

TEST_F(TouchTest, EqualPriorityNewestFirstAndNonSwallowingPassesOn)
{
    dispatcher->addTargetedDelegate(Receiver::make("old"), 0, false);
    dispatcher->addTargetedDelegate(Receiver::make("new"), 0, false);
    dispatcher->addStandardDelegate(Receiver::make("std"), 0);
    begin(1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"new began 0", "old began 0", "std set-began 1"}));
}

TEST_F(TouchTest, ClaimedTouchFollowsItsHandlerAndUnclaimedNeverArrives)
{
    dispatcher->addTargetedDelegate(Receiver::make("shy", false), -1, true);
    dispatcher->addTargetedDelegate(Receiver::make("owner"), 0, true);
    begin(7);
    move(7, 900, 600); // far outside anything: still delivered to the claimer
    finish(7);
    EXPECT_EQ(g_log, (std::vector<std::string>{"shy began 0", "owner began 0", "owner moved 0", "owner ended 0"}));
}

TEST_F(TouchTest, ChangesDuringAPassWaitForItsEnd)
{
    Receiver* late = Receiver::make("late");
    Receiver* victim = Receiver::make("victim", false);
    Receiver* first = Receiver::make("first", false);
    first->onBegan = [&] {
        dispatcher->addTargetedDelegate(late, -50, true);
        dispatcher->removeDelegate(victim);
        first->onBegan = nullptr;
    };
    dispatcher->addTargetedDelegate(victim, 5, true);
    dispatcher->addTargetedDelegate(first, -100, true);
    begin(1); // late is not asked; victim still is
    EXPECT_EQ(g_log, (std::vector<std::string>{"first began 0", "victim began 0"}));
    g_log.clear();
    begin(2);
    EXPECT_EQ(g_log, (std::vector<std::string>{"first began 1", "late began 1"}));
}

TEST_F(TouchTest, AddThenRemoveInOnePassLeavesNothing)
{
    Receiver* ghost = Receiver::make("ghost");
    Receiver* kept = Receiver::make("kept", false);
    Receiver* trigger = Receiver::make("trigger", false);
    trigger->onBegan = [&] {
        dispatcher->addTargetedDelegate(ghost, 0, true);
        dispatcher->removeDelegate(ghost);
        dispatcher->removeDelegate(kept);
        dispatcher->addTargetedDelegate(kept, 9, true); // cancels the removal: old handler stays
        trigger->onBegan = nullptr;
    };
    dispatcher->addTargetedDelegate(kept, 1, false);
    dispatcher->addTargetedDelegate(trigger, 0, false);
    begin(1);
    g_log.clear();
    begin(2);
    EXPECT_EQ(g_log, (std::vector<std::string>{"trigger began 1", "kept began 1"}));
    EXPECT_EQ(dispatcher->findHandler(kept)->getPriority(), 1);
    EXPECT_EQ(dispatcher->findHandler(ghost), nullptr);
}

TEST_F(TouchTest, FiveSlotsAndTheSixthFingerIsNeverReported)
{
    dispatcher->addTargetedDelegate(Receiver::make("r"), 0, true);
    for (int id = 100; id < 106; ++id) begin(id);
    EXPECT_EQ(g_log.size(), 5u);
    EXPECT_EQ(g_log.back(), "r began 4");
    g_log.clear();
    finish(105); // the sixth: unknown id
    finish(102); // slot 2 frees
    begin(200);
    EXPECT_EQ(g_log, (std::vector<std::string>{"r ended 2", "r began 2"}));
    g_log.clear();
    begin(101); // already down: ignored
    EXPECT_TRUE(g_log.empty());
}

TEST_F(TouchTest, DesignResolutionPolicies)
{
    struct Case {
        const char* name;
        ResolutionPolicy policy;
        float scaleX, scaleY;
        VeRect viewport;
        VeSize design;
    };
    const Case cases[] = {
        {"independent", kResolutionIndependentScale, 2.0f, 1536.0f / 614, {0, 0, 2048, 1536}, {1024, 614}},
        {"larger", kResolutionLargerScale, 1536.0f / 614, 1536.0f / 614, {(2048 - 1024 * (1536.0f / 614)) / 2, 0, 1024 * (1536.0f / 614), 1536}, {1024, 614}},
        {"smaller", kResolutionSmallerScale, 2.0f, 2.0f, {0, 154, 2048, 1228}, {1024, 614}},
        // The design width is rounded up, so the viewport overhangs the frame by a fraction.
        {"fixed height", kResolutionFixedHeight, 1536.0f / 614, 1536.0f / 614,
         {(2048 - 819 * (1536.0f / 614)) / 2, 0, 819 * (1536.0f / 614), 1536}, {819, 614}},
        {"fixed width", kResolutionFixedWidth, 2.0f, 2.0f, {0, 0, 2048, 1536}, {1024, 768}},
    };
    for (const Case& c : cases) {
        view->setFrameSize(2048, 1536);
        view->setDesignResolutionSize(1024, 614, c.policy);
        EXPECT_NEAR(view->getScaleX(), c.scaleX, 1e-4) << c.name;
        EXPECT_NEAR(view->getScaleY(), c.scaleY, 1e-4) << c.name;
        const VeRect& vp = view->getViewPortRect();
        EXPECT_NEAR(vp.origin.x, c.viewport.origin.x, 0.01) << c.name;
        EXPECT_NEAR(vp.origin.y, c.viewport.origin.y, 0.01) << c.name;
        EXPECT_NEAR(vp.size.width, c.viewport.size.width, 0.01) << c.name;
        EXPECT_NEAR(vp.size.height, c.viewport.size.height, 0.01) << c.name;
        EXPECT_NEAR(view->getDesignResolutionSize().width, c.design.width, 0.01) << c.name;
        EXPECT_NEAR(view->getDesignResolutionSize().height, c.design.height, 0.01) << c.name;
        EXPECT_TRUE(director->getWinSize().equals(view->getDesignResolutionSize())) << c.name;
    }
    view->setDesignResolutionSize(0, 614, kResolutionSmallerScale); // ignored
    EXPECT_EQ(view->getResolutionPolicy(), kResolutionFixedWidth);
}

TEST_F(TouchTest, TouchPointsAreInDesignPoints)
{
    view->setFrameSize(2048, 1536);
    view->setDesignResolutionSize(1024, 614, kResolutionIndependentScale);
    VeTouch* seen = nullptr;
    VePoint at;
    auto* r = Receiver::make("r");
    r->onBegan = [&] {};
    dispatcher->addStandardDelegate(r, 0);
    struct Grab : public VeObject, public VeTouchDelegate {
        VePoint* out;
        VeTouch** touch;
        void touchesBegan(VeSet* s, VeEvent*) override
        {
            *touch = static_cast<VeTouch*>(s->anyObject());
            *out = (*touch)->getLocationInView();
        }
    };
    auto* grab = new Grab();
    grab->out = &at;
    grab->touch = &seen;
    dispatcher->addStandardDelegate(grab, 1);
    grab->release();
    begin(1, 1024, 768);
    ASSERT_NE(seen, nullptr);
    EXPECT_NEAR(at.x, 512, 1e-3);
    EXPECT_NEAR(at.y, 307, 1e-3);
}

// A double click whose first press opened or closed something: the second press reaches
// nothing. Later, farther, with nothing changed in front of what took the first, or as a second
// finger, it arrives as ever. Presses that tell when they were made are measured by that: a
// second press made at once but handled after a long frame is still the second of a double
// click, and one made late (the first was read late) and handled at once after a frame was
// presented is not; one made before any frame showed what the first brought is held to it.
TEST_F(TouchTest, ASecondClickOnWhatTheFirstOpenedOrClosedIsDropped)
{
    struct Case {
        const char* name;
        bool opens;         // the first press opens a pop-up (else it closes the one there)
        bool changes;       // the first press changes anything at all
        double later;       // seconds from the first press to the second
        float x;            // where the second press lands (the first at 10)
        bool firstStaysDown;
        const char* reached;  // who the second press reaches, "" for nobody
        bool joinsBehind = false;  // the first press also registers a handler asked after the button
        // Both presses tell when they were made: the second `later` seconds after the first, and
        // it is handled `handled` seconds after the first was, after a frame: the first one
        // after the first press, presented then unless the first press was read so late
        // that the second was made already.
        bool timed = false;
        double handled = 0;
    } cases[] = {
        {"opened, clicked again at once", true, true, 0.06, 10, false, ""},
        {"closed, clicked again at once", false, true, 0.06, 10, false, ""},
        {"opened, clicked again a while later", true, true, 0.6, 10, false, "popup"},
        {"opened, clicked again elsewhere", true, true, 0.06, 60, false, "popup"},
        {"nothing changed", true, false, 0.06, 10, false, "button"},
        {"a second finger", true, true, 0.06, 10, true, "popup"},
        {"a handler joined behind the button", true, false, 0.06, 10, false, "button", true},
        {"opened, clicked again at once, handled after a long frame", true, true, 0.06, 10, false, "", false, true, 0.56},
        {"closed, clicked again at once, handled after a long frame", false, true, 0.06, 10, false, "", false, true, 0.56},
        {"opened, clicked again a while later, handled at once", true, true, 0.6, 10, false, "popup", false, true, 0.01},
        {"timed, nothing changed, handled after a long frame", true, false, 0.06, 10, false, "button", false, true, 0.56},
        {"opened, clicked again a while later, before a frame showed it", true, true, 0.6, 10, false, "", false, true, 0.61},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dispatcher->removeAllDelegates();
        VeEGLViewProtocol::resetTouches();
        advance(5);  // the last case's presses are long over
        Receiver* popup = Receiver::make("popup");
        popup->retain();  // until the case ends: a frame drains the autoreleased
        Receiver* button = Receiver::make("button");
        dispatcher->addTargetedDelegate(button, 0, true);
        if (!c.opens)
            dispatcher->addTargetedDelegate(popup, -10, true);
        // The player presses what is on screen: a frame showed it a while before the first press
        // (made up to 0.6 s before it is handled).
        present();
        advance(1);
        Receiver* behind = Receiver::make("behind");
        button->onBegan = [&] {
            if (c.changes && c.opens)
                dispatcher->addTargetedDelegate(popup, -10, true);
            if (c.joinsBehind)
                dispatcher->addTargetedDelegate(behind, 10, true);
            button->onBegan = nullptr;
        };
        popup->onBegan = [&] {
            if (c.changes && !c.opens)
                dispatcher->removeDelegate(popup);
            popup->onBegan = nullptr;
        };
        // A first press read late was made that much before it was handled.
        const double firstMade = c.timed ? clock() - std::max(0.0, c.later - c.handled) : -1;
        begin(1, 10, 10, firstMade);
        if (!c.firstStaysDown)
            finish(1, 10, 10);
        g_log.clear();
        const bool frameAtOnce = c.timed && c.handled < c.later;
        if (frameAtOnce)
            present();
        advance(c.timed ? c.handled : c.later);
        if (c.timed && !frameAtOnce)
            present();
        begin(2, c.x, 10, c.timed ? firstMade + c.later : -1);
        finish(2, c.x, 10);
        const std::string reached = g_log.empty() ? "" : g_log.front().substr(0, g_log.front().find(' '));
        EXPECT_EQ(reached, c.reached);
        if (c.firstStaysDown)
            finish(1, 10, 10);
        popup->release();
    }
}
