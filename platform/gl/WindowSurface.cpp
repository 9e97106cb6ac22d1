/*
 * Opens an SDL2 window with an OpenGL ES 2.0 context, trying the colour/depth/stencil layouts of
 * kRequests in order, and closes it again in end(). setEvents() builds an InputPump whose
 * callbacks capture this surface. pollEvents() drains SDL's queue through it, turning window
 * events into life-cycle callbacks via deliver() and size changes into frameResized(). The post…
 * methods push made-up events onto the same SDL queue, so they only take effect at the next
 * pollEvents(). imeOpen_ gates text and Backspace, and minimized_ keeps background and foreground
 * calls paired. Without setEvents(), pollEvents() handles window events only and input is dropped.
 */
#include "platform/gl/WindowSurface.h"
#include "platform/input/InputPump.h"

#include "platform/base/KeepLoaded.h"
#include "platform/input/QueuedInput.h"
#include "platform/input/ServerStamp.h"
#include "platform/sdl/AlertParent.h"
#include "platform/sdl/SdlApi.h"
#include "platform/sdl/X11Window.h"

#include <cstdio>
#include <cstdlib>

namespace ve::platform {

namespace {

// Only reached once create() has loaded SDL.
const SdlApi& sdl2() { return *sdlApi(); }

// One row of kRequests: the tier reported when this request works and the sizes asked for, where 0
// asks for no minimum.
struct TierRequest {
    ConfigTier tier;
    int red, green, blue, depth, stencil;
};

// Same preference order as the headless surface; the last entry asks for nothing in particular.
constexpr TierRequest kRequests[] = {
    {ConfigTier::Rgb565Depth24Stencil8, 5, 6, 5, 24, 8},
    {ConfigTier::Rgb565Depth16, 5, 6, 5, 16, 0},
    {ConfigTier::Rgb888Stencil8, 8, 8, 8, 0, 8},
    {ConfigTier::AnyEs2, 0, 0, 0, 0, 0},
};

// SDL's attributes are reset on every attempt, so a size asked for by a failed tier does not carry
// into the next one. No alpha and no multisampling are asked for at any tier.
void requestAttributes(const TierRequest& request)
{
    sdl2().SDL_GL_ResetAttributes();
    sdl2().SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    sdl2().SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    sdl2().SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    sdl2().SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    sdl2().SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    sdl2().SDL_GL_SetAttribute(SDL_GL_RED_SIZE, request.red);
    sdl2().SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, request.green);
    sdl2().SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, request.blue);
    sdl2().SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    sdl2().SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, request.depth);
    sdl2().SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, request.stencil);
}

// Whether the video driver SDL started puts windows on a screen. When no window system can be
// reached (a display that refused the connection), SDL falls back to drivers that draw nowhere:
// a window there is none, unless SDL_VIDEODRIVER asked for one (tests do).
bool shows(std::string& error)
{
    // Trace: with driver "dummy" and SDL_VIDEODRIVER unset, the result is false, and the error
    // names DISPLAY and WAYLAND_DISPLAY; with SDL_VIDEODRIVER=offscreen and driver "offscreen",
    // the result is true. `error` is only written when the result is false.
    const char* driver = sdl2().SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    if (name != "offscreen" && name != "dummy") return true;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked && name == asked) return true;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    error = "SDL: no window system to show a window on (DISPLAY=" + std::string(display ? display : "") +
            ", WAYLAND_DISPLAY=" + (wayland ? wayland : "") + "; SDL could only start its " + name + " driver)";
    return false;
}

// The value the created context actually got, or 0 if SDL cannot report it.
int glAttribute(SDL_GLattr attribute)
{
    int value = 0;
    sdl2().SDL_GL_GetAttribute(attribute, &value);
    return value;
}

}  // namespace

struct WindowSurface::Sdl {
    // Set only once SDL_InitSubSystem succeeded, so end() stops video only if it was started.
    bool videoStarted = false;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

WindowSurface::WindowSurface() : sdl_(std::make_unique<Sdl>()) {}

WindowSurface::~WindowSurface() { end(); }

std::unique_ptr<WindowSurface> WindowSurface::create(const WindowOptions& options,
                                                     std::string& error)
{
    // Rejected before SDL is loaded, so that there is nothing to undo.
    if (options.width <= 0 || options.height <= 0) {
        char text[96];
        std::snprintf(text, sizeof text, "SDL: invalid window size %dx%d", options.width,
                      options.height);
        error = text;
        return nullptr;
    }
    std::string why;
    if (!sdlApi(&why)) {
        error = "SDL: cannot load libSDL2: " + why;
        return nullptr;
    }
    // From here on, an early return destroys self, and the destructor's end() closes whatever was
    // opened, down to the video subsystem.
    std::unique_ptr<WindowSurface> self(new WindowSurface());
    Sdl& sdl = *self->sdl_;
    // The video and GL drivers SDL loads stay mapped until exit (platform/base/KeepLoaded.h).
    const std::set<std::string> before = loadedObjects();
    // The click that brings the window to the front acts, as in any desktop game: without this
    // SDL's X11 back end drops a press that arrives with the focus.
    sdl2().SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (sdl2().SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL: cannot start video: ") + sdl2().SDL_GetError();
        return nullptr;
    }
    sdl.videoStarted = true;
    if (!shows(error)) return nullptr;

    std::string lastError = "no attempt";
    // Each failed tier keeps SDL's error, destroys its window and tries the next. The loop stops
    // at the first tier that gives a context, so format_ records that tier with the sizes the
    // context really has.
    for (const TierRequest& request : kRequests) {
        requestAttributes(request);
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
        if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
        sdl.window = sdl2().SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                      SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
        if (sdl.window) sdl.context = sdl2().SDL_GL_CreateContext(sdl.window);
        if (sdl.context) {
            self->format_ = SurfaceFormat{request.tier,
                                          glAttribute(SDL_GL_RED_SIZE),
                                          glAttribute(SDL_GL_GREEN_SIZE),
                                          glAttribute(SDL_GL_BLUE_SIZE),
                                          glAttribute(SDL_GL_ALPHA_SIZE),
                                          glAttribute(SDL_GL_DEPTH_SIZE),
                                          glAttribute(SDL_GL_STENCIL_SIZE),
                                          glAttribute(SDL_GL_MULTISAMPLESAMPLES)};
            break;
        }
        lastError = sdl2().SDL_GetError();
        if (sdl.window) sdl2().SDL_DestroyWindow(sdl.window);
        sdl.window = nullptr;
    }
    // Only the last tier's error is reported when every tier failed.
    if (!sdl.context) {
        error = "SDL: cannot create an OpenGL ES 2.0 window: " + lastError;
        return nullptr;
    }
    if (sdl2().SDL_GL_MakeCurrent(sdl.window, sdl.context) != 0) {
        error = std::string("SDL: cannot make the context current: ") + sdl2().SDL_GetError();
        return nullptr;
    }
    keepLoadedSince(before);
    // The X server's time of each press comes in SDL's window-system messages (InputPump).
    setServerStamps(true);
    sdl2().SDL_GL_SetSwapInterval(0);  // the frame driver paces frames, not the display
    sdl2().SDL_StopTextInput();        // SDL starts with text input on; the game opens it on demand
    // The platform alert is made for this window, if the player can see it: over a window of
    // SDL's off-screen driver (the tests') no dialog comes up on whatever display is set.
    if (onWindowSystem(sdl.window)) {
        // The alert callback holds a raw pointer to this surface. end() calls clearAlertParent
        // with the window before the window goes.
        WindowSurface* surface = self.get();
        setAlertParent({sdl.window, [surface] { surface->dropQueuedInput(); }});
    }
    return self;
}

bool WindowSurface::makeCurrent()
{
    if (!isReady()) return false;
    return sdl2().SDL_GL_MakeCurrent(sdl_->window, sdl_->context) == 0;
}

bool WindowSurface::swapBuffers()
{
    if (!isReady()) return false;
    sdl2().SDL_GL_SwapWindow(sdl_->window);
    return true;
}

// The drawable size is in pixels. With SDL_WINDOW_ALLOW_HIGHDPI it can be larger than the window
// size that create(), setWindowSize() and the post… methods use. It is 0 once the surface has
// ended.
int WindowSurface::width() const
{
    if (!isReady()) return 0;
    int w = 0, h = 0;
    sdl2().SDL_GL_GetDrawableSize(sdl_->window, &w, &h);
    return w;
}

int WindowSurface::height() const
{
    if (!isReady()) return 0;
    int w = 0, h = 0;
    sdl2().SDL_GL_GetDrawableSize(sdl_->window, &w, &h);
    return h;
}

bool WindowSurface::isReady() const { return sdl_->context != nullptr; }

// Teardown runs in reverse order of create(): the alert parent, the current context, the context,
// the window, then the video subsystem. Resetting everything makes a second call do nothing and
// makes isReady() false.
void WindowSurface::end()
{
    Sdl& sdl = *sdl_;
    if (sdl.window) clearAlertParent(sdl.window);
    if (sdl.context) {
        if (sdl2().SDL_GL_GetCurrentContext() == sdl.context) sdl2().SDL_GL_MakeCurrent(nullptr, nullptr);
        sdl2().SDL_GL_DeleteContext(sdl.context);
    }
    if (sdl.window) sdl2().SDL_DestroyWindow(sdl.window);
    if (sdl.videoStarted) sdl2().SDL_QuitSubSystem(SDL_INIT_VIDEO);
    sdl = Sdl{};
    imeOpen_ = false;
    minimized_ = false;
}

void WindowSurface::setIMEKeyboardState(bool open)
{
    // Does nothing before create() succeeds or after end(), so no notices come then. SDL's text
    // input is switched between the two notices, so listeners see the old state at Will… and the
    // new state at Did….
    if (!isReady() || open == imeOpen_) return;
    notifyKeyboard(open ? KeyboardNotice::WillShow : KeyboardNotice::WillHide);
    imeOpen_ = open;
    if (open)
        sdl2().SDL_StartTextInput();
    else
        sdl2().SDL_StopTextInput();
    notifyKeyboard(open ? KeyboardNotice::DidShow : KeyboardNotice::DidHide);
}

void* WindowSurface::procAddress(const char* name) const { return sdl2().SDL_GL_GetProcAddress(name); }

void WindowSurface::postEvent(WindowEvent event)
{
    if (!isReady()) return;
    // The window id ties the event to this window. pollEvents() maps it back to the same
    // WindowEvent, for example Minimized to SDL_WINDOWEVENT_MINIMIZED and back to
    // deliver(Minimized).
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = sdl2().SDL_GetWindowID(sdl_->window);
    switch (event) {
    case WindowEvent::FocusLost: e.window.event = SDL_WINDOWEVENT_FOCUS_LOST; break;
    case WindowEvent::FocusGained: e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED; break;
    case WindowEvent::Minimized: e.window.event = SDL_WINDOWEVENT_MINIMIZED; break;
    case WindowEvent::Restored: e.window.event = SDL_WINDOWEVENT_RESTORED; break;
    case WindowEvent::Exposed: e.window.event = SDL_WINDOWEVENT_EXPOSED; break;
    case WindowEvent::CloseRequested: e.window.event = SDL_WINDOWEVENT_CLOSE; break;
    }
    sdl2().SDL_PushEvent(&e);
}

void WindowSurface::postMouse(TouchPhase phase, int x, int y)
{
    if (!isReady()) return;
    SDL_Event e{};
    const Uint32 windowId = sdl2().SDL_GetWindowID(sdl_->window);
    // Moved is sent as motion with the left button held. Every other phase is a left-button press
    // or release, so Ended and Cancelled both post a release.
    if (phase == TouchPhase::Moved) {
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = windowId;
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.type = phase == TouchPhase::Began ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = windowId;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = phase == TouchPhase::Began ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    sdl2().SDL_PushEvent(&e);
}

void WindowSurface::postWheel(int x, int y, float notchesRight, float notchesUp)
{
    if (!isReady()) return;
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = sdl2().SDL_GetWindowID(sdl_->window);
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    // The integer fields truncate toward zero (1.5 notches gives 1, -0.5 gives 0), and the precise
    // fields carry the fraction.
    e.wheel.x = static_cast<Sint32>(notchesRight);
    e.wheel.y = static_cast<Sint32>(notchesUp);
    e.wheel.preciseX = notchesRight;
    e.wheel.preciseY = notchesUp;
    e.wheel.mouseX = x;
    e.wheel.mouseY = y;
    sdl2().SDL_PushEvent(&e);
}

// Ignored unless the surface is ready and both sizes are positive.
void WindowSurface::setWindowSize(int width, int height)
{
    if (isReady() && width > 0 && height > 0) sdl2().SDL_SetWindowSize(sdl_->window, width, height);
}

// Each call replaces the pump. Its lambdas capture this and read events_, imeOpen_ and the
// callbacks at the moment of each call, so a callback that is set later still takes effect.
void WindowSurface::setEvents(SurfaceEvents events)
{
    events_ = std::move(events);
    InputCallbacks callbacks;
    callbacks.touches = [this](TouchPhase phase, int count, const int ids[], const float xs[], const float ys[],
                               double madeAt) {
        if (!events_.touch) return;
        // One callback for each touch point: count 2 calls touch twice, with ids[0] and ids[1],
        // both with the same phase and madeAt.
        for (int i = 0; i < count; ++i) events_.touch(phase, ids[i], xs[i], ys[i], madeAt);
    };
    // Text entry only reaches the game while it is open, as with an on-screen keyboard.
    callbacks.text = [this](const char* utf8, int length) {
        if (imeOpen_ && events_.insertText) events_.insertText(std::string(utf8, static_cast<size_t>(length)));
    };
    callbacks.backspace = [this] {
        if (imeOpen_ && events_.deleteBackward) events_.deleteBackward();
    };
    callbacks.back = [this] {
        if (events_.keyBack) events_.keyBack();
    };
    callbacks.wheel = [this](float x, float y, float notchesRight, float notchesUp) {
        if (events_.wheel) events_.wheel(x, y, notchesRight, notchesUp);
    };
    input_ = std::make_unique<InputPump>(std::move(callbacks));
}

// Returns 1 for each life-cycle callback that is due, whether it is set or not, and 0 otherwise;
// pollEvents() sums these.
int WindowSurface::deliver(WindowEvent event)
{
    auto call = [](const std::function<void()>& callback) {
        if (callback) callback();
        return 1;
    };
    switch (event) {
    // Another window has the keyboard now (or again): the game goes on as it was.
    case WindowEvent::FocusLost:
    case WindowEvent::FocusGained: return 0;
    case WindowEvent::Exposed:
        if (events_.redraw) events_.redraw();
        return 0;
    // SDL may report both HIDDEN and MINIMIZED for one minimise, and both map here. The first sets
    // minimized_ and calls enterBackground, and the second returns 0. Restored works the same way
    // for RESTORED and SHOWN.
    case WindowEvent::Minimized:
        if (minimized_) return 0;
        minimized_ = true;
        return call(events_.enterBackground);
    case WindowEvent::Restored:
        // Restoring from maximised is not a return from the background.
        if (!minimized_) return 0;
        minimized_ = false;
        return call(events_.enterForeground);
    case WindowEvent::CloseRequested: return call(events_.quit);
    }
    return 0;
}

// The pump gets the new size first. The resized callback is skipped for a zero size, which width()
// and height() give when the surface is not ready.
void WindowSurface::frameResized()
{
    // Input that follows in the same queue is already measured against the new size.
    const int w = width(), h = height();
    if (input_) input_->setFrameSize(w, h);
    if (w > 0 && h > 0 && events_.resized) events_.resized(w, h);
}

// The frame size is set before the queue is drained, so input is measured against the current
// drawable size.
int WindowSurface::pollEvents()
{
    if (!isReady()) return 0;
    int delivered = 0;
    if (input_) input_->setFrameSize(width(), height());

    auto poll = [](SDL_Event& e) { return sdl2().SDL_PollEvent(&e) != 0; };
    auto windowEvent = [this, &delivered](const SDL_Event& e) {
        switch (e.type) {
        case SDL_QUIT: delivered += deliver(WindowEvent::CloseRequested); break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST: delivered += deliver(WindowEvent::FocusLost); break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: delivered += deliver(WindowEvent::FocusGained); break;
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN: delivered += deliver(WindowEvent::Minimized); break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN: delivered += deliver(WindowEvent::Restored); break;
            case SDL_WINDOWEVENT_EXPOSED: delivered += deliver(WindowEvent::Exposed); break;
            case SDL_WINDOWEVENT_CLOSE: delivered += deliver(WindowEvent::CloseRequested); break;
            case SDL_WINDOWEVENT_SIZE_CHANGED: frameResized(); break;
            default: break;
            }
            break;
        default: break;
        }
    };
    // With a pump, it drives the polling and is given windowEvent for the window events. Without
    // one, only quit and window events are acted on, and SDL_SYSWMEVENT is skipped before
    // windowEvent is called.
    if (input_) {
        input_->pump(poll, windowEvent);
    } else {
        SDL_Event e;
        while (poll(e))
            if (e.type != SDL_SYSWMEVENT) windowEvent(e);
    }
    return delivered;
}

// 0 when the surface is not ready.
std::uint64_t WindowSurface::nativeWindow() const { return isReady() ? x11WindowOf(sdl_->window) : 0; }

// The namespace qualifier is needed because this member's own name hides the free function. The
// pump is told afterwards, so that it can cancel the touches it still holds.
void WindowSurface::dropQueuedInput()
{
    if (!isReady()) return;
    platform::dropQueuedInput(sdl_->window);
    if (input_) input_->inputDropped();
}

}  // namespace ve::platform
