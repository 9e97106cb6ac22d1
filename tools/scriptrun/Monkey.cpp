#include "tools/scriptrun/Monkey.h"

#include "tools/scriptrun/Conditions.h"
#include "tools/scriptrun/Games.h"
#include "tools/scriptrun/MonkeyActions.h"
#include "tools/scriptrun/MonkeyProcess.h"
#include "tools/scriptrun/MonkeyStarts.h"
#include "tools/scriptrun/MonkeyWatch.h"
#include "tools/scriptrun/RunFolder.h"
#include "tools/scriptrun/Runner.h"
#include "tools/scriptrun/Script.h"
#include "tools/scriptrun/Session.h"
#include "tools/scriptrun/StopSignals.h"

#include "platform/base/LauncherWatch.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <functional>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace scriptrun {

namespace {

// Separates the start's lines from the run's steps in a replay.
const char* const kStepsMark = "# --- the run's steps";
// A picture every so many steps, for the contact sheet of where the run went.
constexpr int kShotEvery = 25;
const char* const kAwaitAnswers = "wait no waiting within 30";

bool waitingNow(Runner& runner)
{
    Condition waiting;
    waiting.kind = Condition::Waiting;
    std::string found;
    return evaluate(runner, waiting, found);
}


std::string command(const MonkeyOptions& o)
{
    return "velm_script --monkey " + std::to_string(o.seed) + " --steps " + std::to_string(o.steps) + " --start " +
           o.start;
}

// The replay, written line by line and flushed, so that it is whole up to the step that was
// playing whatever ends the process.
class ReplayFile {
public:
    bool open(const std::string& path)
    {
        m_path = path;
        m_file = std::fopen(path.c_str(), "w");
        return m_file != nullptr;
    }
    ~ReplayFile()
    {
        if (m_file)
            std::fclose(m_file);
    }
    // Parses the lines as the script's next ones; false (with the reason on stderr) when the
    // command table refuses one.
    bool add(const std::string& lines, std::vector<Step>& steps)
    {
        std::fprintf(m_file, "%s\n", lines.c_str());
        std::fflush(m_file);
        std::vector<std::string> errors;
        std::vector<Step> parsed = parseScript(m_path, lines, errors);
        if (!errors.empty()) {
            std::fprintf(stderr, "velm_script: the random-press run wrote a line it cannot play (after line %d): %s\n",
                         m_lines, errors.front().c_str());
            return false;
        }
        for (Step& step : parsed) {
            step.line += m_lines;
            steps.push_back(std::move(step));
        }
        m_lines += static_cast<int>(std::count(lines.begin(), lines.end(), '\n')) + 1;
        return true;
    }
    void comment(const std::string& text)
    {
        ++m_lines;
        std::fprintf(m_file, "%s\n", text.c_str());
        std::fflush(m_file);
    }

private:
    std::string m_path;
    std::FILE* m_file = nullptr;
    int m_lines = 0;
};

// Plays the run in this process; the exit status.
int playHere(const MonkeyOptions& options)
{
    MonkeyRandom random(options.seed);
    MonkeyStart start;
    std::string error;
    if (!makeMonkeyStart(options.start, random, options.resDir, start, error)) {
        std::fprintf(stderr, "velm_script: %s\n", error.c_str());
        return 2;
    }
    ReplayFile replay;
    if (!replay.open(options.out + "/replay.run")) {
        std::fprintf(stderr, "velm_script: cannot write %s/replay.run\n", options.out.c_str());
        return 2;
    }
    std::vector<Step> steps;
    replay.comment("# A random-press run: seed " + std::to_string(options.seed) + ", start " + start.name + ", " +
                   std::to_string(options.steps) + " steps (" + command(options) + ").");
    replay.comment("# velm_script replays it: the start, the run's checks turned on, then every step.");
    for (const std::string& line : start.lines)
        if (!replay.add(line, steps))
            return 2;
    if (!replay.add("watch", steps))
        return 2;
    replay.comment(kStepsMark);
    const size_t startSteps = steps.size();

    Session session;
    if (!session.startStandins(options.resDir, error)) {
        std::fprintf(stderr, "velm_script: %s\n", error.c_str());
        return 1;
    }
    Runner runner(session, options.out);
    std::optional<GameHooks> hooks(std::in_place, runner);
    const size_t first = Runner::firstGameStep(steps);
    bool passed = runner.play(steps, 0, first);
    int taken = 0;
    bool badLine = false;
    // The lines written to the replay, then played.
    auto playLine = [&](const std::string& lines) {
        const size_t from = steps.size();
        if (!replay.add(lines, steps)) {
            badLine = true;
            return false;
        }
        return runner.play(steps, from, steps.size());
    };
    // One game, then one after each restart (the player quit and starts the program again).
    auto play = [&](size_t from) {
        if (from < startSteps && (!runner.play(steps, from, startSteps) || runner.restartRequested()))
            return !runner.failed();
        auto* watch = dynamic_cast<MonkeyWatch*>(runner.stepCheck());
        while (taken < options.steps) {
            // As a player waits for the loading animation to go: the stand-in answers at once,
            // so the overlay is gone well within 30 s. What follows then plays on the same stage
            // in a replay, however fast the answers come.
            if (waitingNow(runner)) {
                if (!playLine(kAwaitAnswers))
                    return false;
                continue;
            }
            ++taken;
            if (!playLine(runner.quitRequested() ? "restart" : pickAction(random, choicesNow(runner), *watch, runner)))
                return false;
            if (runner.restartRequested())
                return true;
            if (taken % kShotEvery == 0 || taken == options.steps) {
                char name[32];
                std::snprintf(name, sizeof name, "shot step_%04d", taken);
                if (!playLine(name))
                    return false;
            }
        }
        return true;
    };
    if (passed) {
        SessionOptions game;
        game.resDir = options.resDir;
        game.outDir = options.out;
        game.window = options.window;
        bool prepared = true;
        passed = playGames(session, runner, game, first, SIZE_MAX, play, error, prepared);
        if (!prepared)
            std::fprintf(stderr, "velm_script: %s\n", error.c_str());
    }
    hooks.reset();
    if (!runner.finish(error)) {
        std::fprintf(stderr, "velm_script: the contact sheet: %s\n", error.c_str());
        passed = false;
    }
    std::fprintf(passed ? stdout : stderr,
                 "velm_script: random-press run, seed %llu, start %s: %s after %d of %d steps (%.2f s of virtual time, "
                 "%lld of %lld frames drawn; pictures in %s)\n",
                 static_cast<unsigned long long>(options.seed), start.name.c_str(), passed ? "passed" : "FAILED", taken,
                 options.steps, runner.virtualSeconds(), static_cast<long long>(runner.drawnFrames()),
                 static_cast<long long>(runner.loopFrames()), options.out.c_str());
    return passed ? 0 : badLine ? 2 : 1;
}

} // namespace

std::string monkeyReplayTail(const std::string& replayPath, int lastSteps)
{
    std::ifstream in(replayPath);
    std::vector<std::string> head, body;
    bool inSteps = false;
    for (std::string line; std::getline(in, line);) {
        if (!inSteps) {
            head.push_back(line);
            inSteps = line == kStepsMark;
        } else {
            body.push_back(line);
        }
    }
    std::string script;
    for (const std::string& line : head)
        script += line + "\n";
    const size_t from = body.size() > static_cast<size_t>(lastSteps) ? body.size() - static_cast<size_t>(lastSteps) : 0;
    if (from > 0)
        script += "# (" + std::to_string(from) + " earlier steps left out: replay.run holds them all)\n";
    for (size_t i = from; i < body.size(); ++i)
        script += body[i] + "\n";
    return script;
}

int runMonkey(const MonkeyOptions& options)
{
    std::string error;
    // A script playing many runs (monkey.sh) names itself: when it ends, however it ends (killed
    // outright included), the run is stopped as by SIGTERM. The watch starts once the run's
    // process is forked (see playInChild); an owner already gone stops the run at once.
    const char* owner = std::getenv(kMonkeyOwnerVariable);
    const auto watchOwner = [owner] {
        std::string watchError;
        if (!ve::platform::endWithAncestor(std::atol(owner), watchError)) {
            std::fprintf(stderr, "velm_script: the process in %s: %s; the run stops\n", kMonkeyOwnerVariable,
                         watchError.c_str());
            ::kill(::getpid(), SIGTERM);
        }
    };
    // Everything temporary the run makes (the game's data directory above all) goes into one
    // folder, removed here however the run ends.
    RunFolder folder;
    if (!folder.make("velm_monkey", error)) {
        std::fprintf(stderr, "velm_script: %s\n", error.c_str());
        return 1;
    }
    ChildEnd end;
    if (!playInChild([&options] { return playHere(options); }, [&folder] { folder.remove(); }, end, error,
                     owner && *owner ? std::function<void()>(watchOwner) : std::function<void()>())) {
        std::fprintf(stderr, "velm_script: %s\n", error.c_str());
        return 1;
    }
    const unsigned long long seed = options.seed;
    const std::string replay = options.out + "/replay.run";
    std::error_code ec;
    const bool replayWritten = std::filesystem::is_regular_file(replay, ec);
    if (end.stoppedBy) {
        std::fprintf(stderr,
                     "velm_script: random-press run stopped by signal %d (%s): seed %llu, start %s (%s; the run's process: "
                     "%s); %s\n",
                     end.stoppedBy, strsignal(end.stoppedBy), seed, options.start.c_str(), command(options).c_str(),
                     end.describe().c_str(),
                     replayWritten ? ("its steps so far: " + replay).c_str() : "it wrote no replay");
        std::fflush(nullptr);
        endBySignal(end.stoppedBy);
    }
    if (end.exited && end.exitStatus == 0)
        return 0;
    const std::string tail = monkeyReplayTail(replay, kMonkeyTailSteps);
    const std::string tailPath = options.out + "/replay_tail.run";
    if (replayWritten) {
        if (std::FILE* f = std::fopen(tailPath.c_str(), "w")) {
            std::fputs(tail.c_str(), f);
            std::fclose(f);
        }
    }
    std::fprintf(stderr, "velm_script: random-press run FAILED: seed %llu, start %s (%s; %s).\n", seed,
                 options.start.c_str(), end.describe().c_str(), command(options).c_str());
    if (replayWritten)
        std::fprintf(stderr, "The start and the last %d steps (%s; the whole run: %s):\n%s", kMonkeyTailSteps,
                     tailPath.c_str(), replay.c_str(), tail.c_str());
    else
        std::fprintf(stderr, "It wrote no replay (%s).\n", replay.c_str());
    // A run that could not start or wrote a line it cannot play keeps the status of bad usage.
    return end.exited && end.exitStatus == 2 ? 2 : 1;
}

} // namespace scriptrun
