// The SDL window surface, run on SDL's off-screen video driver so it needs no display: it must
// render through a real ES2 context and turn window-manager events into life-cycle calls.

#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/clock/Clock.h"
#include "platform/gl/WindowSurface.h"
#include "platform/sdl/SdlApi.h"
#include "tests/support/GLTestSupport.h"

namespace ve::test {
namespace {

using platform::TouchPhase;
using platform::WindowEvent;

std::unique_ptr<platform::WindowSurface> makeWindow(std::string& error)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    return platform::WindowSurface::create({96, 48, "velm test"}, error);
}

TEST(WindowSurface, DrawsThroughAnEs2Context)
{
    std::string error;
    auto window = makeWindow(error);
    ASSERT_NE(window, nullptr) << error;
    EXPECT_TRUE(window->isReady());
    EXPECT_EQ(window->width(), 96);
    EXPECT_EQ(window->height(), 48);
    EXPECT_FALSE(window->format().describe().empty());

    glClearColor(1, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_TRUE(regionMatches(readFrame(*window), Region{0, 0, 96, 48}, Rgba{255, 255, 0, 255}, 8));
    EXPECT_TRUE(window->swapBuffers());

    window->end();
    EXPECT_FALSE(window->isReady());
    EXPECT_EQ(window->width(), 0);
    EXPECT_FALSE(window->swapBuffers());
}

// Asked for a window where no window system answers (a display that refused the connection),
// SDL falls back to its off-screen driver, whose windows nobody sees: that is no window, and the
// caller hears why instead of running on invisibly.
TEST(WindowSurface, NoWindowWithoutAWindowSystem)
{
    if (std::filesystem::exists("/dev/dri")) GTEST_SKIP() << "a DRM device: SDL could show a window on the console";
    struct Env {
        const char* name;
        const char* value;  // null: unset
    };
    const Env env[] = {{"SDL_VIDEODRIVER", nullptr}, {"DISPLAY", ":64999"}, {"WAYLAND_DISPLAY", nullptr}};
    std::vector<std::pair<std::string, std::string>> kept;
    for (const Env& e : env) {
        if (const char* was = getenv(e.name)) kept.emplace_back(e.name, was);
        if (e.value)
            setenv(e.name, e.value, 1);
        else
            unsetenv(e.name);
    }
    std::string error;
    auto window = platform::WindowSurface::create({96, 48, "velm test"}, error);
    for (const Env& e : env) unsetenv(e.name);
    for (const auto& [name, value] : kept) setenv(name.c_str(), value.c_str(), 1);
    EXPECT_EQ(window, nullptr);
    EXPECT_NE(error.find("no window system"), std::string::npos) << error;
    EXPECT_NE(error.find("DISPLAY=:64999"), std::string::npos) << error;
}

TEST(WindowSurface, WindowEventsDriveTheLifeCycle)
{
    std::string error;
    auto window = makeWindow(error);
    ASSERT_NE(window, nullptr) << error;
    window->pollEvents();  // whatever the window system queued on creation

    std::vector<std::string> calls;
    platform::SurfaceEvents events;
    events.enterBackground = [&] { calls.push_back("background"); };
    events.enterForeground = [&] { calls.push_back("foreground"); };
    events.redraw = [&] { calls.push_back("redraw"); };
    events.quit = [&] { calls.push_back("quit"); };
    window->setEvents(events);

    struct Step {
        WindowEvent event;
        std::vector<std::string> expected;
        int lifeCycle;  // how many of them are life-cycle calls
    };
    const Step steps[] = {
        {WindowEvent::FocusLost, {}, 0},  // another window has the keyboard: the game goes on
        {WindowEvent::FocusGained, {}, 0},
        {WindowEvent::Restored, {}, 0},  // restoring a window that was never minimised
        {WindowEvent::Minimized, {"background"}, 1},
        {WindowEvent::Minimized, {}, 0},  // already in the background
        {WindowEvent::FocusLost, {}, 0},
        {WindowEvent::Restored, {"foreground"}, 1},
        {WindowEvent::Exposed, {"redraw"}, 0},  // uncovered or shown again: its picture is gone
        {WindowEvent::Exposed, {"redraw"}, 0},
        {WindowEvent::CloseRequested, {"quit"}, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(static_cast<int>(step.event));
        calls.clear();
        window->postEvent(step.event);
        EXPECT_EQ(window->pollEvents(), step.lifeCycle);
        EXPECT_EQ(calls, step.expected);
    }

    // Unset callbacks are skipped, not called.
    window->setEvents({});
    window->postEvent(WindowEvent::Minimized);
    window->postEvent(WindowEvent::Exposed);
    EXPECT_EQ(window->pollEvents(), 1);
}

TEST(WindowSurface, MouseIsFingerZeroAndAHeldPressIsCancelledOnFocusLoss)
{
    std::string error;
    auto window = makeWindow(error);
    ASSERT_NE(window, nullptr) << error;
    window->pollEvents();

    std::vector<std::string> calls;
    platform::SurfaceEvents events;
    events.enterBackground = [&] { calls.push_back("background"); };
    // When each press was made, on the monotonic clock: the posted event's own time.
    std::vector<double> madeAt;
    events.touch = [&](TouchPhase phase, int id, float x, float y, double made) {
        if (phase == TouchPhase::Began) madeAt.push_back(made);
        static const char* names[] = {"began", "moved", "ended", "cancelled"};
        calls.push_back(std::string(names[static_cast<int>(phase)]) + " " + std::to_string(id) +
                        " " + std::to_string(static_cast<int>(x)) + "," +
                        std::to_string(static_cast<int>(y)));
    };
    window->setEvents(events);

    struct Step {
        const char* name;
        std::function<void()> act;
        std::vector<std::string> expected;
    };
    auto mouse = [&](TouchPhase phase, int x, int y) {
        return [&window, phase, x, y] { window->postMouse(phase, x, y); };
    };
    const Step steps[] = {
        {"press", mouse(TouchPhase::Began, 10, 20), {"began 0 10,20"}},
        {"drag", mouse(TouchPhase::Moved, 30, 5), {"moved 0 30,5"}},
        {"second press while held", mouse(TouchPhase::Began, 1, 1), {}},
        {"focus lost while held", [&] { window->postEvent(WindowEvent::FocusLost); }, {"cancelled 0 30,5"}},
        {"release after cancel", mouse(TouchPhase::Ended, 2, 2), {}},
        {"drag after cancel", mouse(TouchPhase::Moved, 3, 3), {}},
        {"press again", mouse(TouchPhase::Began, 40, 41), {"began 0 40,41"}},
        {"release", mouse(TouchPhase::Ended, 42, 43), {"ended 0 42,43"}},
        {"focus lost with nothing held", [&] { window->postEvent(WindowEvent::FocusLost); }, {}},
        {"press before minimising", mouse(TouchPhase::Began, 50, 51), {"began 0 50,51"}},
        {"minimised while held", [&] { window->postEvent(WindowEvent::Minimized); },
         {"cancelled 0 50,51", "background"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        calls.clear();
        step.act();
        window->pollEvents();
        EXPECT_EQ(calls, step.expected);
    }
    const double now = platform::MonotonicClock().now().toSeconds();
    ASSERT_EQ(madeAt.size(), 3u);
    for (double made : madeAt) {
        EXPECT_GE(made, 0.0);
        EXPECT_LE(made, now);
    }
}

TEST(WindowSurface, TheWheelAndAResizeReachTheirCallbacksInOrder)
{
    std::string error;
    auto window = makeWindow(error);
    ASSERT_NE(window, nullptr) << error;
    window->pollEvents();

    std::vector<std::string> calls;
    platform::SurfaceEvents events;
    events.touch = [&](TouchPhase phase, int id, float x, float y, double) {
        calls.push_back("touch " + std::to_string(static_cast<int>(phase)) + " " + std::to_string(id) + " " +
                        std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)));
    };
    events.wheel = [&](float x, float y, float right, float up) {
        char line[64];
        std::snprintf(line, sizeof line, "wheel %g,%g %g,%g", x, y, right, up);
        calls.push_back(line);
    };
    events.resized = [&](int w, int h) { calls.push_back("resized " + std::to_string(w) + "x" + std::to_string(h)); };
    window->setEvents(events);

    window->postWheel(10, 20, 0, -1);
    window->postWheel(10, 20, 0.5f, 0);
    window->setWindowSize(192, 120);
    window->postMouse(TouchPhase::Began, 190, 118);  // a corner that only the larger window has
    window->setWindowSize(192, 120);                 // the same size: nothing to report
    EXPECT_EQ(window->pollEvents(), 0) << "neither is a life-cycle event";
    EXPECT_EQ(calls, (std::vector<std::string>{"wheel 10,20 0,-1", "wheel 10,20 0.5,0", "resized 192x120",
                                               "touch 0 0 190,118"}));
    EXPECT_EQ(window->width(), 192);
    EXPECT_EQ(window->height(), 120);
}

// The touch callback's calls as "began 0 10,20".
std::function<void(TouchPhase, int, float, float, double)> recordTouches(std::vector<std::string>& calls)
{
    return [&calls](TouchPhase phase, int id, float x, float y, double) {
        static const char* names[] = {"began", "moved", "ended", "cancelled"};
        calls.push_back(std::string(names[static_cast<int>(phase)]) + " " + std::to_string(id) + " " +
                        std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)));
    };
}

// An event of the window's own as SDL's queue holds it, for what the surface cannot post.
void push(SDL_Event e)
{
    ASSERT_EQ(platform::sdlApi()->SDL_PushEvent(&e), 1);
}

SDL_Event key(SDL_Keycode sym)
{
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = sym;
    return e;
}

SDL_Event text(const char* utf8)
{
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", utf8);
    return e;
}

// A finger at (x, y) of the frame (0..1 in SDL).
SDL_Event finger(Uint32 type, float x, float y)
{
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 7;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Once the platform alert closes (it held the game while it stood), the input queued meanwhile is
// dropped, the window events queued with it act in their order, the touches held across it end
// as cancelled (their ends were dropped), and input made after it acts.
TEST(WindowSurface, InputQueuedUnderAnAlertIsDroppedAndWindowEventsStay)
{
    std::string error;
    auto window = makeWindow(error);
    ASSERT_NE(window, nullptr) << error;
    window->pollEvents();

    std::vector<std::string> calls;
    platform::SurfaceEvents events;
    events.touch = recordTouches(calls);
    events.keyBack = [&] { calls.push_back("back"); };
    events.insertText = [&](const std::string& t) { calls.push_back("text " + t); };
    events.wheel = [&](float, float, float, float) { calls.push_back("wheel"); };
    events.redraw = [&] { calls.push_back("redraw"); };
    events.resized = [&](int w, int h) { calls.push_back("resized " + std::to_string(w) + "x" + std::to_string(h)); };
    events.quit = [&] { calls.push_back("quit"); };
    window->setEvents(events);
    window->setIMEKeyboardState(true);

    // Held when the alert comes: the mouse and a finger.
    window->postMouse(TouchPhase::Began, 10, 20);
    push(finger(SDL_FINGERDOWN, 0.5f, 0.5f));
    window->pollEvents();
    EXPECT_EQ(calls, (std::vector<std::string>{"began 0 10,20", "began 1 48,24"}));

    // Made while it stands: the held touches' ends, a press and a drag of its own, keys, text,
    // the wheel, among window events.
    calls.clear();
    window->postMouse(TouchPhase::Moved, 30, 5);
    window->postEvent(WindowEvent::Exposed);
    window->postMouse(TouchPhase::Ended, 30, 5);
    push(finger(SDL_FINGERUP, 0.5f, 0.5f));
    window->postMouse(TouchPhase::Began, 40, 40);
    window->postMouse(TouchPhase::Moved, 41, 41);
    window->setWindowSize(192, 120);
    push(key(SDLK_ESCAPE));
    push(text("a"));
    push(key(SDLK_BACKSPACE));
    window->postWheel(10, 10, 0, 1);
    window->postEvent(WindowEvent::CloseRequested);
    window->dropQueuedInput();
    // After it: the release of the press made under it, a finger's lift never seen down, then
    // a whole press and a key.
    window->postMouse(TouchPhase::Ended, 42, 42);
    push(finger(SDL_FINGERUP, 0.25f, 0.25f));
    window->postMouse(TouchPhase::Began, 50, 51);
    window->postMouse(TouchPhase::Ended, 52, 53);
    push(key(SDLK_ESCAPE));
    window->pollEvents();
    EXPECT_EQ(calls, (std::vector<std::string>{"cancelled 0 10,20", "cancelled 1 48,24", "redraw", "resized 192x120",
                                               "quit", "began 0 50,51", "ended 0 52,53", "back"}));
}

// An alert raised by a press or a release comes while the game handles the events read with it:
// those were made before the alert and still act. A touch whose end was made under the alert ends
// as cancelled at the next reading, not from inside the callback that raised the alert, which the
// game is still dispatching.
TEST(WindowSurface, EventsReadWithThePressThatRaisedAnAlertStillAct)
{
    struct Case {
        const char* name;
        std::vector<std::pair<TouchPhase, int>> read;  // mouse events read in one batch, at (x, x)
        std::string raisedBy;                          // the call during which the alert stands
        std::pair<TouchPhase, int> underAlert;         // made while it stands
        std::vector<std::string> acted, thenActed;     // at this reading and the next
    };
    const Case cases[] = {
        {"raised by a release, a second press read with it",
         {{TouchPhase::Began, 10}, {TouchPhase::Ended, 10}, {TouchPhase::Began, 30}},
         "ended 0 10,10",
         {TouchPhase::Ended, 30},
         {"began 0 10,10", "ended 0 10,10", "began 0 30,30"},
         {"cancelled 0 30,30"}},
        {"raised by a press", {{TouchPhase::Began, 10}}, "began 0 10,10", {TouchPhase::Ended, 10},
         {"began 0 10,10"}, {"cancelled 0 10,10"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto window = makeWindow(error);
        ASSERT_NE(window, nullptr) << error;
        window->pollEvents();

        std::vector<std::string> calls;
        int depth = 0;
        const auto record = recordTouches(calls);
        platform::SurfaceEvents events;
        events.touch = [&](TouchPhase phase, int id, float x, float y, double made) {
            ++depth;
            record(phase, id, x, y, made);
            EXPECT_EQ(depth, 1) << "a touch reached the game from inside another: " << calls.back();
            if (calls.back() == c.raisedBy) {
                window->postMouse(c.underAlert.first, c.underAlert.second, c.underAlert.second);
                window->dropQueuedInput();  // the alert closes
            }
            --depth;
        };
        window->setEvents(events);

        for (const auto& [phase, at] : c.read) window->postMouse(phase, at, at);
        window->pollEvents();
        EXPECT_EQ(calls, c.acted);
        calls.clear();
        window->pollEvents();
        EXPECT_EQ(calls, c.thenActed);
    }
}

TEST(WindowSurface, KeyboardStateFollowsRequests)
{
    std::string error;
    auto window = makeWindow(error);
    ASSERT_NE(window, nullptr) << error;
    EXPECT_FALSE(window->isIMEKeyboardOpen());
    window->setIMEKeyboardState(true);
    EXPECT_TRUE(window->isIMEKeyboardOpen());
    window->setIMEKeyboardState(false);
    EXPECT_FALSE(window->isIMEKeyboardOpen());
}

}  // namespace
}  // namespace ve::test
