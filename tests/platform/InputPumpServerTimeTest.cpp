// A press from an X window carries the time the X server gave it, not the time SDL read it: the
// pump pairs each window-system message SDL queues with the mouse event SDL makes of it, and
// moves the server's milliseconds onto the monotonic clock. Presses read behind a stall keep
// their spacing; events the server told no time of keep the time SDL read them.

#include <gtest/gtest.h>

#include "platform/clock/Clock.h"
#include "platform/input/InputPump.h"
#include "platform/sdl/SdlApi.h"

#include <SDL.h>
#include <SDL_syswm.h>  // last: the X11 headers' macros (None, Bool ...)

#include <chrono>
#include <deque>
#include <memory>
#include <thread>
#include <vector>

namespace ve::test {
namespace {

using platform::InputPump;
using platform::TouchPhase;

// What SDL's queue holds, in order: window-system messages (their X events kept alive here) and
// the SDL events made of them.
class Queue {
public:
    // An X event's message, read by SDL at `readTicks`.
    void message(int type, Time time, Uint32 readTicks, bool sent = false)
    {
        auto msg = std::make_unique<SDL_SysWMmsg>();
        SDL_VERSION(&msg->version);
        msg->subsystem = SDL_SYSWM_X11;
        msg->msg.x11.event.xbutton.type = type;
        msg->msg.x11.event.xbutton.send_event = sent;
        msg->msg.x11.event.xbutton.time = time;
        SDL_Event e{};
        e.type = SDL_SYSWMEVENT;
        e.syswm.timestamp = readTicks;
        e.syswm.msg = msg.get();
        m_messages.push_back(std::move(msg));
        m_events.push_back(e);
    }
    void button(Uint32 type, Uint32 readTicks)
    {
        SDL_Event e{};
        e.type = type;
        e.button.timestamp = readTicks;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = e.button.y = 10;
        m_events.push_back(e);
    }
    void motion(Uint32 readTicks)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.timestamp = readTicks;
        m_events.push_back(e);
    }
    bool poll(SDL_Event& e)
    {
        if (m_events.empty()) return false;
        e = m_events.front();
        m_events.pop_front();
        return true;
    }

private:
    std::deque<SDL_Event> m_events;
    std::vector<std::unique_ptr<SDL_SysWMmsg>> m_messages;
};

struct Pumped {
    std::vector<double> began;  // when each press was made, as the pump tells
    InputPump pump;

    Pumped()
        : pump([this] {
              platform::InputCallbacks callbacks;
              callbacks.touches = [this](TouchPhase phase, int, const int[], const float[], const float[],
                                         double madeAt) {
                  if (phase == TouchPhase::Began) began.push_back(madeAt);
              };
              return callbacks;
          }())
    {
        pump.setFrameSize(100, 100);
    }
    void read(Queue& queue)
    {
        pump.pump([&queue](SDL_Event& e) { return queue.poll(e); }, nullptr);
    }
};

class InputPumpServerTime : public ::testing::Test {
protected:
    void SetUp() override
    {
        sdl = platform::sdlApi();
        if (!sdl) GTEST_SKIP() << "SDL cannot be loaded";
        // SDL's milliseconds start at 0 on their first reading (again after a test before quit
        // SDL), and a stamp of 0 is an event made by hand, which tells no time: the cases
        // stamp their events as SDL would, a millisecond or more into its life.
        while (sdl->SDL_GetTicks() == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // SDL's milliseconds `ago` before the pump reads its queue.
    Uint32 ticks(int ago) const { return sdl->SDL_GetTicks() - static_cast<Uint32>(ago); }

    const platform::SdlApi* sdl = nullptr;
};

// A triple click whose first press was read at once and whose later two, made 100 ms apart,
// were read together 600 ms after the first (behind a frame that took that long): the presses
// stay 100 ms apart, as the server made them, however the server's clock is set and across its
// wrap.
TEST_F(InputPumpServerTime, PressesReadBehindAStallKeepTheServersSpacing)
{
    for (Time origin : {Time{5000}, Time{0xFFFFFFC0u}}) {
        SCOPED_TRACE(origin);
        Pumped pumped;
        const auto at = [origin](Time ms) { return (origin + ms) & 0xFFFFFFFFu; };
        Queue first;
        first.message(ButtonPress, at(0), ticks(700));
        first.button(SDL_MOUSEBUTTONDOWN, ticks(700));
        first.message(ButtonRelease, at(20), ticks(680));
        first.button(SDL_MOUSEBUTTONUP, ticks(680));
        pumped.read(first);
        Queue later;
        for (Time made : {Time{100}, Time{200}}) {
            later.message(ButtonPress, at(made), ticks(60));
            later.button(SDL_MOUSEBUTTONDOWN, ticks(60));
            later.message(ButtonRelease, at(made + 20), ticks(59));
            later.button(SDL_MOUSEBUTTONUP, ticks(59));
        }
        pumped.read(later);
        ASSERT_EQ(pumped.began.size(), 3u);
        EXPECT_NEAR(pumped.began[1] - pumped.began[0], 0.100, 1e-6);
        EXPECT_NEAR(pumped.began[2] - pumped.began[0], 0.200, 1e-6);
    }
}

// The same clicks told no time by the server: an event another client sent (its time is its
// sender's word), or no message at all (another window system): each is made when SDL read it.
// And a message lends its time only to the event made of it: a move after a press's message
// does not take the press's time.
TEST_F(InputPumpServerTime, WithoutTheServersTimeAPressIsMadeWhenRead)
{
    struct Case {
        const char* name;
        bool message;
        bool sent;
    };
    for (const Case& c : {Case{"sent by a client", true, true}, Case{"no message", false, false}}) {
        SCOPED_TRACE(c.name);
        Pumped pumped;
        Queue queue;
        // One reading of SDL's milliseconds for the whole queue: a machine that pauses this
        // thread between two readings would move one stamp and not the other.
        const Uint32 read = ticks(0);
        for (Uint32 ago : {700u, 60u}) {
            if (c.message) queue.message(ButtonPress, 5000, read - ago, c.sent);
            queue.button(SDL_MOUSEBUTTONDOWN, read - ago);
            queue.button(SDL_MOUSEBUTTONUP, read - ago);
        }
        pumped.read(queue);
        ASSERT_EQ(pumped.began.size(), 2u);
        EXPECT_NEAR(pumped.began[1] - pumped.began[0], 0.640, 0.0015);
    }

    // A press's message with no press behind it (SDL dropped the press) lends its time to
    // nothing: the move after it, and the press after that, which has no message, are made
    // when read; the next press with its own message is made when the server says.
    Pumped pumped;
    Queue queue;
    queue.message(MotionNotify, 7000, ticks(700));  // the clock learns: 7000 was read 700 ms ago
    queue.motion(ticks(700));
    queue.message(ButtonPress, 7100, ticks(650));
    queue.motion(ticks(650));
    queue.button(SDL_MOUSEBUTTONDOWN, ticks(60));  // made when read: 60 ms ago
    queue.button(SDL_MOUSEBUTTONUP, ticks(60));
    queue.message(ButtonPress, 7200, ticks(60));
    queue.button(SDL_MOUSEBUTTONDOWN, ticks(60));  // made 500 ms ago
    pumped.read(queue);
    ASSERT_EQ(pumped.began.size(), 2u);
    EXPECT_GT(pumped.began[0] - pumped.began[1], 0.4);
}

// A press read in a later reading of the queue was not there when the reading before began: it
// is given that instant, the earliest it can have been made, whether the server told its time
// (mapped by the lower bound the readings give the server's clock) or SDL only read it.
TEST_F(InputPumpServerTime, APressIsMadeNoEarlierThanTheReadingBeforeItBegan)
{
    for (const bool message : {true, false}) {
        SCOPED_TRACE(message ? "the server's time" : "read by SDL");
        Pumped pumped;
        Queue first;
        if (message) first.message(MotionNotify, 9000, ticks(0));  // the clock learns from a move
        const double before = platform::MonotonicClock().now().toSeconds();
        pumped.read(first);
        const double after = platform::MonotonicClock().now().toSeconds();
        // The later press comes some milliseconds after the first reading, as any press a hand
        // makes does: SDL's stamps are whole milliseconds, so a press stamped within one of
        // the reading could be placed on either side of it.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Queue later;
        if (message) later.message(ButtonPress, 9500, ticks(0));
        later.button(SDL_MOUSEBUTTONDOWN, ticks(0));
        later.button(SDL_MOUSEBUTTONUP, ticks(0));
        pumped.read(later);
        ASSERT_EQ(pumped.began.size(), 1u);
        EXPECT_GE(pumped.began[0], before);
        EXPECT_LE(pumped.began[0], after);
    }
}

} // namespace
} // namespace ve::test
