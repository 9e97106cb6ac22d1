#pragma once
// The platform's alert: a real dialog when the program runs in a window, otherwise one line
// on stderr. Returns once the alert is shown (or written).
#include <string>

namespace ve::platform {

void setMessageBoxWindowed(bool windowed);
void showMessageBox(const std::string& message, const std::string& title);

}  // namespace ve::platform
