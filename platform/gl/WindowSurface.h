#pragma once
// Windowed surface: an SDL2 window with an OpenGL ES 2.0 context, for interactive runs when a
// display exists. Window-manager events arrive through pollEvents() and are mapped to the
// application life-cycle callbacks the game reacts to.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/gl/GLSurface.h"

namespace ve::platform {

class InputPump;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// Callbacks of the window. On a desktop another window taking the keyboard focus interrupts
// nothing: the game goes on beside it. Minimising (or hiding) the window sends the game to the
// background and restoring brings it back. The left mouse button is finger 0, reported in frame
// pixels with the origin at the top left; a press still held when the window loses focus or is
// minimised is cancelled, since its release may never arrive. The wheel is a scroll at the
// pointer. The player may resize the window: the new frame size in pixels is reported before any
// input that follows it. A window uncovered or shown again has lost its picture: redraw asks for
// the picture to be drawn anew, changed or not. Unset callbacks are skipped.
struct SurfaceEvents {
    std::function<void()> enterBackground;
    std::function<void()> enterForeground;
    std::function<void()> redraw;
    std::function<void()> quit;
    // `madeAt`: when the touch was made, in seconds on the monotonic clock (negative: not told).
    std::function<void(TouchPhase phase, int id, float x, float y, double madeAt)> touch;
    std::function<void(const std::string& utf8)> insertText;  // only while text entry is open
    std::function<void()> deleteBackward;
    std::function<void()> keyBack;  // Escape: the phone's back key
    std::function<void(float x, float y, float notchesRight, float notchesUp)> wheel;
    std::function<void(int width, int height)> resized;
};

// The window-manager events the surface understands, in platform-neutral form.
enum class WindowEvent { FocusLost, FocusGained, Minimized, Restored, Exposed, CloseRequested };

struct WindowOptions {
    int width = kDefaultSurfaceWidth;
    int height = kDefaultSurfaceHeight;
    std::string title = "velm";
    // Whether the player may resize it; whoever allows it listens to SurfaceEvents::resized.
    bool resizable = false;
};

class WindowSurface final : public GLSurface {
public:
    // A shown window whose context is current, or nullptr with the reason in error. SDL's
    // video subsystem is started here and stopped when the surface ends; one window at a time.
    static std::unique_ptr<WindowSurface> create(const WindowOptions& options, std::string& error);
    ~WindowSurface() override;

    bool makeCurrent() override;
    bool swapBuffers() override;
    int width() const override;
    int height() const override;
    bool isReady() const override;
    void end() override;
    void setIMEKeyboardState(bool open) override;
    bool isIMEKeyboardOpen() const override { return imeOpen_; }
    void* procAddress(const char* name) const override;
    const SurfaceFormat& format() const override { return format_; }

    // Input (mouse, fingers, text, Backspace, Return) goes through one InputPump.
    void setEvents(SurfaceEvents events);
    // Drains the window system's queue and calls the matching callbacks. Returns how many
    // life-cycle callbacks (background, foreground, quit) were due (whether set or not).
    int pollEvents();
    // Put an event on the window system's own queue, as the window manager or the mouse
    // would; the next pollEvents() delivers it. Lets tests and scripted runs drive the window.
    // Positions are in window units.
    void postEvent(WindowEvent event);
    void postMouse(TouchPhase phase, int x, int y);
    void postWheel(int x, int y, float notchesRight, float notchesUp);
    // Resizes the window as the player would by dragging its border.
    void setWindowSize(int width, int height);
    // The window's id on the X server (shown once create() returned), 0 on another window
    // system: what tools outside the game find the window by.
    std::uint64_t nativeWindow() const;
    // Drops the input the window system has queued for the window up to now (keys, text, mouse,
    // wheel, fingers) and keeps its window events; the touches held end as cancelled before the
    // next events are handled. What the platform alert (MessageBox), which is made for this
    // window while it stands and holds the game meanwhile, does once it closes: nothing the
    // player pressed or typed on the game while it stood acts.
    void dropQueuedInput();

private:
    struct Sdl;
    WindowSurface();
    int deliver(WindowEvent event);
    void frameResized();

    std::unique_ptr<Sdl> sdl_;
    SurfaceEvents events_;
    SurfaceFormat format_;
    bool imeOpen_ = false;
    bool minimized_ = false;
    std::unique_ptr<InputPump> input_;
};

}  // namespace ve::platform
