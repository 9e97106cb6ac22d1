#include "platform/input/QueuedInput.h"

#include "platform/sdl/SdlApi.h"
#include "platform/sdl/X11Window.h"

#include <cstdio>
#include <string>
#include <utility>

namespace ve::platform {

namespace {

// Every kind of event a player's hands make, as ranges of SDL's event types.
constexpr std::pair<Uint32, Uint32> kInput[] = {
    {SDL_KEYDOWN, SDL_TEXTINPUT},       {SDL_TEXTEDITING_EXT, SDL_TEXTEDITING_EXT},
    {SDL_MOUSEMOTION, SDL_MOUSEWHEEL},  {SDL_FINGERDOWN, SDL_FINGERMOTION},
    {SDL_DOLLARGESTURE, SDL_MULTIGESTURE},
    // The server's times of the events dropped: no later event may take one for its own.
    {SDL_SYSWMEVENT, SDL_SYSWMEVENT},
};

}  // namespace

void dropQueuedInput(SDL_Window* window)
{
    const SdlApi* sdl = sdlApi();
    if (!sdl) return;
    std::string error;
    if (!syncWithX11Server(window, error) && !error.empty()) {
        // Only what has reached SDL's connection is dropped; the rest acts when read.
        std::fprintf(stderr, "velm: input made under the alert may still act: %s\n", error.c_str());
        std::fflush(stderr);
    }
    sdl->SDL_PumpEvents();
    for (const auto& [first, last] : kInput) sdl->SDL_FlushEvents(first, last);
}

}  // namespace ve::platform
