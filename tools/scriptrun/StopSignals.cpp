/*
 * Routes stop signals through a self-pipe. The handler only writes the signal number into g_pipe,
 * and a watcher thread started by StopGuard reads it, runs the stop action, flushes stdio and ends
 * the process by that signal. The guard's destructor restores the saved dispositions, writes a 0
 * to release the watcher, joins it and closes the pipe.
 */
#include "tools/scriptrun/StopSignals.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <map>

namespace scriptrun {

namespace {

// The guard's wake-up: the handler writes the signal's number, the destructor a 0.
int g_pipe[2] = {-1, -1};
// Holds the dispositions replaced by the live guard; its destructor restores them and empties the
// map.
std::map<int, struct sigaction> g_before;

void onStopSignal(int signal)
{
    // errno is saved and restored because write may change it and the handler can interrupt any
    // code. The byte is a signal number and never 0, which is kept for the destructor.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

sigset_t stopSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (int s : stopSignals())
        sigaddset(&set, s);
    return set;
}

bool ignored(int signal)
{
    struct sigaction now {};
    // Reads the current disposition without changing it, since no new action is given.
    return ::sigaction(signal, nullptr, &now) == 0 && now.sa_handler == SIG_IGN;
}

} // namespace

const std::vector<int>& stopSignals()
{
    static const std::vector<int> signals = {SIGTERM, SIGINT, SIGHUP};
    return signals;
}

sigset_t holdStopSignals()
{
    const sigset_t set = stopSet();
    sigset_t before;
    ::pthread_sigmask(SIG_BLOCK, &set, &before);
    return before;
}

void releaseStopSignals(const sigset_t& before) { ::pthread_sigmask(SIG_SETMASK, &before, nullptr); }

StopGuard::StopGuard(std::function<void()> onStop) : m_onStop(std::move(onStop))
{
    if (::pipe2(g_pipe, O_CLOEXEC) != 0) {
        std::fprintf(stderr, "velm_script: cannot watch for a stop (%s): a stop leaves the run's files behind\n",
                     std::strerror(errno));
        g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    m_watcher = std::thread([this] {
        unsigned char signal = 0;
        ssize_t got = 0;
        // A read interrupted by a signal is retried. End of file, an error or the 0 byte ends the
        // thread without stopping anything.
        while ((got = ::read(g_pipe[0], &signal, 1)) < 0 && errno == EINTR) {
        }
        if (got != 1 || signal == 0)
            return;
        m_onStop();
        std::fflush(nullptr);
        endBySignal(signal);
    });
    for (int s : stopSignals()) {
        if (ignored(s))
            continue;
        struct sigaction take {};
        take.sa_handler = onStopSignal;
        sigemptyset(&take.sa_mask);
        // A call interrupted in another thread resumes instead of failing with EINTR.
        take.sa_flags = SA_RESTART;
        struct sigaction before {};
        if (::sigaction(s, &take, &before) == 0) {
            g_before[s] = before;
            m_taken.push_back(s);
        }
    }
}

StopGuard::~StopGuard()
{
    // The old handlers go back first, so no signal writes into the pipe once it is closed below.
    for (int s : m_taken)
        ::sigaction(s, &g_before[s], nullptr);
    g_before.clear();
    if (m_watcher.joinable()) {
        const unsigned char done = 0;
        [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &done, 1);
        m_watcher.join();
    }
    for (int& fd : g_pipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void endBySignal(int signal)
{
    // Resets the default action first; otherwise raising would only run the pipe handler again.
    std::signal(signal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    std::raise(signal);
    // Only were the signal's default to go on living.
    ::_exit(128 + signal);
}

} // namespace scriptrun
