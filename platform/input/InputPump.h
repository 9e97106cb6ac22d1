#pragma once
// Turns SDL2 input events into the engine's input calls: the mouse is finger 0, touch fingers
// get ids from 1, positions are frame pixels with the origin at the top left; the mouse wheel
// is a scroll at the pointer, counted in notches; typed text arrives as UTF-8, Backspace as a
// delete and Return as a newline; Escape is the back key; losing focus mid-press cancels the
// touch, and so does input dropped behind the press (inputDropped). A touch carries the earliest
// it can have been made, on the monotonic clock (MonotonicClock): on X11 by the time the X
// server gave the press (ServerStamp, moved onto the monotonic clock by ServerClock), so that
// presses made 100 ms apart stay 100 ms apart however long a frame held them up; otherwise,
// where SDL tells only when it read the event, the start of the reading of the queue before (the
// event was not there yet then): a press read late behind a slow frame is not taken as made just
// before the press that follows it. The window's event loop hands SDL's queue to pump; the engine
// installs the callbacks, and nothing here knows the engine.

#include "platform/gl/WindowSurface.h"

#include "platform/input/ServerClock.h"
#include "platform/input/ServerStamp.h"

#include <cstdint>
#include <functional>
#include <map>

union SDL_Event;

namespace ve::platform {

struct InputCallbacks {
    // `madeAt`: the earliest the touches can have been made, in seconds on the monotonic clock;
    // negative when the event did not tell.
    std::function<void(TouchPhase phase, int count, const int ids[], const float xs[], const float ys[],
                       double madeAt)>
        touches;
    std::function<void(const char* utf8, int length)> text;
    std::function<void()> backspace;
    std::function<void()> back;
    // The wheel turned with the pointer at (x, y): notches to the right and away from the
    // player (up), fractional for smooth-scrolling devices; "natural" scrolling is undone so
    // that up always means the content above.
    std::function<void(float x, float y, float notchesRight, float notchesUp)> wheel;
};

class InputPump {
public:
    explicit InputPump(InputCallbacks callbacks) : m_callbacks(std::move(callbacks)) {}

    // Frame size in pixels: finger positions (0..1 in SDL) are scaled to it, and mouse
    // positions are scaled from the window's size to it.
    void setFrameSize(int width, int height);
    // Everything SDL has queued, read at once through `poll` (SDL_PollEvent) and then handled in
    // order: input here, then each event handed to `then` (window-system messages, which only
    // carry the server's times, excepted). The batch's server times are all learned before any
    // of its input is handled (ServerClock).
    void pump(const std::function<bool(SDL_Event&)>& poll, const std::function<void(const SDL_Event&)>& then);
    // One event on its own, with no server time and taken as made when SDL read it; true when it
    // was input handled here.
    bool handleEvent(const SDL_Event& event);
    // Input queued after the last reading was dropped (QueuedInput): the touches held now lost
    // their ends with it, and end as cancelled before the next events are handled. Not at once:
    // the drop may come from inside a touch callback of this pump (an alert a release raised),
    // and the events read with that release were made before it and still act.
    void inputDropped() { m_cancelHeld = true; }

    // When an event stamped `stamp` (SDL's milliseconds since it started) was made as far as
    // SDL tells, on the monotonic clock that reads `now` seconds while SDL's reads `ticksNow`:
    // SDL stamps an event when it reads it.
    static double madeAt(std::uint32_t stamp, std::uint32_t ticksNow, double now);

private:
    bool handle(const SDL_Event& event, const ServerStamp& server);
    // `stamp`: SDL's, 0 for an event made by hand; `server`: the X server's, if it gave one.
    void deliver(TouchPhase phase, int id, float x, float y, std::uint32_t stamp, const ServerStamp& server = {});
    // Window units of a mouse event to frame pixels (they differ on a high-density display).
    void windowToFrame(unsigned int windowId, float& sx, float& sy) const;
    struct Finger {
        int id;
        float x, y;  // where it was last
    };
    Finger* fingerSlot(std::int64_t fingerId, bool create);
    // Ends a held mouse press as cancelled; false when none is held.
    bool cancelMouse(std::uint32_t stamp);
    void cancelHeld();

    InputCallbacks m_callbacks;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    bool m_mouseDown = false;
    float m_lastX = 0, m_lastY = 0;
    std::map<std::int64_t, Finger> m_fingers;  // by SDL's finger id
    int m_nextFingerId = 1;
    ServerClock m_serverClock;
    double m_lastPumpStart = -1;   // when the last pump began reading the queue (monotonic)
    double m_madeAfter = -1;       // while a batch is handled: the pump before it began then
    bool m_cancelHeld = false;     // inputDropped() since the last pump
};

} // namespace ve::platform
