// Window events as SDL delivers them, through the platform pump and the engine's wiring, into
// the real GL view slots, touch dispatcher and text-input dispatcher.
#include "engine/input/VeIMEDispatcher.h"
#include "engine/input/VeInputBridge.h"
#include "engine/layers/VeLayer.h"
#include "tests/engine/InputInjection.h"
#include "tests/support/GLTestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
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

class PlatformEventsTest : public test::InputTest {
public:
    void SetUp() override
    {
        InputTest::SetUp();
        g_log.clear();
        auto* layer = new TouchLog();
        layer->init();
        layer->setTouchMode(kVeTouchesOneByOne);
        layer->setTouchEnabled(true);
        layer->autorelease();
        scene->addChild(layer);
        pump.setFrameSize(480, 320);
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
    events.touch(platform::TouchPhase::Began, 0, 4, 8);
    events.touch(platform::TouchPhase::Cancelled, 0, 4, 8);
    events.insertText("hi");
    events.deleteBackward();
    EXPECT_EQ(g_log, (std::vector<std::string>{"began 0 4,8", "cancelled 0 4,8", "text hi", "backspace"}));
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
