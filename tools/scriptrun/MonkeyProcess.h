#pragma once
// The random-press run's own process: the run plays in a child, so that however it ends (a
// crash, a sanitizer's stop) this process is left to report it. The child ends with this
// process, even when it is killed outright; a stop sent here (SIGTERM, SIGINT, SIGHUP) goes on to
// the child, and this process waits for it to end before it ends by that signal itself.
#include <functional>
#include <string>

namespace scriptrun {

// How the child ended.
struct ChildEnd {
    bool exited = false;   // with exitStatus; else killed by `signal`
    int exitStatus = 0;
    int signal = 0;
    int stoppedBy = 0;     // the stop signal this process was sent (and passed on), or 0

    // "exit status 1", "killed by signal 11 (Segmentation fault)".
    std::string describe() const;
};

// Plays `run` in a child process (its return value the child's exit status) and waits for it.
// `clearUp` removes what the run must not leave behind: the child calls it on a stop sent to it
// (before it ends by that signal), this process once the child ended, however it ended. False,
// with the reason, when no child could be started. `started`, when given, runs in this process
// once the child runs and a stop sent here goes on to it: what starts threads here belongs there,
// as a thread running at the fork could leave the child's allocator locked for good.
bool playInChild(const std::function<int()>& run, const std::function<void()>& clearUp, ChildEnd& end,
                 std::string& error, const std::function<void()>& started = {});

} // namespace scriptrun
