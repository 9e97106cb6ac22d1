// velm: the desktop shell of the game client. It plays the part of the phone's application
// shell: it makes the drawing surface (off-screen unless --window), binds the director to it and
// calls the director's main loop once per animation interval until the program is closed.
#include "Classes/core/LoginServerAddress.h"
#include "cscommon/table/TableData.h"
#include "cscommon/table/TableEnv.h"
#include "engine/core/VeDirector.h"
#include "engine/core/VeFileUtilsLinux.h"
#include "engine/core/VeConfiguration.h"
#include "engine/core/VeInteger.h"
#include "engine/input/VeEGLView.h"
#include "engine/input/VeInputBridge.h"
#include "engine/label/VeLabelTTF.h"
#include "engine/layers/VeLayer.h"
#include "engine/layers/VeScene.h"
#include "platform/clock/Clock.h"
#include "platform/clock/FrameDriver.h"
#include "platform/gl/FrameCapture.h"
#include "platform/gl/HeadlessSurface.h"
#include "platform/gl/WindowSurface.h"

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// An empty loginServer leaves the login address untouched; dataDir is passed to
// setWritableDirectory even when empty.
struct Options {
    bool window = false;
    bool stats = false;
    long frames = -1; // -1: until closed
    std::string screenshot;
    std::string resDir = "assets";
    std::string dataDir;
    std::string loginServer;
};

const char* kUsage =
    "usage: velm [--window] [--stats] [--frames N] [--screenshot FILE] [--res-dir DIR] [--data-dir DIR]\n"
    "            [--login-server A]\n"
    "  --window          draw into a window (needs a display); headless otherwise\n"
    "  --frames N        stop after N frames\n"
    "  --stats           show the frame statistics\n"
    "  --screenshot FILE write the last frame as a PNG file\n"
    "  --res-dir DIR     resource directory (default: assets)\n"
    "  --data-dir DIR    writable directory (default: $XDG_DATA_HOME/velm)\n"
    "  --login-server A  login server as a.b.c.d[:port] (also VELM_LOGIN_SERVER)\n";

// Walks argv after the program name, taking each option's value from the next argument. Returns
// false on an unknown option, an option missing its value or a bad --frames. Example: "--frames 10
// --window" gives frames 10 and window true. "--help" is only recognised by main, and only as the
// first argument.
bool parseOptions(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Advances i past the consumed value so the loop skips it. At the last argument it returns
        // false, and the option falls through to the final else as an error.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--window") {
            o.window = true;
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--frames" && value(v)) {
            char* end = nullptr;
            o.frames = std::strtol(v.c_str(), &end, 10);
            // end stops at the first non-digit, so "12x" or an empty value fails. Negatives are
            // refused; 0 is allowed, and main then skips the frame loop.
            if (*end || o.frames < 0) return false;
        } else if (a == "--screenshot" && value(v)) {
            o.screenshot = v;
        } else if (a == "--res-dir" && value(v)) {
            o.resDir = v;
        } else if (a == "--data-dir" && value(v)) {
            o.dataDir = v;
        } else if (a == "--login-server" && value(v)) {
            o.loginServer = v;
        } else {
            return false;
        }
    }
    return true;
}

// Points at the driver only while driver.run() executes, so the signal handler never reaches a
// driver that has left scope.
ve::platform::FrameDriver* g_driver = nullptr;

// SIGINT and SIGTERM stop the driver, so the loop ends normally and the screenshot and director
// shutdown below still happen.
void onSignal(int)
{
    if (g_driver) g_driver->stop();
}

// Tries a window only with --window, and falls back to an off-screen surface when the window
// cannot be made. window is set only in the window case, so main polls and wires window events
// only then. Returns null when the off-screen surface fails too.
std::unique_ptr<ve::platform::GLSurface> makeSurface(const Options& o, ve::platform::WindowSurface*& window)
{
    std::string error;
    window = nullptr;
    if (o.window) {
        auto w = ve::platform::WindowSurface::create({}, error);
        if (w) {
            window = w.get();
            return w;
        }
        std::fprintf(stderr, "velm: no window (%s); running headless\n", error.c_str());
    }
    auto h = ve::platform::HeadlessSurface::create({}, error);
    if (!h) std::fprintf(stderr, "velm: cannot create a GL surface: %s\n", error.c_str());
    return h;
}

// Until the game's own scene takes over start-up, the shell shows a plain title scene.
ve::VeScene* makeStartScene()
{
    ve::VeScene* scene = ve::VeScene::create();
    scene->addChild(ve::VeLayerGradient::create(ve::_veColor4B{24, 40, 72, 255}, ve::_veColor4B{8, 8, 16, 255}));
    if (ve::VeLabelTTF* title = ve::VeLabelTTF::createWithFont("velm", "DejaVu Sans", 64)) {
        // x 512 is half the 1024-wide design resolution set in main, so the title sits centred
        // across.
        title->setPosition(ve::VePoint(512, 330));
        scene->addChild(title, 1);
    }
    return scene;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!parseOptions(argc, argv, options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // Number formatting and parsing use '.' as the decimal point whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    // Checked before anything is loaded, so a bad address exits with status 2 like the other usage
    // errors.
    if (!options.loginServer.empty() && !LoginServerAddress::instance().set(options.loginServer)) {
        std::fprintf(stderr, "velm: --login-server wants a.b.c.d or a.b.c.d:port, not %s\n", options.loginServer.c_str());
        return 2;
    }
    // Resource lookups work on absolute paths.
    std::error_code ec;
    // Example: "./res/../assets" run from /home/u/game becomes /home/u/game/assets.
    options.resDir = std::filesystem::absolute(options.resDir, ec).lexically_normal().string();
    ve::VeFileUtilsLinux::setResourceDirectory(options.resDir);
    ve::VeFileUtilsLinux::setWritableDirectory(options.dataDir);

    // Static data first: a table that cannot be loaded is fatal, and its message (file, column,
    // key) has already been shown and logged.
    tableEnv().searchRoot = options.resDir;
    // Tables resolve like every other resource: downloaded copies in the writable directory
    // come before the bundled ones.
    tableEnv().readFile = [](const std::string& path, std::string& content) {
        // getFileData's buffer is released with std::free after being copied into content.
        unsigned long size = 0;
        unsigned char* data = ve::VeFileUtils::sharedFileUtils()->getFileData(path.c_str(), "rb", &size);
        if (!data) return false;
        content.assign(reinterpret_cast<const char*>(data), size);
        std::free(data);
        return true;
    };
    tableEnv().fileExists = [](const std::string& path) {
        ve::VeFileUtils* files = ve::VeFileUtils::sharedFileUtils();
        return files->isFileExist(files->fullPathForFilename(path.c_str()));
    };
    // "table" is resolved under searchRoot. Exit status 1 marks a load failure, apart from status
    // 2 for usage errors.
    if (!TableData::instance()->loadTables("table")) {
        std::fprintf(stderr, "velm: loading the tables from %s/table failed\n", options.resDir.c_str());
        return 1;
    }

    ve::platform::WindowSurface* window = nullptr;
    std::unique_ptr<ve::platform::GLSurface> surface = makeSurface(options, window);
    if (!surface) return 1;
    // Taken before surface is moved into the view, for the screenshot after the loop, which comes
    // before director->end().
    ve::platform::GLSurface* drawSurface = surface.get();

    if (options.stats) {
        // The director reads its start-up settings from the configuration.
        ve::VeConfiguration::sharedConfiguration()->setObject("ve.display_fps", ve::VeBool::create(true));
    }
    ve::platform::MonotonicClock clock;
    ve::VeDirector* director = ve::VeDirector::sharedDirector();
    // The director's clock and the FrameDriver's pacing share one monotonic clock, split into
    // seconds and microseconds for VeTimeval.
    director->setTimeSource([&clock] {
        ve::platform::TimeValue t = clock.now();
        return ve::VeTimeval{static_cast<long>(t.seconds), static_cast<long>(t.microseconds)};
    });
    auto* view = new ve::VeEGLView(std::move(surface));
    director->setOpenGLView(view);
    // The coordinates in makeStartScene are in these 1024x614 design units.
    view->setDesignResolutionSize(1024, 614, ve::kResolutionIndependentScale);
    director->setAnimationInterval(1.0 / 60);
    director->runWithScene(makeStartScene());

    // Counts down once per frame. Without --frames it stays -1, never passes the > 0 test and runs
    // until stopped; with --frames 3 the driver stops after the third mainLoop.
    long framesLeft = options.frames;
    // Filled in right after the driver is built and before run() first calls the frame callback,
    // which uses it.
    ve::platform::FrameDriver* driverPtr = nullptr;
    ve::platform::FrameDriver driver(clock, [&] {
        // Window events are pumped before mainLoop so input reaches the director in the same
        // frame.
        if (window) window->pollEvents();
        director->mainLoop();
        // The director may change its interval (pausing draws at 4 frames a second).
        driverPtr->setAnimationInterval(director->getAnimationInterval());
        if (framesLeft > 0 && --framesLeft == 0) driverPtr->stop();
    });
    driverPtr = &driver;
    g_driver = &driver;
    if (window) {
        ve::platform::SurfaceEvents events;
        events.pause = [director] { director->pause(); };
        events.resume = [director] { director->resume(); };
        events.enterBackground = [director] { director->stopAnimation(); };
        events.enterForeground = [director] { director->startAnimation(); };
        // Closing the window ends the loop the same way a finished --frames count or a signal
        // does.
        events.quit = [&driver] { driver.stop(); };
        // Must run before setEvents, which takes events by move.
        ve::veConnectWindowInput(events);
        window->setEvents(std::move(events));
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // With --frames 0 the loop never runs.
    if (options.frames != 0) driver.run();
    // Cleared before the driver leaves scope, so a later signal does nothing.
    g_driver = nullptr;

    int status = 0;
    if (!options.screenshot.empty()) {
        std::string error;
        if (!ve::platform::saveScreenshot(*drawSurface, options.screenshot, error)) {
            std::fprintf(stderr, "velm: screenshot failed: %s\n", error.c_str());
            status = 1;
        }
    }
    std::printf("velm: %u frames drawn\n", director->getTotalFrames());
    director->end();
    // mainLoop runs once more so the director makes one pass with the end request set.
    director->mainLoop();
    return status;
}
