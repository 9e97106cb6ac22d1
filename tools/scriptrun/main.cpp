// velm_script: plays one scripted run of the game (see README.md, "Scripted runs").
//   velm_script [--window] [--out DIR] [--res-dir DIR] SCRIPT
// Exit status 0 when every step passed, 1 when one failed (or the game did not start), 2 for
// bad usage or a script that does not parse; nothing runs before the whole script is checked.
#include "tools/scriptrun/AssetsWithout.h"
#include "tools/scriptrun/Commands.h"
#include "tools/scriptrun/Runner.h"
#include "tools/scriptrun/Script.h"
#include "tools/scriptrun/Session.h"

#include "Classes/core/GameMainScene.h"
#include "platform/base/MessageBox.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const char* const kUsage =
    "usage: velm_script [--window | --real-time] [--out DIR] [--res-dir DIR] SCRIPT\n"
    "  --window       replay in a window at 60 frames per second (headless otherwise)\n"
    "  --real-time    headless at 60 frames per second of real time, for measuring (skipped\n"
    "                 frames are then not checked against a fresh drawing)\n"
    "  --out DIR      screenshots, contact.png and velm.log (default: SCRIPT without .run, here)\n"
    "  --res-dir DIR  resource directory (default: the source tree's assets/)\n"
    "  --help         this text and the commands\n";

struct Options {
    bool window = false;
    bool realTime = false;
    bool help = false;
    std::string out;
    std::string resDir;
    std::string script;
};

bool parseOptions(int argc, char** argv, Options& o, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--window") {
            o.window = true;
        } else if (arg == "--real-time") {
            o.realTime = true;
        } else if (arg == "--out" || arg == "--res-dir") {
            if (i + 1 >= argc || !*argv[i + 1]) {
                error = arg + " needs a directory";
                return false;
            }
            (arg == "--out" ? o.out : o.resDir) = argv[++i];
        } else if (arg.rfind("-", 0) == 0) {
            error = "unknown option " + arg;
            return false;
        } else if (o.script.empty()) {
            o.script = arg;
        } else {
            error = "one script at a time (" + o.script + " and " + arg + ")";
            return false;
        }
    }
    if (!o.help && o.script.empty()) {
        error = "no script given";
        return false;
    }
    return true;
}

std::string defaultResDir()
{
    const char* source = std::getenv("VELM_SOURCE_DIR");
    return std::string(source && *source ? source : VELM_SOURCE_DIR_DEFAULT) + "/assets";
}

// Only what this program writes there goes: a directory may be shared with other files.
void clearOldOutput(const std::string& out, const std::vector<scriptrun::Step>& steps)
{
    std::error_code ec;
    for (const char* name : {"failed.png", "contact.png", "velm.log", "stale_shown.png", "stale_fresh.png"})
        std::filesystem::remove(out + "/" + name, ec);
    for (const scriptrun::Step& step : steps)
        if (step.command == "shot")
            std::filesystem::remove(out + "/" + step.args[0].text + ".png", ec);
}

} // namespace

int main(int argc, char** argv)
{
    std::setlocale(LC_NUMERIC, "C");
    Options options;
    std::string error;
    if (!parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "velm_script: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    if (options.help) {
        std::printf("%scommands:\n%s", kUsage, scriptrun::commandUsage().c_str());
        return 0;
    }
    std::vector<std::string> errors;
    const std::vector<scriptrun::Step> steps = scriptrun::loadScript(options.script, errors);
    if (!errors.empty()) {
        for (const std::string& e : errors)
            std::fprintf(stderr, "%s\n", e.c_str());
        return 2;
    }
    if (options.out.empty())
        options.out = std::filesystem::path(options.script).stem().string();
    if (options.resDir.empty())
        options.resDir = defaultResDir();
    if (!std::filesystem::is_directory(options.resDir + "/table")) {
        std::fprintf(stderr, "velm_script: %s is not a resource directory (it has no table/ folder; --res-dir)\n",
                     options.resDir.c_str());
        return 2;
    }
    // A run without some widgets, texts or files plays on a copy of the resources without them.
    scriptrun::ResourceCopy resources;
    if (!resources.make(steps, options.resDir, error)) {
        std::fprintf(stderr, "velm_script: %s\n", error.c_str());
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(options.out, ec);
    if (!std::filesystem::is_directory(options.out)) {
        std::fprintf(stderr, "velm_script: cannot make the output directory %s\n", options.out.c_str());
        return 2;
    }
    options.out = std::filesystem::absolute(options.out, ec).lexically_normal().string();
    clearOldOutput(options.out, steps);

    scriptrun::Session session;
    if (!session.startStandins(options.resDir, error)) {
        std::fprintf(stderr, "velm_script: %s\n", error.c_str());
        return 1;
    }
    scriptrun::Runner runner(session, options.out);
    runner.setRealTime(options.realTime);
    GameMainScene::setQuitHandler([&runner] { runner.onGameQuit(); });
    ve::platform::setMessageBoxObserver([&runner](const std::string& text, const std::string&) { runner.onAlert(text); });

    size_t next = scriptrun::Runner::firstGameStep(steps);
    bool passed = runner.play(steps, 0, next);
    // One game, or one after each restart step, on the same data directory and stand-ins.
    while (passed && next < steps.size()) {
        scriptrun::SessionOptions game;
        game.resDir = options.resDir;
        game.outDir = options.out;
        game.window = options.window;
        if (!session.prepareGame(game, error)) {
            std::fprintf(stderr, "velm_script: %s\n", error.c_str());
            return 1;
        }
        runner.setGameRunning(true);
        const size_t from = next;
        const bool launched = session.runGame([&] { passed = runner.play(steps, from, steps.size()); });
        runner.setGameRunning(false);
        if (!launched) {
            std::fprintf(stderr, "velm_script: the game did not start (see %s/velm.log)\n", options.out.c_str());
            passed = false;
        }
        session.endGame(runner.restartRequested());
        if (!runner.restartRequested())
            break;
        next = runner.takeRestart();
        session.forgetGame();
    }
    GameMainScene::setQuitHandler(nullptr);
    ve::platform::setMessageBoxObserver(nullptr);
    if (!runner.finish(error)) {
        std::fprintf(stderr, "velm_script: the contact sheet: %s\n", error.c_str());
        passed = false;
    }
    const scriptrun::Runner::IdleCost& idle = runner.idleCost();
    std::fprintf(passed ? stdout : stderr,
                 "velm_script: %s: %s (%zu steps, %.2f s of virtual time, %lld of %lld frames drawn; last idle step: %lld "
                 "of %lld frames drawn, %.1f ms of CPU; pictures in %s)\n",
                 options.script.c_str(), passed ? "passed" : "FAILED", steps.size(), runner.virtualSeconds(),
                 static_cast<long long>(runner.drawnFrames()), static_cast<long long>(runner.loopFrames()),
                 static_cast<long long>(idle.drawnFrames), static_cast<long long>(idle.loopFrames),
                 idle.cpuSeconds * 1e3, options.out.c_str());
    return passed ? 0 : 1;
}
