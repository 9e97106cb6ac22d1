/*
 * Runs a callable in a forked child and waits for it, turning how the child ended into a ChildEnd.
 * Stop signals are held across the fork. The parent then installs handlers that note the signal in
 * g_stoppedBy and forward it to the child pid in g_child. The child ties its life to the parent
 * and sets up its guard before releasing the signals. After the child is reaped, the parent runs
 * clearUp, then holds the signals again while it restores the old handlers and reads the noted
 * stop.
 */
#include "tools/scriptrun/MonkeyProcess.h"

#include "tools/scriptrun/StopSignals.h"

#include "platform/base/LauncherWatch.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace scriptrun {

namespace {

// The child's pid while one runs, else 0; sig_atomic_t because the handler reads it.
volatile std::sig_atomic_t g_child = 0;
volatile std::sig_atomic_t g_stoppedBy = 0;

void passStopOn(int signal)
{
    // kill may change errno, and the waitpid loop below tests errno for EINTR.
    const int saved = errno;
    g_stoppedBy = signal;
    if (g_child > 0)
        ::kill(static_cast<pid_t>(g_child), signal);
    errno = saved;
}

// The child's side: it takes stops itself, and ends with its parent.
int childMain(const std::function<int()>& run, const std::function<void()>& clearUp, long parent,
              const sigset_t& mask)
{
    StopGuard guard(clearUp);
    std::string error;
    if (!ve::platform::endWithLauncher(parent, error)) {
        std::fprintf(stderr, "velm_script: the run's process %s\n", error.c_str());
        clearUp();
        return 1;
    }
    // Released only after the guard holding clearUp exists and the tie to the parent is set, so a
    // stop pending since the fork is met by the guard.
    releaseStopSignals(mask);
    return run();
}

} // namespace

std::string ChildEnd::describe() const
{
    if (exited)
        return "exit status " + std::to_string(exitStatus);
    return "killed by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
}

bool playInChild(const std::function<int()>& run, const std::function<void()>& clearUp, ChildEnd& end,
                 std::string& error, const std::function<void()>& started)
{
    end = {};
    const long parent = static_cast<long>(::getpid());
    // Flushed before the fork, or buffered output would be written by both processes.
    std::fflush(nullptr);
    const sigset_t mask = holdStopSignals();
    const pid_t child = ::fork();
    if (child == 0) {
        const int status = childMain(run, clearUp, parent, mask);
        std::fflush(nullptr);
        std::exit(status);
    }
    if (child < 0) {
        releaseStopSignals(mask);
        error = std::string("cannot start the run's process: ") + std::strerror(errno);
        return false;
    }
    // A stop held since the fork comes in once the child is known, and goes on to it.
    g_stoppedBy = 0;
    g_child = child;
    std::map<int, struct sigaction> before;
    for (int s : stopSignals()) {
        struct sigaction now {};
        // An ignored signal stays ignored; only handlers actually replaced are remembered for
        // restoring.
        if (::sigaction(s, nullptr, &now) != 0 || now.sa_handler == SIG_IGN)
            continue;
        struct sigaction pass {};
        pass.sa_handler = passStopOn;
        sigemptyset(&pass.sa_mask);
        pass.sa_flags = SA_RESTART;
        if (::sigaction(s, &pass, nullptr) == 0)
            before[s] = now;
    }
    releaseStopSignals(mask);
    if (started)
        started();
    int status = 0;
    // A forwarded stop may interrupt waitpid; it is retried until the child is reaped.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Whatever ended the child, what it leaves behind goes while a stop is still only noted.
    clearUp();
    // Held so that a stop arriving now is not sent to a reaped pid and g_stoppedBy is read after
    // the last handler ran.
    const sigset_t held = holdStopSignals();
    g_child = 0;
    for (const auto& [s, action] : before)
        ::sigaction(s, &action, nullptr);
    end.stoppedBy = g_stoppedBy;
    releaseStopSignals(held);
    end.exited = WIFEXITED(status);
    end.exitStatus = end.exited ? WEXITSTATUS(status) : 0;
    end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return true;
}

} // namespace scriptrun
