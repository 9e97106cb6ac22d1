#pragma once
// Wall-clock time of day, as the director measures frame time.

namespace ve {

struct VeTimeval {
    long tv_sec;   // seconds
    long tv_usec;  // microseconds
};

// Fills `tp` (when given) with the time of day; the time zone is ignored. Always 0.
int getTimeOfDay(VeTimeval* tp, void* tz = nullptr);

}  // namespace ve
