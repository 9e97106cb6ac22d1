#pragma once
// The platform's alert: a dialog when the program runs in a window, otherwise one line on
// stderr. Returns once the alert is closed (or written).
//
// The dialog is made for the game's window while there is one (the window surface names it):
// it stands above that window and answers the mouse and keys however the player clicks the game
// meanwhile, and holds the game while it stands; once it closes, what the player pressed or
// typed on the game's window while it stood is dropped, and window events (an expose, a resize,
// a close request) still act. With no window, or called off the window's thread, it is made for
// no window. Called before a window exists (a start-up error), it is a dialog when
// setMessageBoxWindowed asked for windows. A dialog that cannot be shown is the stderr line,
// with the reason before it.
#include <functional>
#include <string>

namespace ve::platform {

void setMessageBoxWindowed(bool windowed);
void showMessageBox(const std::string& message, const std::string& title);

// Sees every alert before it is shown (scripted runs check what the player was told); an empty
// function removes it.
using MessageBoxObserver = std::function<void(const std::string& message, const std::string& title)>;
void setMessageBoxObserver(MessageBoxObserver observer);

}  // namespace ve::platform
