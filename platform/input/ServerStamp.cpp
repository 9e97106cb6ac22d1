/*
 * Reads the X server's time out of a window-system message that wraps an X11 event, sorting it by
 * the kind of event, and switches SDL's queuing of such messages on or off. When built without
 * SDL's X11 driver, every message yields a NoTime stamp.
 */
#include "platform/input/ServerStamp.h"

#include "platform/sdl/SdlApi.h"

// The X11 event inside SDL's message; the X headers stay in this file.
#include <SDL_syswm.h>

namespace ve::platform {

ServerStamp serverStampOf(const SDL_Event& message)
{
    ServerStamp stamp;
#if defined(SDL_VIDEO_DRIVER_X11)
    // Only an X11 message carries an XEvent; any other event or subsystem keeps the default NoTime
    // stamp.
    if (message.type != SDL_SYSWMEVENT || !message.syswm.msg || message.syswm.msg->subsystem != SDL_SYSWM_X11)
        return stamp;
    const XEvent& x = message.syswm.msg->msg.x11.event;
    if (x.xany.send_event) return stamp;  // its time is its sender's word
    switch (x.type) {
    case ButtonPress: stamp = {ServerStamp::Kind::Press, static_cast<std::uint32_t>(x.xbutton.time)}; break;
    case ButtonRelease: stamp = {ServerStamp::Kind::Release, static_cast<std::uint32_t>(x.xbutton.time)}; break;
    case MotionNotify: stamp = {ServerStamp::Kind::Motion, static_cast<std::uint32_t>(x.xmotion.time)}; break;
    case EnterNotify:
    case LeaveNotify: stamp = {ServerStamp::Kind::Motion, static_cast<std::uint32_t>(x.xcrossing.time)}; break;
    case KeyPress:
    case KeyRelease: stamp = {ServerStamp::Kind::Other, static_cast<std::uint32_t>(x.xkey.time)}; break;
    case PropertyNotify: stamp = {ServerStamp::Kind::Other, static_cast<std::uint32_t>(x.xproperty.time)}; break;
    default: break;
    }
    // X's CurrentTime is zero, so a zero time falls back to NoTime rather than passing for a real
    // server millisecond.
    if (stamp.time == 0) stamp = {};  // CurrentTime: no time given
#else
    (void)message;
#endif
    return stamp;
}

void setServerStamps(bool on)
{
    if (const SdlApi* sdl = sdlApi()) sdl->SDL_EventState(SDL_SYSWMEVENT, on ? SDL_ENABLE : SDL_DISABLE);
}

} // namespace ve::platform
