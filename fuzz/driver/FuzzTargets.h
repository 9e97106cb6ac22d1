// The fuzz targets of the seed-pass program, by name (the table is generated from fuzz/fuzz_*.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

struct FuzzTarget {
    const char* name;                                  // fuzz_<name>, as the target's file
    int (*testOneInput)(const std::uint8_t*, std::size_t);
    int (*initialize)(int*, char***);                  // null where the target has no set-up
    const char* (*asanOptions)();                      // its __asan_default_options, or null
};

extern const FuzzTarget kFuzzTargets[];
extern const std::size_t kFuzzTargetCount;
