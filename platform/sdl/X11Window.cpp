/*
 * Asks SDL for a window's window-system info and reads the X11 parts out of it. windowInfo fills
 * SDL_SysWMinfo through the loaded SDL table. The X11 branches, and the libX11 table loaded on
 * first use for XSync, exist only when SDL's headers define its X11 driver. Without it,
 * x11WindowOf gives 0 and syncWithX11Server gives false.
 */
#include "platform/sdl/X11Window.h"

#include "platform/base/SharedLibrary.h"
#include "platform/sdl/SdlApi.h"

#include <SDL_syswm.h>

namespace ve::platform {

namespace {

bool windowInfo(SDL_Window* window, SDL_SysWMinfo& info)
{
    const SdlApi* sdl = sdlApi();
    if (!sdl || !window) return false;
    // SDL_GetWindowWMInfo requires info.version to hold the SDL version compiled against, or the
    // call fails.
    SDL_VERSION(&info.version);
    return sdl->SDL_GetWindowWMInfo(window, &info) == SDL_TRUE;
}

#if defined(SDL_VIDEO_DRIVER_X11)
// SDL opens libX11 itself when it starts its X11 driver; this is the same library.
struct X11Api {
    decltype(&::XSync) XSync = nullptr;
};

const X11Api* x11Api(std::string* error)
{
    static const BoundLibrary<X11Api> s_x11({"libX11.so.6"}, [](SharedLibrary& library, X11Api& api) {
        bool ok = true;
        VE_BIND_FUNCTION(XSync)
        return ok;
    });
    return s_x11.api(error);
}
#endif

}  // namespace

std::uint64_t x11WindowOf(SDL_Window* window)
{
    SDL_SysWMinfo info;
    if (!windowInfo(window, info)) return 0;
#if defined(SDL_VIDEO_DRIVER_X11)
    // An X11 Window is an XID, so it is widened to 64 bits for callers that do not see the X11
    // headers.
    if (info.subsystem == SDL_SYSWM_X11) return static_cast<std::uint64_t>(info.info.x11.window);
#endif
    return 0;
}

bool onWindowSystem(SDL_Window* window)
{
    SDL_SysWMinfo info;
    return windowInfo(window, info) && info.subsystem != SDL_SYSWM_UNKNOWN;
}

bool syncWithX11Server(SDL_Window* window, std::string& error)
{
    SDL_SysWMinfo info;
    if (!windowInfo(window, info)) return false;
#if defined(SDL_VIDEO_DRIVER_X11)
    if (info.subsystem != SDL_SYSWM_X11) return false;
    std::string why;
    const X11Api* x11 = x11Api(&why);
    if (!x11) {
        error = "cannot load libX11: " + why;
        return false;
    }
    // Passing False keeps pending events in the queue instead of discarding them, which is what
    // lets SDL_PumpEvents read them afterwards.
    x11->XSync(info.info.x11.display, False);
    return true;
#else
    (void)error;
    return false;
#endif
}

}  // namespace ve::platform
