#include "platform/base/MessageBox.h"

#include "platform/sdl/SdlApi.h"

#include <cstdio>

namespace ve::platform {

namespace {
bool s_windowed = false;

MessageBoxObserver& observer()
{
    static MessageBoxObserver s_observer;
    return s_observer;
}
}  // namespace

void setMessageBoxWindowed(bool windowed) { s_windowed = windowed; }

void setMessageBoxObserver(MessageBoxObserver o) { observer() = std::move(o); }

void showMessageBox(const std::string& message, const std::string& title)
{
    if (observer())
        observer()(message, title);
    const SdlApi* sdl = s_windowed ? sdlApi() : nullptr;
    if (sdl && sdl->SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) == 0)
        return;
    std::fprintf(stderr, "velm: [%s] %s\n", title.c_str(), message.c_str());
    std::fflush(stderr);
}

}  // namespace ve::platform
