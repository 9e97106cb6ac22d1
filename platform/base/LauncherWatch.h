#pragma once
// Ending with the process that started this one. A program started by a launcher (a script, a
// test) asks the system to send it SIGTERM when that launcher ends, however it ends (killed
// outright included), and takes SIGTERM as its stop.

#include <string>

namespace ve::platform {

// This process's parent as of now. Taken first thing, while the launcher is surely there.
long parentProcess();

// Has SIGTERM sent to this process when its parent ends. `launcher` is the process that must be
// the parent: false, with the reason in `error`, when the watch cannot be set or the parent is
// no longer `launcher` (it ended before the watch was set, so no signal would ever come).
bool endWithLauncher(long launcher, std::string& error);

}  // namespace ve::platform
