#include "platform/sdl/SdlApi.h"

#include "platform/base/SharedLibrary.h"

namespace ve::platform {

namespace {

#define VE_BIND(name) ok = ok && library.bind(api.name, #name);

// Members are made in order: the library, then the table bound from it.
struct LoadedSdl {
    SharedLibrary library{"libSDL2-2.0.so.0"};
    SdlApi api;
    bool ok = bindAll();

    bool bindAll()
    {
        bool ok = library.isOpen();
        VE_SDL_FUNCTIONS(VE_BIND)
        return ok;
    }
};

struct LoadedMixer {
    SharedLibrary library{"libSDL2_mixer-2.0.so.0"};
    MixerApi api;
    bool ok = bindAll();

    bool bindAll()
    {
        bool ok = library.isOpen();
        VE_MIXER_FUNCTIONS(VE_BIND)
        return ok;
    }
};

#undef VE_BIND

template <class Loaded>
auto tableOf(const Loaded& loaded, std::string* error) -> const decltype(loaded.api)*
{
    if (!loaded.ok && error) *error = loaded.library.error();
    return loaded.ok ? &loaded.api : nullptr;
}

}  // namespace

const SdlApi* sdlApi(std::string* error)
{
    static const LoadedSdl s_sdl;
    return tableOf(s_sdl, error);
}

const MixerApi* mixerApi(std::string* error)
{
    static const LoadedMixer s_mixer;
    return tableOf(s_mixer, error);
}

}  // namespace ve::platform
