#pragma once
// Named steps of work whose records must hold together however the process dies between any two
// of them (a payment on its way through the store's, the purchase flow's and the server's
// records). One watcher may be set for the whole process; none is in a normal run, where
// passing a step costs one atomic load and no call.
#include <string_view>

namespace ve::platform {

// Told of each step passed, on the thread that passed it: its name and what it concerns (a
// file's path, a payment's id), which may be empty.
using StepWatcher = void (*)(std::string_view step, std::string_view detail);

// Sets the watcher; null: none.
void watchSteps(StepWatcher watcher);
void passStep(std::string_view step, std::string_view detail = {});

} // namespace ve::platform
