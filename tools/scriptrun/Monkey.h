#pragma once
// The random-press run ("monkey"): from a start (MonkeyStarts.h) it takes STEPS player actions
// drawn at random among what the stage offers (MonkeyActions.h), each written as a script line
// to OUT/replay.run and flushed before it is played, with the checks of MonkeyWatch.h after
// every step. The run itself plays in a child process (MonkeyProcess.h): should the game crash
// or a sanitizer stop it, the parent still prints the seed, how it ended and the replay; a stop
// sent to the parent ends the run, removes its temporary files and is reported too. A seed
// decides everything the run does; the same seed, start and program play the same run.
#include <cstdint>
#include <string>

namespace scriptrun {

struct MonkeyOptions {
    uint64_t seed = 0;
    int steps = 200;
    std::string start = "any";
    std::string out;      // replay.run, replay_tail.run, the pictures and velm.log
    std::string resDir;
    bool window = false;
};

// The environment variable naming a process the run ends with (its pid; one of the run's
// ancestors, as the script that plays many runs): its end stops the run as SIGTERM does.
constexpr const char* kMonkeyOwnerVariable = "VELM_MONKEY_OWNER";

// How many of the last steps the failure report prints (with the start's lines).
constexpr int kMonkeyTailSteps = 40;

// Plays the run; the exit status of the program (0 passed, 1 failed, 2 a run that could not
// start or wrote a line it cannot play). Every end but a pass is reported with the seed and the
// replay; a stop signal ends this process by that signal once the run has ended.
int runMonkey(const MonkeyOptions& options);

// A replay's start (every line up to the steps' mark) with its last `lastSteps` steps, as a
// script of its own; what was left out is said in a comment.
std::string monkeyReplayTail(const std::string& replayPath, int lastSteps);

} // namespace scriptrun
