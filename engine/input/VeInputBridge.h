#pragma once
// Wires the platform's input events to the engine: touches and the mouse wheel to the
// director's GL view (which keeps the finger slots and feeds the touch dispatcher), text and
// backspace to the text-input dispatcher, the back key (Escape) to the keypad dispatcher, a
// resized window's frame size to the GL view. While the director stands still (its animation
// stopped in the background, or paused) new presses, keys and wheel turns are dropped.

#include "platform/gl/GLSurface.h"
#include "platform/input/InputPump.h"

namespace ve {

platform::InputCallbacks veEngineInputCallbacks();
// The same wiring for the window surface's own event callbacks; a window that lost its picture
// (uncovered, shown again) has the next frame drawn even when nothing in the scene changed.
void veConnectWindowInput(platform::SurfaceEvents& events);
// The surface's keyboard notices go to the text-input dispatcher's four keyboard dispatches.
void veConnectKeyboardNotices(platform::GLSurface& surface);

} // namespace ve
