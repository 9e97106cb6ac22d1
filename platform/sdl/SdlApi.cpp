/*
 * Loads SDL2 and SDL2_mixer by soname on the first call of sdlApi or mixerApi and fills each table
 * from the header's X-macro lists. The function-local statics make each library load happen once
 * per process.
 */
#include "platform/sdl/SdlApi.h"

#include "platform/base/SharedLibrary.h"

namespace ve::platform {

const SdlApi* sdlApi(std::string* error)
{
    static const BoundLibrary<SdlApi> s_sdl({"libSDL2-2.0.so.0"}, [](SharedLibrary& library, SdlApi& api) {
        bool ok = true;
        VE_SDL_FUNCTIONS(VE_BIND_FUNCTION)
        VE_BIND_FUNCTION(SDL_GetWindowWMInfo)
        return ok;
    });
    return s_sdl.api(error);
}

const MixerApi* mixerApi(std::string* error)
{
    static const BoundLibrary<MixerApi> s_mixer({"libSDL2_mixer-2.0.so.0"}, [](SharedLibrary& library, MixerApi& api) {
        bool ok = true;
        VE_MIXER_FUNCTIONS(VE_BIND_FUNCTION)
        return ok;
    });
    return s_mixer.api(error);
}

}  // namespace ve::platform
