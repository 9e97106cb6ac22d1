#pragma once
// The X11 window behind an SDL window. SDL_syswm.h brings the X11 headers with it; they stay in
// X11Window.cpp.

#include <cstdint>
#include <string>

struct SDL_Window;

namespace ve::platform {

// The window's id on the X server, 0 when SDL runs on another window system.
std::uint64_t x11WindowOf(SDL_Window* window);

// Whether the window lies on a window system SDL can name (X11, Wayland, ...) rather than on one
// of its drivers that draw nowhere (off-screen, dummy).
bool onWindowSystem(SDL_Window* window);

// A round trip to the X server on SDL's connection: once it returns, every event the server
// made for SDL's windows before it is in the connection's queue, where SDL_PumpEvents reads it.
// True on X11 once done; false on another window system, or (with `error` set) when libX11
// cannot be reached.
bool syncWithX11Server(SDL_Window* window, std::string& error);

}  // namespace ve::platform
