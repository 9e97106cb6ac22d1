#pragma once
// A stop sent to the program (SIGTERM, SIGINT, SIGHUP) taken tidily: what the program must not
// leave behind is cleared on a thread of its own, never inside a signal handler, and the
// program then ends by that signal as it would have without this. A signal the program was
// started with ignored (a background job's SIGINT, nohup's SIGHUP) stays ignored.
#include <csignal>
#include <functional>
#include <thread>
#include <vector>

namespace scriptrun {

// The signals that ask a program to stop.
const std::vector<int>& stopSignals();

// Blocks the stop signals in the calling thread (across a fork, so that neither side takes a
// stop before it is ready for one); the signal mask it had, for releaseStopSignals.
sigset_t holdStopSignals();
void releaseStopSignals(const sigset_t& before);

// While it lives, a stop signal runs `onStop` once, on a thread of its own, then ends the
// process by that signal. One at a time in a process.
class StopGuard {
public:
    explicit StopGuard(std::function<void()> onStop);
    ~StopGuard();
    StopGuard(const StopGuard&) = delete;
    StopGuard& operator=(const StopGuard&) = delete;

private:
    std::function<void()> m_onStop;
    std::thread m_watcher;
    std::vector<int> m_taken;   // the signals whose handling this guard replaced
};

// Ends the process by `signal` as if it had never been caught.
[[noreturn]] void endBySignal(int signal);

} // namespace scriptrun
