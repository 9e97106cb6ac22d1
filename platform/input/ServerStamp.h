#pragma once
// What a window-system message (SDL_SYSWMEVENT, on once setServerStamps asked for them) tells of
// the X11 event behind it: the X server's time of a press, a release or a pointer move, which
// the SDL event made from it follows in SDL's queue. SDL stamps its own events when it reads
// them, after any stall of the game; the server stamps them when the player made them. Wayland
// gives SDL 2 no such message, and an event a client sent (XSendEvent) carries whatever time
// its sender wrote: neither tells a time here.

#include <cstdint>

union SDL_Event;

namespace ve::platform {

struct ServerStamp {
    enum class Kind {
        NoTime,   // no server time
        Press,    // a pointer button went down
        Release,  // and up
        Motion,   // the pointer moved (or entered the window, which SDL reports as a move)
        Other,    // keys, property changes: a time only, for learning the server's clock
    };
    Kind kind = Kind::NoTime;
    std::uint32_t time = 0;  // the server's milliseconds
};

// The stamp of a window-system message; Kind::NoTime for anything else.
ServerStamp serverStampOf(const SDL_Event& message);
// SDL queues window-system messages only when asked; SDL must be loaded and its video started.
void setServerStamps(bool on);

} // namespace ve::platform
