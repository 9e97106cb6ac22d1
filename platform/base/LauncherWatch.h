#pragma once
// Ending with the process that started this one. A program started by a launcher (a script, a
// test) watches that launcher process, whichever of its threads started it, and sends itself
// SIGTERM when the launcher ends, however it ends (killed outright included); it takes SIGTERM
// as its stop.

#include <string>

namespace ve::platform {

// This process's parent as of now. Taken first thing, while the launcher is surely there.
long parentProcess();

// Has SIGTERM sent to this process when the process `launcher` ends (not merely the thread that
// started this one: the system's parent-death signal follows that thread). `launcher` must be
// the parent: false, with the reason in `error`, when the watch cannot be set or the parent is
// no longer `launcher` (it ended before the watch was set, so no signal would ever come). A
// small thread that takes no signal waits for the launcher's end.
bool endWithLauncher(long launcher, std::string& error);

// As endWithLauncher, for a process further up: `ancestor` must be this process's parent, its
// parent's parent or further up the line (a script that started this one through shells and
// pipes). Without pidfds it is watched by its pid alone.
bool endWithAncestor(long ancestor, std::string& error);

}  // namespace ve::platform
