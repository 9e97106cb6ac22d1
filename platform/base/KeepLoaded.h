#pragma once
// Shared objects that a library loads for itself (a GL driver brought in by EGL or SDL) and
// unloads again when it ends. The driver leaves what it made on first use behind when unloaded,
// where the leak checker can no longer tell whose it is; kept mapped until exit, that memory
// stays the driver's, and the next surface does not load the driver anew.
#include <set>
#include <string>

namespace ve::platform {

// The names of the shared objects mapped now.
std::set<std::string> loadedObjects();
// Keeps every shared object mapped now that was not in `before` until the process ends.
void keepLoadedSince(const std::set<std::string>& before);

}  // namespace ve::platform
