#include "platform/base/LauncherWatch.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace ve::platform {

namespace {

// Waits for the launcher's end, then stops this process. Runs for the process's life.
void watch(int pidfd, long launcher)
{
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);   // the process's stop goes to its own threads
    if (pidfd >= 0) {
        pollfd pfd{pidfd, POLLIN, 0};
        while (::poll(&pfd, 1, -1) < 0 && errno == EINTR) {}
        ::close(pidfd);
    } else {
        // Without pidfds: an orphan is adopted by another process, so the parent changes.
        while (static_cast<long>(::getppid()) == launcher) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ::kill(::getpid(), SIGTERM);
}

}  // namespace

long parentProcess() { return static_cast<long>(::getppid()); }

bool endWithLauncher(long launcher, std::string& error)
{
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(launcher), 0));
    const int openErrno = pidfd < 0 ? errno : 0;
    if (pidfd < 0 && openErrno != ENOSYS && openErrno != ESRCH) {
        error = std::string("cannot watch its launcher: ") + std::strerror(openErrno);
        return false;
    }
    // Checked after the launcher was opened: while it is still the parent, the pid opened was
    // the launcher's and no other process's (a parent's pid is not reused before it is reaped,
    // and it is no longer the parent once it has ended).
    if (openErrno == ESRCH || parentProcess() != launcher) {
        if (pidfd >= 0) ::close(pidfd);
        error = "its launcher (process " + std::to_string(launcher) + ") is gone";
        return false;
    }
    try {
        std::thread(watch, pidfd, launcher).detach();
    } catch (const std::system_error& e) {
        if (pidfd >= 0) ::close(pidfd);
        error = std::string("cannot watch its launcher: ") + e.what();
        return false;
    }
    return true;
}

}  // namespace ve::platform
