#pragma once
// The game's window as the parent of the platform alert (platform/base/MessageBox): an alert
// made for it is a transient of it, which the window manager keeps above it and hands the focus
// to when the window is clicked. The window surface names its window here while it has one.
// Platform-internal: nothing above platform/ sees SDL.
#include <functional>

struct SDL_Window;

namespace ve::platform {

struct AlertParent {
    SDL_Window* window = nullptr;
    // Called once an alert over the window has closed. The alert held the game's thread while
    // it stood: what the player pressed on the window meanwhile waits in its queue.
    std::function<void()> closed;
};

// Set on the thread that runs the window.
void setAlertParent(AlertParent parent);
// Forgets the parent if it is still `window`: alerts from then on have none.
void clearAlertParent(SDL_Window* window);
// The parent of an alert raised on the calling thread: an empty one when none is set, or on
// another thread than the window's, which must not touch the window.
AlertParent alertParent();

}  // namespace ve::platform
