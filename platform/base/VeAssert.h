#pragma once
// Assertions that stay on in every build. They guard programmer errors only: input from a
// server, a file or the player must never reach one (it gets a log line and is ignored).

namespace ve {
[[noreturn]] void assertFailed(const char* expression, const char* message, const char* function,
                               const char* file, int line);
}

#define VE_ASSERT(cond, msg)                                                                  \
    do {                                                                                      \
        if (!(cond)) ::ve::assertFailed(#cond, (msg), __func__, __FILE__, __LINE__);          \
    } while (0)
