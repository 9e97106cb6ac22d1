/*
 * Prints a failed assertion's expression, function, file, line and optional message to stderr,
 * then aborts the process.
 */
#include "platform/base/VeAssert.h"

#include <cstdio>
#include <cstdlib>

namespace ve {

void assertFailed(const char* expression, const char* message, const char* function, const char* file,
                  int line)
{
    std::fprintf(stderr, "Assertion failed: %s, function %s, file %s, line %d.%s%s\n", expression, function,
                 file, line, message ? " " : "", message ? message : "");
    // Flushed first, because abort ends the process without normal cleanup.
    std::fflush(stderr);
    std::abort();
}

} // namespace ve
