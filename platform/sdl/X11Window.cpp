#include "platform/sdl/X11Window.h"

#include "platform/sdl/SdlApi.h"

#include <SDL_syswm.h>

namespace ve::platform {

std::uint64_t x11WindowOf(SDL_Window* window)
{
    const SdlApi* sdl = sdlApi();
    if (!sdl || !window) return 0;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!sdl->SDL_GetWindowWMInfo(window, &info)) return 0;
#if defined(SDL_VIDEO_DRIVER_X11)
    if (info.subsystem == SDL_SYSWM_X11) return static_cast<std::uint64_t>(info.info.x11.window);
#endif
    return 0;
}

}  // namespace ve::platform
