// Window events as SDL delivers them, through the platform pump and the engine's wiring, into
// the real GL view slots, touch dispatcher and text-input dispatcher; the mouse wheel and a
// resized window on the same road.
#include "engine/input/VeIMEDispatcher.h"
#include "engine/input/VeInputBridge.h"
#include "engine/layers/VeLayer.h"
#include "platform/sdl/SdlApi.h"
#include "tests/engine/InputInjection.h"
#include "tests/support/GLTestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace ve {
namespace {

std::vector<std::string> g_log;

class TouchLog : public VeLayer {
public:
    bool touchBegan(VeTouch* t, VeEvent*) override { return note("began", t), true; }
    void touchMoved(VeTouch* t, VeEvent*) override { note("moved", t); }
    void touchEnded(VeTouch* t, VeEvent*) override { note("ended", t); }
    void touchCancelled(VeTouch* t, VeEvent*) override { note("cancelled", t); }
    void note(const char* what, VeTouch* t)
    {
        const VePoint p = t->getLocationInView();
        g_log.push_back(std::string(what) + " " + std::to_string(t->getID()) + " " +
                        std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)));
    }
};

// A targeted handler that notes the wheel and takes it or lets it pass on.
class WheelLog : public VeLayer {
public:
    explicit WheelLog(std::string name, bool takes) : m_name(std::move(name)), m_takes(takes) {}
    bool touchBegan(VeTouch*, VeEvent*) override { return false; }
    bool wheelScrolled(const VePoint& p, float right, float up) override
    {
        char line[96];
        // GL coordinates come through the projection: whole points are near enough.
        std::snprintf(line, sizeof line, "%s %.0f,%.0f %g,%g", m_name.c_str(), p.x, p.y, right + 0.0f, up + 0.0f);
        g_log.push_back(line);
        return m_takes;
    }

private:
    std::string m_name;
    bool m_takes;
};

class TextLog : public VeIMEDelegate {
public:
    bool canAttachWithIME() override { return true; }
    bool canDetachWithIME() override { return true; }
    void insertText(const char* text, int len) override { g_log.push_back("text " + std::string(text, len)); }
    void deleteBackward() override { g_log.push_back("backspace"); }
    void keyboardWillShow(VeIMEKeyboardNotificationInfo&) override { g_log.push_back("will show"); }
    void keyboardDidShow(VeIMEKeyboardNotificationInfo&) override { g_log.push_back("did show"); }
    void keyboardWillHide(VeIMEKeyboardNotificationInfo&) override { g_log.push_back("will hide"); }
    void keyboardDidHide(VeIMEKeyboardNotificationInfo&) override { g_log.push_back("did hide"); }
};

SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0)
{
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
    }
    return e;
}

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y)
{
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event wheel(int x, int y, float right, float up, Uint32 direction = SDL_MOUSEWHEEL_NORMAL, Uint32 which = 0)
{
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_MOUSEWHEEL;
    e.wheel.which = which;
    e.wheel.direction = direction;
    e.wheel.x = static_cast<Sint32>(right);
    e.wheel.y = static_cast<Sint32>(up);
    e.wheel.preciseX = right;
    e.wheel.preciseY = up;
    e.wheel.mouseX = x;
    e.wheel.mouseY = y;
    return e;
}

class PlatformEventsTest : public test::InputTest {
public:
    void addLayer(VeLayer* layer)
    {
        layer->init();
        layer->setTouchMode(kVeTouchesOneByOne);
        layer->setTouchEnabled(true);
        layer->autorelease();
        scene->addChild(layer);
    }
    void SetUp() override
    {
        InputTest::SetUp();
        g_log.clear();
        addLayer(new TouchLog());
        pump.setFrameSize(480, 320);
        present();
    }
    // SDL's stamp of an event made once the frame just presented is on screen: SDL stamps whole
    // milliseconds on a clock of its own, and two of them after its reading now cannot read as
    // before the frame.
    static Uint32 stampAfterPresent(const platform::SdlApi* sdl) { return sdl->SDL_GetTicks() + 2; }
    // Waits until SDL's clock has reached `stamp`: an event stamped ahead of it is taken as made
    // when it is handled.
    static void waitForTicks(const platform::SdlApi* sdl, Uint32 stamp)
    {
        while (sdl->SDL_GetTicks() < stamp) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    platform::InputPump pump{veEngineInputCallbacks()};
};

TEST_F(PlatformEventsTest, MouseIsFingerZero)
{
    pump.handleEvent(mouse(SDL_MOUSEMOTION, 5, 5)); // not pressed: no touch
    pump.handleEvent(mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
    pump.handleEvent(mouse(SDL_MOUSEMOTION, 30, 40));
    pump.handleEvent(mouse(SDL_MOUSEMOTION, 1, 1, SDL_TOUCH_MOUSEID)); // synthetic, from a finger
    pump.handleEvent(mouse(SDL_MOUSEBUTTONUP, 50, 60));
    EXPECT_EQ(g_log, (std::vector<std::string>{"began 0 10,20", "moved 0 30,40", "ended 0 50,60"}));
}

TEST_F(PlatformEventsTest, FingersGetTheirOwnIdsInFramePixels)
{
    pump.handleEvent(finger(SDL_FINGERDOWN, 700, 0.5f, 0.25f));
    pump.handleEvent(finger(SDL_FINGERDOWN, 900, 0.25f, 0.5f));
    pump.handleEvent(finger(SDL_FINGERMOTION, 700, 0.75f, 0.25f));
    pump.handleEvent(finger(SDL_FINGERUP, 900, 0.25f, 0.5f));
    pump.handleEvent(finger(SDL_FINGERUP, 700, 0.75f, 0.25f));
    pump.handleEvent(finger(SDL_FINGERMOTION, 700, 0.1f, 0.1f)); // already lifted: ignored
    // The engine's touch id is the slot the view gave the finger.
    EXPECT_EQ(g_log, (std::vector<std::string>{"began 0 240,80", "began 1 120,160", "moved 0 360,80",
                                               "ended 1 120,160", "ended 0 360,80"}));
}

// A layer that takes presses and, at the first, opens a pop-up over itself.
class Opener : public VeLayer {
public:
    std::function<void()> open;
    bool touchBegan(VeTouch*, VeEvent*) override
    {
        g_log.push_back("opener began");
        if (open) std::exchange(open, nullptr)();
        return true;
    }
};

// A double click whose second press waits in the queue behind a frame that took 0.6 s (the
// screen the first press opened being built) is measured by the events' own times: made 60 ms
// apart, before that frame was presented, it does not act on the pop-up the first press opened.
// Events that tell no time are measured when handled, as before.
TEST_F(PlatformEventsTest, ADoubleClickIsMeasuredByWhenItsEventsWereMade)
{
    const platform::SdlApi* sdl = platform::sdlApi();
    if (!sdl) GTEST_SKIP() << "SDL cannot be loaded";
    struct Case {
        const char* name;
        bool stamped;
        std::vector<std::string> secondReached;
    };
    const Case cases[] = {
        {"stamped 60 ms apart", true, {}},
        {"unstamped", false, {"began 0 100,100", "ended 0 100,100"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VeEGLViewProtocol::resetTouches();
        advance(5);
        auto* opener = new Opener();
        opener->open = [this] { addLayer(new TouchLog()); };
        addLayer(opener);
        present();
        // Both presses are in the queue already, made once the opener was on screen, the second
        // 60 ms after the first.
        const Uint32 first = stampAfterPresent(sdl), second = first + 60;
        waitForTicks(sdl, second + 20);
        auto press = [&](Uint32 type, Uint32 stamp) {
            SDL_Event e = mouse(type, 100, 100);
            e.button.timestamp = c.stamped ? stamp : 0;
            return e;
        };
        g_log.clear();
        pump.handleEvent(press(SDL_MOUSEBUTTONDOWN, first));
        pump.handleEvent(press(SDL_MOUSEBUTTONUP, first + 20));
        EXPECT_EQ(g_log, (std::vector<std::string>{"opener began"}));
        advance(0.6);  // the frame that builds what the first press opened
        present();
        g_log.clear();
        pump.handleEvent(press(SDL_MOUSEBUTTONDOWN, second));
        pump.handleEvent(press(SDL_MOUSEBUTTONUP, second + 20));
        EXPECT_EQ(g_log, c.secondReached);
        scene->removeAllChildren();
    }
}

// Without the display server's time SDL tells only when it read an event; a press read late
// behind a slow frame was made after the queue was read before, and is given that, the earliest
// it can have been made. Here the first press, read after a frame of 0.75 s, opens a pop-up;
// the next press, made 0.75 s after it at the most and once a frame showed the pop-up, answers
// it: it is not the second of a double click.
TEST_F(PlatformEventsTest, APressReadLateBehindASlowFrameDoesNotMakeTheNextOneADoubleClick)
{
    const platform::SdlApi* sdl = platform::sdlApi();
    if (!sdl) GTEST_SKIP() << "SDL cannot be loaded";
    auto read = [this, sdl](std::vector<Uint32> types) {
        std::deque<SDL_Event> queue;
        for (Uint32 type : types) {
            queue.push_back(mouse(type, 100, 100));
            queue.back().button.timestamp = std::max<Uint32>(sdl->SDL_GetTicks(), 1);  // read now
        }
        pump.pump(
            [&queue](SDL_Event& e) {
                if (queue.empty()) return false;
                e = queue.front();
                queue.pop_front();
                return true;
            },
            nullptr);
    };
    scene->removeAllChildren();
    auto* opener = new Opener();
    opener->open = [this] { addLayer(new TouchLog()); };
    addLayer(opener);
    present();

    read({});  // a frame reads the queue: nothing yet
    std::this_thread::sleep_for(std::chrono::milliseconds(750));  // the next frame takes 0.75 s
    g_log.clear();
    read({SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP});  // the press made meanwhile
    EXPECT_EQ(g_log, (std::vector<std::string>{"opener began"}));
    present();
    const Uint32 seen = stampAfterPresent(sdl);
    read({});
    waitForTicks(sdl, seen);  // the press is made once the frame showed the pop-up
    g_log.clear();
    read({SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP});
    EXPECT_EQ(g_log, (std::vector<std::string>{"began 0 100,100", "ended 0 100,100"}));
}

TEST(InputPumpTimes, AnEventsTimeIsItsAgeBeforeNowOnTheMonotonicClock)
{
    struct Case {
        const char* name;
        Uint32 stamp, ticks;
        double now, made;
    };
    const Case cases[] = {
        {"made 250 ms ago", 1000, 1250, 50.0, 49.75},
        {"made now", 1250, 1250, 50.0, 50.0},
        {"across the milliseconds' wrap", 0xffffff00u, 0x64u, 50.0, 50.0 - 0x164 / 1000.0},
        {"stamped ahead of the ticks", 1300, 1250, 50.0, 50.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(platform::InputPump::madeAt(c.stamp, c.ticks, c.now), c.made);
    }
}

TEST_F(PlatformEventsTest, TheWheelGoesToTheFirstHandlerThatTakesIt)
{
    // Handlers are asked as for a touch: the newest first among equal priorities. The point is
    // in GL coordinates (y up from the bottom of the 320-point design).
    addLayer(new WheelLog("back", true));
    auto* front = new WheelLog("front", false);
    addLayer(front);
    present();
    struct Case {
        const char* name;
        SDL_Event event;
        bool handled;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"a notch down", wheel(10, 20, 0, -1), true, {"front 10,300 0,-1", "back 10,300 0,-1"}},
        {"a smooth device's fraction", wheel(10, 20, 0.25f, 0), true, {"front 10,300 0.25,0", "back 10,300 0.25,0"}},
        {"natural scrolling undone", wheel(4, 8, 0, 2, SDL_MOUSEWHEEL_FLIPPED), true,
         {"front 4,312 0,-2", "back 4,312 0,-2"}},
        {"a wheel made from touches", wheel(1, 1, 0, 1, SDL_MOUSEWHEEL_NORMAL, SDL_TOUCH_MOUSEID), false, {}},
        {"nothing turned", wheel(1, 1, 0, 0), true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_log.clear();
        EXPECT_EQ(pump.handleEvent(c.event), c.handled);
        EXPECT_EQ(g_log, c.log);
    }

    g_log.clear();
    front->removeFromParent();
    addLayer(new WheelLog("taker", true));
    present();
    pump.handleEvent(wheel(10, 20, 0, 1));
    EXPECT_EQ(g_log, (std::vector<std::string>{"taker 10,300 0,1"})) << "taken: nothing further down hears it";

    g_log.clear();
    director->getTouchDispatcher()->setDispatchEvents(false);
    pump.handleEvent(wheel(10, 20, 0, 1));
    director->getTouchDispatcher()->setDispatchEvents(true);
    EXPECT_TRUE(g_log.empty());
}

TEST_F(PlatformEventsTest, AResizedWindowStretchesTheDesignOverItsNewFrame)
{
    // The player drags the 480 x 320 window to 960 x 480: layouts keep their design points,
    // x and y scaled each on its own, and the pointer still lands on them.
    platform::SurfaceEvents events;
    veConnectWindowInput(events);
    addLayer(new WheelLog("wheel", true));
    events.resized(960, 480);
    pump.setFrameSize(960, 480);
    present();
    EXPECT_FLOAT_EQ(view->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(view->getScaleY(), 1.5f);
    EXPECT_EQ(view->getViewPortRect().size.width, 960);
    EXPECT_EQ(view->getViewPortRect().size.height, 480);
    EXPECT_EQ(director->getWinSize().width, 480);
    EXPECT_EQ(director->getWinSize().height, 320);

    pump.handleEvent(mouse(SDL_MOUSEBUTTONDOWN, 480, 240));
    pump.handleEvent(mouse(SDL_MOUSEBUTTONUP, 958, 478));
    pump.handleEvent(wheel(96, 48, 0, -1));
    events.resized(0, 0);  // minimised to nothing: the last size stays
    EXPECT_FLOAT_EQ(view->getScaleX(), 2.0f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"began 0 240,160", "ended 0 479,318", "wheel 48,288 0,-1"}));
}

TEST_F(PlatformEventsTest, TypedTextBackspaceAndReturnReachTheAttachedField)
{
    TextLog field;
    ASSERT_TRUE(field.attachWithIME());
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_TEXTINPUT;
    std::strcpy(e.text.text, "\xC3\xA9t\xC3\xA9");
    pump.handleEvent(e);
    std::memset(&e, 0, sizeof e);
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_BACKSPACE;
    pump.handleEvent(e);
    e.key.keysym.sym = SDLK_RETURN;
    pump.handleEvent(e);
    e.key.keysym.sym = SDLK_a; // letters arrive as text events, not keys
    EXPECT_FALSE(pump.handleEvent(e));
    EXPECT_EQ(g_log, (std::vector<std::string>{"text \xC3\xA9t\xC3\xA9", "backspace", "text \n"}));
}

TEST_F(PlatformEventsTest, WindowSurfaceCallbacksReachTheEngine)
{
    platform::SurfaceEvents events;
    veConnectWindowInput(events);
    TextLog field;
    ASSERT_TRUE(field.attachWithIME());
    events.touch(platform::TouchPhase::Began, 0, 4, 8, -1);
    events.touch(platform::TouchPhase::Cancelled, 0, 4, 8, -1);
    events.insertText("hi");
    events.deleteBackward();
    EXPECT_EQ(g_log, (std::vector<std::string>{"began 0 4,8", "cancelled 0 4,8", "text hi", "backspace"}));
}

class BackLog : public VeLayer {
public:
    bool touchBegan(VeTouch*, VeEvent*) override { return false; }
    void keyBackClicked() override { g_log.push_back("back"); }
};

SDL_Event key(SDL_Keycode sym)
{
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    return e;
}

TEST_F(PlatformEventsTest, AGameStandingStillTakesNoNewPressesAndLetsHeldOnesEnd)
{
    // In the background (its animation stopped) or paused, the game does not move: a press
    // made then would only act when it moves again. It is dropped; a press already held still
    // ends, so nothing stays pressed.
    struct Case {
        const char* name;
        void (*standStill)(VeDirector*);
        void (*moveAgain)(VeDirector*);
    };
    const Case cases[] = {
        {"background", [](VeDirector* d) { d->stopAnimation(); }, [](VeDirector* d) { d->startAnimation(); }},
        {"paused", [](VeDirector* d) { d->pause(); }, [](VeDirector* d) { d->resume(); }},
    };
    addLayer(new WheelLog("wheel", true));
    TextLog field;
    ASSERT_TRUE(field.attachWithIME());
    auto* back = new BackLog();
    addLayer(back);
    back->setKeypadEnabled(true);
    present();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_log.clear();
        pump.handleEvent(mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
        c.standStill(director);
        pump.handleEvent(finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
        pump.handleEvent(finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
        pump.handleEvent(mouse(SDL_MOUSEMOTION, 20, 10));
        pump.handleEvent(mouse(SDL_MOUSEBUTTONUP, 30, 10));
        pump.handleEvent(mouse(SDL_MOUSEBUTTONDOWN, 40, 40));
        pump.handleEvent(mouse(SDL_MOUSEBUTTONUP, 40, 40));
        pump.handleEvent(wheel(10, 20, 0, 1));
        pump.handleEvent(key(SDLK_ESCAPE));
        pump.handleEvent(key(SDLK_BACKSPACE));
        SDL_Event text;
        std::memset(&text, 0, sizeof text);
        text.type = SDL_TEXTINPUT;
        std::strcpy(text.text.text, "x");
        pump.handleEvent(text);
        EXPECT_EQ(g_log, (std::vector<std::string>{"began 0 10,10", "moved 0 20,10", "ended 0 30,10"}));

        g_log.clear();
        c.moveAgain(director);
        pump.handleEvent(mouse(SDL_MOUSEBUTTONDOWN, 50, 50));
        pump.handleEvent(mouse(SDL_MOUSEBUTTONUP, 50, 50));
        pump.handleEvent(key(SDLK_ESCAPE));
        pump.handleEvent(text);
        EXPECT_EQ(g_log, (std::vector<std::string>{"began 0 50,50", "ended 0 50,50", "back", "text x"}));
    }
}

TEST_F(PlatformEventsTest, AWindowThatLostItsPictureIsDrawnAgainThoughNothingChanged)
{
    platform::SurfaceEvents events;
    veConnectWindowInput(events);
    director->mainLoop();
    const unsigned int drawn = director->getDrawnFrames();
    director->mainLoop();
    ASSERT_EQ(director->getDrawnFrames(), drawn) << "a still scene is not drawn again";
    events.redraw();
    director->mainLoop();
    EXPECT_EQ(director->getDrawnFrames(), drawn + 1);
    director->mainLoop();
    EXPECT_EQ(director->getDrawnFrames(), drawn + 1) << "once drawn, the picture is true again";
}

TEST_F(PlatformEventsTest, KeyboardShowAndHideReachEveryDelegate)
{
    std::string error;
    platform::GLSurface* surface = test::sharedSurface(&error);
    ASSERT_NE(surface, nullptr) << error;
    veConnectKeyboardNotices(*surface);
    TextLog older, newer;
    surface->setIMEKeyboardState(true);
    surface->setIMEKeyboardState(true); // already open: nothing to report
    surface->setIMEKeyboardState(false);
    surface->setKeyboardListener(nullptr);
    surface->setIMEKeyboardState(true);
    surface->setIMEKeyboardState(false);
    EXPECT_EQ(g_log, (std::vector<std::string>{"will show", "will show", "did show", "did show", "will hide", "will hide",
                                               "did hide", "did hide"}));
}

} // namespace
} // namespace ve
