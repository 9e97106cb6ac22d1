#pragma once
// Floods of faults in what the server sends, said once per flood. The counts are kept by the
// modules that meet the faults; the logic frame says them.
#include <cstddef>

namespace qx {

// Faults of one kind in what the server sends (records dropped at a cap, updates for records
// not kept) are said once per flood, not once each: every fault is counted, and one line
// "<store>: <count> <what>" is written once a second of frames has passed without another of
// its kind, after a minute of one flood (counting then starts again) or at shutdown.
void countFault(const char* store, const char* what);
// The logic frame's part, with each frame's time.
void reportFaults(float dt);
// Every count not yet said (the logic frame's shutdown).
void reportAllFaults();

} // namespace qx
