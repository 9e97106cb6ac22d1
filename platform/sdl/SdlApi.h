#pragma once
// SDL2 and SDL2_mixer, loaded on first use (see SharedLibrary). Callers reach each function
// through the table under its own name: `sdl->SDL_CreateWindow(...)`.
#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

struct SDL_SysWMinfo;

#define VE_SDL_FUNCTIONS(X)                                                                             \
    X(SDL_CloseAudioDevice) X(SDL_CreateWindow) X(SDL_DestroyWindow) X(SDL_EventState) X(SDL_FlushEvents) X(SDL_GetCurrentVideoDriver) X(SDL_GetError) X(SDL_GetTicks)   \
    X(SDL_GetWindowFromID) X(SDL_GetWindowID)                                                          \
    X(SDL_GetWindowSize) X(SDL_GL_CreateContext) X(SDL_GL_DeleteContext) X(SDL_GL_GetAttribute)          \
    X(SDL_GL_GetCurrentContext) X(SDL_GL_GetDrawableSize) X(SDL_GL_GetProcAddress) X(SDL_GL_MakeCurrent) \
    X(SDL_GL_ResetAttributes) X(SDL_GL_SetAttribute) X(SDL_GL_SetSwapInterval) X(SDL_GL_SwapWindow)      \
    X(SDL_InitSubSystem) X(SDL_OpenAudioDevice) X(SDL_PollEvent) X(SDL_PumpEvents) X(SDL_PushEvent) X(SDL_QuitSubSystem) X(SDL_RWFromFile)        \
    X(SDL_RWclose) X(SDL_RWFromConstMem) X(SDL_SetHint) X(SDL_SetWindowSize)                            \
    X(SDL_ShowSimpleMessageBox) X(SDL_StartTextInput) X(SDL_StopTextInput) X(SDL_TLSCleanup)

#define VE_MIXER_FUNCTIONS(X)                                                                    \
    X(Mix_CloseAudio) X(Mix_FreeChunk) X(Mix_FreeMusic) X(Mix_HaltChannel) X(Mix_HaltMusic)       \
    X(Mix_Init) X(Mix_LoadMUSType_RW) X(Mix_LoadWAV_RW) X(Mix_OpenAudio) X(Mix_PauseMusic)              \
    X(Mix_PlayChannelTimed) X(Mix_PlayMusic) X(Mix_Quit) X(Mix_ResumeMusic) X(Mix_Volume)

namespace ve::platform {

#define VE_API_MEMBER(name) decltype(&::name) name = nullptr;
struct SdlApi {
    VE_SDL_FUNCTIONS(VE_API_MEMBER)
    // Declared in SDL_syswm.h, which brings the X11 headers along (platform/sdl/X11Window.cpp).
    SDL_bool(SDLCALL* SDL_GetWindowWMInfo)(SDL_Window* window, SDL_SysWMinfo* info) = nullptr;
};
struct MixerApi {
    VE_MIXER_FUNCTIONS(VE_API_MEMBER)
};
#undef VE_API_MEMBER

// The table, or null when the library cannot be loaded; `error` (when given) then says why.
const SdlApi* sdlApi(std::string* error = nullptr);
const MixerApi* mixerApi(std::string* error = nullptr);

}  // namespace ve::platform
