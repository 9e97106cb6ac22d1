#pragma once
// The platform's alert: a real dialog when the program runs in a window, otherwise one line
// on stderr. Returns once the alert is shown (or written).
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
