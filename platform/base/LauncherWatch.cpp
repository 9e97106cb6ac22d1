#include "platform/base/LauncherWatch.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <poll.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace ve::platform {

namespace {

// A process's parent, from /proc; 0 when it cannot be read (the process is gone).
long parentOf(long pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name in parentheses may hold spaces and parentheses itself: the fields
    // after it follow the last ')'.
    const size_t end = stat.rfind(')');
    if (end == std::string::npos)
        return 0;
    std::istringstream fields(stat.substr(end + 1));
    std::string state;
    long parent = 0;
    fields >> state >> parent;
    return fields ? parent : 0;
}

bool isAncestor(long ancestor)
{
    for (long p = static_cast<long>(::getppid()); p > 1; p = parentOf(p))
        if (p == ancestor)
            return true;
    return ancestor == 1;
}

// Without pidfds the watch polls: the launcher is the parent until it ends; an ancestor further
// up is there while signal 0 reaches it.
bool stillThere(long launcher, bool parent)
{
    if (parent) return static_cast<long>(::getppid()) == launcher;
    return ::kill(static_cast<pid_t>(launcher), 0) == 0 || errno == EPERM;
}

// Waits for the launcher's end, then stops this process. Runs for the process's life.
void watch(int pidfd, long launcher, bool parent)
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
        while (stillThere(launcher, parent)) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ::kill(::getpid(), SIGTERM);
}

}  // namespace

long parentProcess() { return static_cast<long>(::getppid()); }

namespace {

bool endWith(long launcher, bool parent, std::string& error)
{
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(launcher), 0));
    const int openErrno = pidfd < 0 ? errno : 0;
    if (pidfd < 0 && openErrno != ENOSYS && openErrno != ESRCH) {
        error = std::string("cannot watch its launcher: ") + std::strerror(openErrno);
        return false;
    }
    // Checked after the launcher was opened: while it is still the parent (or further up the
    // line), the pid opened was the launcher's and no other process's (a parent's pid is not
    // reused before it is reaped, and it is no longer the parent once it has ended).
    if (openErrno == ESRCH || (parent ? parentProcess() != launcher : !isAncestor(launcher))) {
        if (pidfd >= 0) ::close(pidfd);
        error = "its launcher (process " + std::to_string(launcher) + ") is gone";
        return false;
    }
    try {
        std::thread(watch, pidfd, launcher, parent).detach();
    } catch (const std::system_error& e) {
        if (pidfd >= 0) ::close(pidfd);
        error = std::string("cannot watch its launcher: ") + e.what();
        return false;
    }
    return true;
}

}  // namespace

bool endWithLauncher(long launcher, std::string& error) { return endWith(launcher, true, error); }

bool endWithAncestor(long ancestor, std::string& error) { return endWith(ancestor, false, error); }

}  // namespace ve::platform
