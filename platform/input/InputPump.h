#pragma once
// Turns SDL2 input events into the engine's input calls: the mouse is finger 0, touch fingers
// get ids from 1, positions are frame pixels with the origin at the top left; the mouse wheel
// is a scroll at the pointer, counted in notches; typed text arrives as UTF-8, Backspace as a
// delete and Return as a newline; Escape is the back key; losing focus mid-press cancels the
// touch. A touch carries when it was made: the event's own time, moved onto the monotonic
// clock (MonotonicClock), so that a press queued behind a long frame keeps the moment the player
// made it. The window's event loop hands each event to handleEvent; the engine installs the
// callbacks, and nothing here knows the engine.

#include "platform/gl/WindowSurface.h"

#include <cstdint>
#include <functional>
#include <map>

union SDL_Event;

namespace ve::platform {

struct InputCallbacks {
    // `madeAt`: seconds on the monotonic clock when the touches were made, negative when the
    // event did not tell.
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
    // One event; true when it was input handled here.
    bool handleEvent(const SDL_Event& event);

    // When an event stamped `stamp` (SDL's milliseconds since it started) was made, on the
    // monotonic clock that reads `now` seconds while SDL's reads `ticksNow`.
    static double madeAt(std::uint32_t stamp, std::uint32_t ticksNow, double now);

private:
    void deliver(TouchPhase phase, int id, float x, float y, std::uint32_t stamp);
    // Window units of a mouse event to frame pixels (they differ on a high-density display).
    void windowToFrame(unsigned int windowId, float& sx, float& sy) const;
    int fingerSlot(std::int64_t fingerId, bool create);

    InputCallbacks m_callbacks;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    bool m_mouseDown = false;
    float m_lastX = 0, m_lastY = 0;
    std::map<std::int64_t, int> m_fingerIds;
    int m_nextFingerId = 1;
};

} // namespace ve::platform
