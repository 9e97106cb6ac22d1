#pragma once
// Opening a name that should be a regular file, inside the platform layer: nothing waits at a
// FIFO (O_NONBLOCK, which changes nothing for a regular file), and anything but a regular file
// is closed again and refused.

#include <string>
#include <sys/stat.h>

namespace ve::platform {

// The descriptor (close-on-exec), or -1 with `error` as "path: reason". `flags` are open()'s;
// `st`, when given, receives the file's status.
int openRegularFile(const std::string& path, int flags, unsigned mode, std::string& error, struct stat* st = nullptr);

}  // namespace ve::platform
