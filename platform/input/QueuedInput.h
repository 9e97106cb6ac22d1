#pragma once
// Input the window system queued for the game while the game could not read it: a platform
// alert (MessageBox) held the game's thread, and what the player pressed or typed on the game's
// window meanwhile was made blind, or meant for the alert, and must not act once the game reads
// its queue again.

struct SDL_Window;

namespace ve::platform {

// Reads everything the window system has made for SDL's windows up to now into SDL's queue (on
// X11 after a round trip to the server, so that nothing still on its way is missed) and removes
// the input from it: keys and text, mouse buttons, motion and wheel, fingers and gestures, with
// the window-system messages that carry their times (ServerStamp). Window events stay, in order:
// an expose, a resize, a close request, minimising and restoring still act. SDL's video must be
// running.
void dropQueuedInput(SDL_Window* window);

}  // namespace ve::platform
