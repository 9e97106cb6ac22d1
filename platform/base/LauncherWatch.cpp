#include "platform/base/LauncherWatch.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/prctl.h>
#include <unistd.h>

namespace ve::platform {

long parentProcess() { return static_cast<long>(::getppid()); }

bool endWithLauncher(long launcher, std::string& error)
{
    if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0) {
        error = std::string("cannot watch its launcher: ") + std::strerror(errno);
        return false;
    }
    // Checked after the watch is set: a launcher that ended before is seen here, one that ends
    // after sends the signal.
    if (parentProcess() != launcher) {
        error = "its launcher (process " + std::to_string(launcher) + ") is gone";
        return false;
    }
    return true;
}

}  // namespace ve::platform
