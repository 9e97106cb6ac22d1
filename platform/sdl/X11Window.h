#pragma once
// The X11 window behind an SDL window. SDL_syswm.h brings the X11 headers with it; they stay in
// X11Window.cpp.

#include <cstdint>

struct SDL_Window;

namespace ve::platform {

// The window's id on the X server, 0 when SDL runs on another window system.
std::uint64_t x11WindowOf(SDL_Window* window);

}  // namespace ve::platform
