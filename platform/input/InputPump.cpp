#include "platform/input/InputPump.h"

#include "platform/clock/Clock.h"
#include "platform/sdl/SdlApi.h"

#include <cstring>
#include <utility>
#include <vector>

namespace ve::platform {

void InputPump::setFrameSize(int width, int height)
{
    m_frameWidth = width;
    m_frameHeight = height;
}

double InputPump::madeAt(std::uint32_t stamp, std::uint32_t ticksNow, double now)
{
    // Unsigned, the age stays right when the milliseconds wrap (every 49 days).
    const std::uint32_t ageMs = ticksNow - stamp;
    // A stamp ahead of the ticks (never from SDL itself) is taken as made now.
    if (ageMs > 0x7fffffffu) return now;
    return now - ageMs / 1000.0;
}

void InputPump::deliver(TouchPhase phase, int id, float x, float y, std::uint32_t stamp, const ServerStamp& server)
{
    if (id == 0) {
        m_lastX = x;
        m_lastY = y;
    }
    if (!m_callbacks.touches) return;
    const ServerStamp::Kind kind = phase == TouchPhase::Began   ? ServerStamp::Kind::Press
                                   : phase == TouchPhase::Ended ? ServerStamp::Kind::Release
                                   : phase == TouchPhase::Moved ? ServerStamp::Kind::Motion
                                                                : ServerStamp::Kind::NoTime;
    double made = -1.0;
    if (kind != ServerStamp::Kind::NoTime && server.kind == kind && m_serverClock.known()) {
        made = m_serverClock.madeAt(server.time);
    } else if (const SdlApi* sdl = stamp != 0 ? sdlApi() : nullptr) {
        // An event made by hand (a stamp of 0) tells no time; one from SDL has SDL loaded already.
        // SDL stamps an event when it reads it: it was made after the queue was read before.
        made = madeAt(stamp, sdl->SDL_GetTicks(), MonotonicClock().now().toSeconds());
        if (m_madeAfter >= 0 && m_madeAfter < made) made = m_madeAfter;
    }
    m_callbacks.touches(phase, 1, &id, &x, &y, made);
}

void InputPump::pump(const std::function<bool(SDL_Event&)>& poll, const std::function<void(const SDL_Event&)>& then)
{
    struct Read {
        SDL_Event event;
        ServerStamp server;
    };
    std::vector<Read> batch;
    // The server's times with SDL's (when SDL read them), learned once the queue is drained.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> learned;
    // The server time of the message just read: SDL queues an X event's message right before
    // the events it makes of it (a window event, such as the pointer entering, may come first).
    // The first pointer event after it takes it or, of another kind, ends it: it lends its time
    // to nothing else.
    ServerStamp pending;
    if (m_cancelHeld) {
        m_cancelHeld = false;
        cancelHeld();
    }
    // What this reading finds was not there when the one before began.
    const double madeAfter = m_lastPumpStart;
    m_lastPumpStart = MonotonicClock().now().toSeconds();
    SDL_Event event;
    while (poll(event)) {
        if (event.type == SDL_SYSWMEVENT) {
            // The message lives only until the next poll: its time is taken now.
            pending = serverStampOf(event);
            if (pending.kind != ServerStamp::Kind::NoTime) learned.emplace_back(pending.time, event.common.timestamp);
            continue;
        }
        const ServerStamp::Kind kind = event.type == SDL_MOUSEBUTTONDOWN ? ServerStamp::Kind::Press
                                       : event.type == SDL_MOUSEBUTTONUP ? ServerStamp::Kind::Release
                                       : event.type == SDL_MOUSEMOTION   ? ServerStamp::Kind::Motion
                                                                         : ServerStamp::Kind::NoTime;
        ServerStamp server;
        if (kind != ServerStamp::Kind::NoTime || event.type == SDL_MOUSEWHEEL) {
            if (pending.kind == kind) server = pending;
            pending = {};
        }
        batch.push_back({event, server});
    }
    if (!learned.empty()) {
        const SdlApi* sdl = sdlApi();
        const std::uint32_t ticksNow = sdl ? sdl->SDL_GetTicks() : 0;
        const double now = MonotonicClock().now().toSeconds();
        for (const auto& [server, read] : learned)
            m_serverClock.learn(server, sdl && read != 0 ? madeAt(read, ticksNow, now) : now, madeAfter);
    }
    m_madeAfter = madeAfter;
    for (const Read& read : batch) {
        handle(read.event, read.server);
        if (then) then(read.event);
    }
    m_madeAfter = -1;
}

InputPump::Finger* InputPump::fingerSlot(std::int64_t fingerId, bool create)
{
    auto it = m_fingers.find(fingerId);
    if (it != m_fingers.end()) return &it->second;
    if (!create) return nullptr;
    // Ids stay small and are reused once every finger is up, like the platform's own.
    if (m_fingers.empty()) m_nextFingerId = 1;
    return &m_fingers.emplace(fingerId, Finger{m_nextFingerId++, 0, 0}).first->second;
}

bool InputPump::cancelMouse(std::uint32_t stamp)
{
    if (!m_mouseDown) return false;
    m_mouseDown = false;
    deliver(TouchPhase::Cancelled, 0, m_lastX, m_lastY, stamp);
    return true;
}

void InputPump::cancelHeld()
{
    cancelMouse(0);
    // A finger cancelled keeps no slot: its later motion and lift are a finger's never seen down.
    const std::map<std::int64_t, Finger> fingers = std::move(m_fingers);
    m_fingers.clear();
    for (const auto& held : fingers) deliver(TouchPhase::Cancelled, held.second.id, held.second.x, held.second.y, 0);
}

void InputPump::windowToFrame(unsigned int windowId, float& sx, float& sy) const
{
    sx = sy = 1.0f;
    const SdlApi* sdl = windowId ? sdlApi() : nullptr; // events come from a loaded SDL
    SDL_Window* window = sdl ? sdl->SDL_GetWindowFromID(windowId) : nullptr;
    if (!window) return;
    int ww = 0, wh = 0;
    sdl->SDL_GetWindowSize(window, &ww, &wh);
    if (ww > 0 && wh > 0 && m_frameWidth > 0 && m_frameHeight > 0) {
        sx = static_cast<float>(m_frameWidth) / ww;
        sy = static_cast<float>(m_frameHeight) / wh;
    }
}

bool InputPump::handleEvent(const SDL_Event& event) { return handle(event, {}); }

bool InputPump::handle(const SDL_Event& event, const ServerStamp& server)
{
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION: {
        // Touches also arrive as synthetic mouse events; the finger events carry them already.
        const bool fromTouch = event.type == SDL_MOUSEMOTION ? event.motion.which == SDL_TOUCH_MOUSEID
                                                             : event.button.which == SDL_TOUCH_MOUSEID;
        if (fromTouch) return false;
        float sx = 1.0f, sy = 1.0f;
        windowToFrame(event.type == SDL_MOUSEMOTION ? event.motion.windowID : event.button.windowID, sx, sy);
        if (event.type == SDL_MOUSEMOTION) {
            if (!m_mouseDown) return false;
            deliver(TouchPhase::Moved, 0, event.motion.x * sx, event.motion.y * sy, event.motion.timestamp, server);
            return true;
        }
        if (event.button.button != SDL_BUTTON_LEFT) return false;
        const float x = event.button.x * sx, y = event.button.y * sy;
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            if (m_mouseDown) return true;
            m_mouseDown = true;
            deliver(TouchPhase::Began, 0, x, y, event.button.timestamp, server);
        } else {
            if (!m_mouseDown) return true;
            m_mouseDown = false;
            deliver(TouchPhase::Ended, 0, x, y, event.button.timestamp, server);
        }
        return true;
    }

    case SDL_MOUSEWHEEL: {
        if (event.wheel.which == SDL_TOUCH_MOUSEID) return false;
        float sx = 1.0f, sy = 1.0f;
        windowToFrame(event.wheel.windowID, sx, sy);
        const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        // The precise amounts carry a smooth-scrolling device's fractions; whole notches are
        // in both.
        const bool precise = event.wheel.preciseX != 0.0f || event.wheel.preciseY != 0.0f;
        const float right = (precise ? event.wheel.preciseX : static_cast<float>(event.wheel.x)) * flip;
        const float up = (precise ? event.wheel.preciseY : static_cast<float>(event.wheel.y)) * flip;
        if (right == 0.0f && up == 0.0f) return true;
        if (m_callbacks.wheel) m_callbacks.wheel(event.wheel.mouseX * sx, event.wheel.mouseY * sy, right, up);
        return true;
    }

    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const float x = event.tfinger.x * m_frameWidth;
        const float y = event.tfinger.y * m_frameHeight;
        const bool down = event.type == SDL_FINGERDOWN;
        Finger* finger = fingerSlot(event.tfinger.fingerId, down);
        if (!finger) return true; // a finger we never saw go down
        finger->x = x;
        finger->y = y;
        const int id = finger->id;
        if (event.type == SDL_FINGERUP) m_fingers.erase(event.tfinger.fingerId);
        deliver(down ? TouchPhase::Began : event.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved, id, x,
                y, event.tfinger.timestamp);
        return true;
    }

    case SDL_TEXTINPUT: {
        const size_t len = strnlen(event.text.text, sizeof(event.text.text));
        if (len > 0 && m_callbacks.text) m_callbacks.text(event.text.text, static_cast<int>(len));
        return true;
    }

    case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_BACKSPACE) {
            if (m_callbacks.backspace) m_callbacks.backspace();
            return true;
        }
        if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) {
            if (m_callbacks.text) m_callbacks.text("\n", 1);
            return true;
        }
        if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) {
            if (event.key.repeat == 0 && m_callbacks.back) m_callbacks.back();
            return true;
        }
        return false;

    case SDL_WINDOWEVENT:
        // Focus lost or minimised mid-press: the platform cancels the touch, as a phone does
        // on a call; the release may never arrive.
        return (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || event.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                event.window.event == SDL_WINDOWEVENT_HIDDEN) &&
               cancelMouse(event.window.timestamp);

    default:
        return false;
    }
}

} // namespace ve::platform
