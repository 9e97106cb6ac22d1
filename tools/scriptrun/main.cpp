// velm_script: plays one scripted run of the game (see tools/scriptrun/README.md), or a
// random-press run.
//   velm_script [--window] [--out DIR] [--res-dir DIR] SCRIPT
//   velm_script --monkey SEED [--steps N] [--start START] [--out DIR] [--res-dir DIR]
// Exit status 0 when every step passed, 1 when one failed (or the game did not start), 2 for
// bad usage or a script that does not parse; nothing runs before the whole script is checked.
// A stop signal (SIGTERM, SIGINT, SIGHUP) ends the run and its temporary files, and then the
// program by that signal.
#include "tools/scriptrun/AssetsWithout.h"
#include "tools/scriptrun/Commands.h"
#include "tools/scriptrun/Games.h"
#include "tools/scriptrun/Monkey.h"
#include "tools/scriptrun/MonkeyStarts.h"
#include "tools/scriptrun/RunFolder.h"
#include "tools/scriptrun/Runner.h"
#include "tools/scriptrun/Script.h"
#include "tools/scriptrun/Session.h"
#include "tools/scriptrun/StopSignals.h"

#include "app/AppDelegate.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

constexpr unsigned kGameSeed = 1;

// Printed to stderr after an option error. With --help it goes to stdout, followed by the start
// names and the command list.
const char* const kUsage =
    "usage: velm_script [--window | --real-time] [--out DIR] [--res-dir DIR] SCRIPT\n"
    "       velm_script --monkey SEED [--steps N] [--start START] [--window] [--out DIR] [--res-dir DIR]\n"
    "  --window       replay in a window at 60 frames per second (headless otherwise)\n"
    "  --real-time    headless at 60 frames per second of real time, for measuring (skipped\n"
    "                 frames are then not checked against a fresh drawing)\n"
    "  --out DIR      screenshots, contact.png and velm.log (default: SCRIPT without .run, or\n"
    "                 monkey-SEED, here)\n"
    "  --res-dir DIR  resource directory (default: the source tree's assets/)\n"
    "  --monkey SEED  a random-press run of the seed (0 to 2^64-1) instead of a script: N player\n"
    "                 actions drawn at random (--steps, default 200) from START (--start: any,\n"
    "                 login, story, returning, summons, forget, slot or a screen slot's name;\n"
    "                 default any), each written to DIR/replay.run as it is played; a failure\n"
    "                 prints the seed and the start with the last steps as a script\n"
    "                 (DIR/replay_tail.run)\n"
    "  --help         this text and the commands\n";

// Filled by parseOptions. out and resDir are completed later by prepareDirectories or playMonkey,
// and before a random-press run monkeyRun also gets out, resDir and window copied in.
struct Options {
    bool window = false;
    bool realTime = false;
    bool help = false;
    bool monkey = false;
    scriptrun::MonkeyOptions monkeyRun;
    std::string out;
    std::string resDir;
    std::string script;
};

// Digits only, so a sign, a space or an empty text fails before strtoull, which would otherwise
// skip leading space and wrap a minus. errno catches overflow past 2^64-1, and max enforces the
// range, so "100001" fails for --steps.
bool wholeNumber(const std::string& text, unsigned long long max, unsigned long long& value)
{
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtoull(text.c_str(), &end, 10);
    return errno == 0 && *end == '\0' && value <= max;
}

bool parseOptions(int argc, char** argv, Options& o, std::string& error)
{
    // Options come in any order and may repeat; a later --out, --res-dir, --steps or --start
    // overrides an earlier one.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--window") {
            o.window = true;
        } else if (arg == "--real-time") {
            o.realTime = true;
        } else if (arg == "--monkey" || arg == "--steps" || arg == "--start") {
            // A missing or empty value is an error. A value that starts with a dash is taken as it
            // is.
            if (i + 1 >= argc || !*argv[i + 1]) {
                error = arg + " needs a value";
                return false;
            }
            const std::string value = argv[++i];
            unsigned long long number = 0;
            if (arg == "--start") {
                // The start's name is not checked here; playMonkey checks it later.
                o.monkeyRun.start = value;
            } else if (!wholeNumber(value, arg == "--monkey" ? ~0ull : 100000, number) ||
                       (arg == "--steps" && number == 0)) {
                // --monkey takes any 64-bit seed, 0 included. --steps takes 1 to 100000, with zero
                // rejected separately.
                error = arg + (arg == "--monkey" ? " needs a seed (a whole number)" : " needs a number of steps from 1 to 100000");
                return false;
            } else if (arg == "--monkey") {
                o.monkey = true;
                o.monkeyRun.seed = number;
            } else {
                o.monkeyRun.steps = static_cast<int>(number);
            }
        } else if (arg == "--out" || arg == "--res-dir") {
            if (i + 1 >= argc || !*argv[i + 1]) {
                error = arg + " needs a directory";
                return false;
            }
            (arg == "--out" ? o.out : o.resDir) = argv[++i];
        } else if (arg.rfind("-", 0) == 0) {
            // Any other word that starts with a dash, even a lone "-", is an unknown option, so a
            // script's path cannot begin with one.
            error = "unknown option " + arg;
            return false;
        } else if (o.script.empty()) {
            o.script = arg;
        } else {
            error = "one script at a time (" + o.script + " and " + arg + ")";
            return false;
        }
    }
    // Checks that combine options run only after the whole command line is read, so the order of
    // the options does not matter.
    if (o.monkey && !o.script.empty()) {
        error = "a random-press run plays no script (" + o.script + ")";
        return false;
    }
    if (o.monkey && o.realTime) {
        error = "a random-press run is not measured in real time";
        return false;
    }
    // --help on its own needs no script.
    if (!o.help && !o.monkey && o.script.empty()) {
        error = "no script given";
        return false;
    }
    return true;
}

std::string defaultResDir()
{
    // VELM_SOURCE_DIR, when set and not empty, replaces the source directory built into the
    // program.
    const char* source = std::getenv("VELM_SOURCE_DIR");
    return std::string(source && *source ? source : VELM_SOURCE_DIR_DEFAULT) + "/assets";
}

// Only what this program writes there goes: a directory may be shared with other files.
void clearOldOutput(const std::string& out, const std::vector<scriptrun::Step>& steps)
{
    std::error_code ec;
    for (const char* name : {"failed.png", "contact.png", "velm.log", "stale_shown.png", "stale_fresh.png"})
        std::filesystem::remove(out + "/" + name, ec);
    // Each shot step's first argument names a picture this run writes: "shot menu" makes menu.png.
    for (const scriptrun::Step& step : steps)
        if (step.command == "shot")
            std::filesystem::remove(out + "/" + step.args[0].text + ".png", ec);
}

// The resource directory checked and the output directory made (absolute from then on).
bool prepareDirectories(Options& options, std::string& error)
{
    if (options.resDir.empty())
        options.resDir = defaultResDir();
    // A resource directory is recognised only by its table/ folder.
    if (!std::filesystem::is_directory(options.resDir + "/table")) {
        error = options.resDir + " is not a resource directory (it has no table/ folder; --res-dir)";
        return false;
    }
    std::error_code ec;
    // A failure here is caught by the is_directory check below, which also rejects a path that
    // exists as a file.
    std::filesystem::create_directories(options.out, ec);
    if (!std::filesystem::is_directory(options.out)) {
        error = "cannot make the output directory " + options.out;
        return false;
    }
    // lexically_normal drops "." and ".." parts, so out/./a/../b becomes out/b.
    options.out = std::filesystem::absolute(options.out, ec).lexically_normal().string();
    return true;
}

int playMonkey(Options& options)
{
    std::string error;
    // An unknown start is a usage error (2), reported before any directory is made.
    if (!scriptrun::monkeyStartExists(options.monkeyRun.start)) {
        std::fprintf(stderr, "velm_script: no start \"%s\" (one of: %s)\n", options.monkeyRun.start.c_str(),
                     scriptrun::monkeyStartNames().c_str());
        return 2;
    }
    if (options.out.empty())
        options.out = "monkey-" + std::to_string(options.monkeyRun.seed);
    if (!prepareDirectories(options, error)) {
        std::fprintf(stderr, "velm_script: %s\n", error.c_str());
        return 2;
    }
    // The pictures of an earlier run in the same directory.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(options.out, ec)) {
        const std::string name = entry.path().filename().string();
        // Only step_*.png files are removed, leaving any other files in a shared directory.
        if (name.rfind("step_", 0) == 0 && entry.path().extension() == ".png")
            std::filesystem::remove(entry.path(), ec);
    }
    // No steps are passed, so only the fixed file names are removed.
    clearOldOutput(options.out, {});
    for (const char* name : {"replay.run", "replay_tail.run"})
        std::filesystem::remove(options.out + "/" + name, ec);
    scriptrun::MonkeyOptions& run = options.monkeyRun;
    run.out = options.out;
    run.resDir = options.resDir;
    run.window = options.window;
    // The random-press run's result becomes the exit status.
    return scriptrun::runMonkey(run);
}

} // namespace

int main(int argc, char** argv)
{
    // Decimal numbers in scripts and options are then read with a dot, whatever locale the
    // environment sets.
    std::setlocale(LC_NUMERIC, "C");
    // The game's own dice start alike at every game start of every run, so that a replay draws
    // what its run drew: a random-press run's seed then decides all of it.
    AppDelegate::setRandomSeed(kGameSeed);
    Options options;
    std::string error;
    if (!parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "velm_script: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    // Help is answered before any script is read, even when one was named.
    if (options.help) {
        std::printf("%s  START: %s\ncommands:\n%s", kUsage, scriptrun::monkeyStartNames().c_str(),
                    scriptrun::commandUsage().c_str());
        return 0;
    }
    if (options.monkey)
        return playMonkey(options);
    std::vector<std::string> errors;
    // The whole script is loaded and checked before anything is made. Every error is listed, and
    // then the program exits with 2.
    const std::vector<scriptrun::Step> steps = scriptrun::loadScript(options.script, errors);
    if (!errors.empty()) {
        for (const std::string& e : errors)
            std::fprintf(stderr, "%s\n", e.c_str());
        return 2;
    }
    if (options.out.empty())
        options.out = std::filesystem::path(options.script).stem().string();
    if (!prepareDirectories(options, error)) {
        std::fprintf(stderr, "velm_script: %s\n", error.c_str());
        return 2;
    }
    // Everything temporary the run makes (the game's data directory, a copy of the resources)
    // goes into one folder, removed at the end and on a stop signal.
    scriptrun::RunFolder folder;
    // Failing to make the folder is a run failure (1), not a usage error.
    if (!folder.make("velm_script_run", error)) {
        std::fprintf(stderr, "velm_script: %s\n", error.c_str());
        return 1;
    }
    // Declared after the folder, so it is destroyed first and its reference to folder never
    // outlives it. A signal from here on removes the folder before the program ends.
    const scriptrun::StopGuard stopGuard([&folder] { folder.remove(); });
    // A run without some widgets, texts or files plays on a copy of the resources without them.
    scriptrun::ResourceCopy resources;
    // Failing to make the resource copy is reported as a usage error (2).
    if (!resources.make(steps, options.resDir, error)) {
        std::fprintf(stderr, "velm_script: %s\n", error.c_str());
        return 2;
    }
    // Old output is cleared only once the run is about to play, and only under names this run
    // writes.
    clearOldOutput(options.out, steps);

    scriptrun::Session session;
    if (!session.startStandins(options.resDir, error)) {
        std::fprintf(stderr, "velm_script: %s\n", error.c_str());
        return 1;
    }
    scriptrun::Runner runner(session, options.out);
    runner.setRealTime(options.realTime);
    std::optional<scriptrun::GameHooks> hooks(std::in_place, runner);

    // Steps before the first game step play with no game running. playGames plays the rest through
    // the callback, starting from the index it passes in.
    const size_t first = scriptrun::Runner::firstGameStep(steps);
    bool passed = runner.play(steps, 0, first);
    if (passed) {
        scriptrun::SessionOptions game;
        game.resDir = options.resDir;
        game.outDir = options.out;
        game.window = options.window;
        bool prepared = true;
        passed = scriptrun::playGames(session, runner, game, first, steps.size(),
                                      [&](size_t from) { return runner.play(steps, from, steps.size()); }, error, prepared);
        // When a game could not be prepared, the program exits with 1 at once, skipping the
        // contact sheet and the summary line.
        if (!prepared) {
            std::fprintf(stderr, "velm_script: %s\n", error.c_str());
            return 1;
        }
    }
    // The game hooks are ended before runner.finish is called.
    hooks.reset();
    // A contact sheet that cannot be made turns a passing run into a failed one.
    if (!runner.finish(error)) {
        std::fprintf(stderr, "velm_script: the contact sheet: %s\n", error.c_str());
        passed = false;
    }
    const scriptrun::Runner::IdleCost& idle = runner.idleCost();
    // The summary goes to stdout when the run passed and to stderr when it failed.
    std::fprintf(passed ? stdout : stderr,
                 "velm_script: %s: %s (%zu steps, %.2f s of virtual time, %lld of %lld frames drawn; last idle step: %lld "
                 "of %lld frames drawn, %.1f ms of CPU, %.1f more letting the stand-ins settle; pictures in %s)\n",
                 options.script.c_str(), passed ? "passed" : "FAILED", steps.size(), runner.virtualSeconds(),
                 static_cast<long long>(runner.drawnFrames()), static_cast<long long>(runner.loopFrames()),
                 static_cast<long long>(idle.drawnFrames), static_cast<long long>(idle.loopFrames),
                 idle.cpuSeconds * 1e3, idle.settleSeconds * 1e3, options.out.c_str());
    return passed ? 0 : 1;
}
