#include "platform/files/RenameNoReplace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace ve::platform {

bool renameNoReplace(const std::string& from, const std::string& to, std::string& error, bool* taken)
{
    if (taken) *taken = false;
    int result = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
        // A file system without the flag: a hard link refuses a taken name just the same.
        result = ::link(from.c_str(), to.c_str());
        if (result == 0 && ::unlink(from.c_str()) != 0) {
            const int saved = errno;
            ::unlink(to.c_str());
            errno = saved;
            result = -1;
        }
    }
    if (result == 0) return true;
    if (taken) *taken = errno == EEXIST;
    error = from + " -> " + to + ": " + std::strerror(errno);
    return false;
}

}  // namespace ve::platform
