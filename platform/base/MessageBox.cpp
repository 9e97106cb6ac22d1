#include "platform/base/MessageBox.h"

#include "platform/sdl/AlertParent.h"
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

// The alert as a dialog of its own; false when the program shows no windows or the dialog
// cannot be shown (said on stderr).
bool showDialog(const std::string& message, const std::string& title)
{
    // Made for the game's window, the dialog is its transient and modal: the window manager keeps
    // it above the game's window and hands it the focus when that window is clicked. Made for no
    // window, a click on the game raised the game over it, and the game, held here, could not
    // draw: the dialog's picture stayed on screen while its clicks and keys went to the game.
    const AlertParent parent = alertParent();
    if (!parent.window && !s_windowed) return false;
    std::string why;
    const SdlApi* sdl = sdlApi(&why);
    if (!sdl) {
        std::fprintf(stderr, "velm: the alert cannot be shown: cannot load libSDL2: %s\n", why.c_str());
        return false;
    }
    if (sdl->SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), parent.window) != 0) {
        std::fprintf(stderr, "velm: the alert cannot be shown: %s\n", sdl->SDL_GetError());
        return false;
    }
    if (parent.closed) parent.closed();
    return true;
}
}  // namespace

void setMessageBoxWindowed(bool windowed) { s_windowed = windowed; }

void setMessageBoxObserver(MessageBoxObserver o) { observer() = std::move(o); }

void showMessageBox(const std::string& message, const std::string& title)
{
    if (observer())
        observer()(message, title);
    if (showDialog(message, title))
        return;
    std::fprintf(stderr, "velm: [%s] %s\n", title.c_str(), message.c_str());
    std::fflush(stderr);
}

}  // namespace ve::platform
