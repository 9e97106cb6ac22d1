// velm: the game client. The desktop shell plays the part of the phone's application shell:
// it checks its settings, makes the drawing surface (off-screen unless --window), binds the
// director to it and runs the application object, whose main loop calls the director once per
// animation interval until the program is closed.
#include "Classes/core/DownloadMgr.h"
#include "Classes/core/GameMainScene.h"
#include "Classes/core/MyObserver.h"
#include "Classes/login/LandingLayer.h"
#include "Classes/login/LoginLayer.h"
#include "app/AppDelegate.h"
#include "app/GameLogFile.h"
#include "app/StartupFrames.h"
#include "app/StartupSettings.h"
#include "engine/core/VeConfiguration.h"
#include "engine/core/VeDirector.h"
#include "engine/core/VeInteger.h"
#include "engine/input/VeEGLView.h"
#include "engine/input/VeInputBridge.h"
#include "platform/base/LauncherWatch.h"
#include "platform/base/MessageBox.h"
#include "platform/clock/Clock.h"
#include "platform/clock/FrameDriver.h"
#include "platform/gl/FrameCapture.h"
#include "platform/gl/HeadlessSurface.h"
#include "platform/gl/WindowSurface.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

namespace {

ve::platform::FrameDriver* g_driver = nullptr;
// A stop asked for before the frame loop runs (a launcher gone during the start) is kept for it.
volatile std::sig_atomic_t g_stopSignalled = 0;

void onSignal(int)
{
    g_stopSignalled = 1;
    if (g_driver) g_driver->stop();
}

const LoginLayer* activeLogin() { return dynamic_cast<LoginLayer*>(GameMainScene::getActiveLayer()); }

// The first screen a player can use: the login form on the login screen.
bool loginFormShown()
{
    const LoginLayer* login = activeLogin();
    return login && dynamic_cast<LandingLayer*>(login->getSubLayer());
}

// The logo ends when the frames' times add up to its seconds: the frame that ends it is due
// then, not at the tick after (up to an interval later). The frame's time was taken just before
// the director read its own, so a little is added to land past the end, never before it.
void frameDueAtLogoEnd(ve::platform::FrameDriver& driver, std::int64_t frameStartMicros)
{
    const LoginLayer* login = activeLogin();
    const double left = login ? login->logoSecondsLeft() : 0.0;
    if (left <= 0 || left >= driver.animationInterval()) return;
    constexpr std::int64_t kPastTheEndMicros = 200;
    driver.frameDueBy(ve::platform::TimeValue::fromMicroseconds(
        frameStartMicros + static_cast<std::int64_t>(std::ceil(left * 1e6)) + kPastTheEndMicros));
}

std::unique_ptr<ve::platform::GLSurface> makeSurface(const StartupSettings& s, ve::platform::WindowSurface*& window)
{
    std::string error;
    window = nullptr;
    if (s.window) {
        // The design resolution is stretched over whatever size the player gives the window.
        ve::platform::WindowOptions look;
        look.resizable = true;
        auto w = ve::platform::WindowSurface::create(look, error);
        if (w) {
            window = w.get();
            return w;
        }
        std::fprintf(stderr, "velm: no window (%s); running headless\n", error.c_str());
    }
    auto h = ve::platform::HeadlessSurface::create({}, error);
    if (!h) ve::platform::showMessageBox("cannot create a GL surface: " + error, "error");
    return h;
}

} // namespace

int main(int argc, char** argv)
{
    std::setlocale(LC_NUMERIC, "C");
    StartupSettings settings;
    std::string error;
    if (!parseStartupFlags(argc, argv, settings, error)) {
        std::fprintf(stderr, "velm: %s\n%s", error.c_str(), kVelmUsage);
        return 2;
    }
    if (settings.help) {
        std::fputs(kVelmUsage, stdout);
        return 0;
    }
    // Started by run.sh's launcher, the game ends with it however it ends: its end sends SIGTERM,
    // taken below as a stop.
    long launcher = 0;
    if (!launcherFromEnvironment(launcher, error) ||
        (launcher != 0 && !ve::platform::endWithLauncher(launcher, error))) {
        std::fprintf(stderr, "velm: %s\n", error.c_str());
        return 2;
    }
    ve::platform::setMessageBoxWindowed(settings.window);
    if (!applyStartupSettings(settings, error)) {
        ve::platform::showMessageBox(error, "error");
        return 2;
    }
    openGameLog(settings.dataDir);

    ve::platform::WindowSurface* window = nullptr;
    std::unique_ptr<ve::platform::GLSurface> surface = makeSurface(settings, window);
    if (!surface) return 1;
    if (window) {
        // Shown and mapped by now: tools outside the game (the window tests) find the window by
        // this line, not by searching the display for its title.
        std::printf("velm: window 0x%llx shown\n", static_cast<unsigned long long>(window->nativeWindow()));
        std::fflush(stdout);
    }
    ve::platform::setMessageBoxWindowed(window != nullptr);
    ve::platform::GLSurface* drawSurface = surface.get();

    if (settings.stats) {
        // The director reads its start-up settings from the configuration.
        ve::VeConfiguration::sharedConfiguration()->setObject("ve.display_fps", ve::VeBool::create(true));
    }
    ve::platform::MonotonicClock clock;
    ve::VeDirector* director = ve::VeDirector::sharedDirector();
    director->setTimeSource([&clock] {
        ve::platform::TimeValue t = clock.now();
        return ve::VeTimeval{static_cast<long>(t.seconds), static_cast<long>(t.microseconds)};
    });
    director->setOpenGLView(new ve::VeEGLView(std::move(surface)));

    // The server list is fetched once the first frame is on screen (the scene's first update).
    DownloadMgr::instance().holdStart();
    AppDelegate app;
    long framesLeft = settings.frames;
    ve::platform::FrameDriver* driverPtr = nullptr;
    bool directorEnded = false;
    // Until the login form has been drawn once: how the start looked, told on standard output.
    StartupFrames startFrames;
    bool loginFormDrawn = false;
    ve::platform::FrameDriver driver(clock, [&] {
        if (g_stopSignalled) {
            driverPtr->stop();
            return;
        }
        if (window) window->pollEvents();
        const std::int64_t frameStart = clock.now().totalMicroseconds();
        director->mainLoop();
        // The game ended the director (a tip whose confirmation quits): the run ends here.
        if (!ve::VeDirector::hasSharedDirector()) {
            directorEnded = true;
            driverPtr->stop();
            return;
        }
        if (!loginFormDrawn) {
            startFrames.frameDrawn(clock.now().toSeconds());
            if (loginFormShown()) {
                loginFormDrawn = true;
                std::printf("velm: login form drawn at %s\n", startFrames.summary().c_str());
                std::fflush(stdout);
            }
        }
        // The director may change its interval (pausing draws at 4 frames a second).
        driverPtr->setAnimationInterval(director->getAnimationInterval());
        if (!loginFormDrawn) frameDueAtLogoEnd(*driverPtr, frameStart);
        if (framesLeft > 0 && --framesLeft == 0) driverPtr->stop();
    });
    driverPtr = &driver;
    g_driver = &driver;
    if (window) {
        // On a desktop the game goes on while another window has the focus; only a minimised
        // window is the phone's background.
        ve::platform::SurfaceEvents events;
        app.connectWindow(events);
        events.quit = [&driver] { driver.stop(); };
        ve::veConnectWindowInput(events);
        window->setEvents(std::move(events));
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // Quitting from the game (the quit question, a tip that ends the game) leaves the frame loop.
    GameMainScene::setQuitHandler([&driver] { driver.stop(); });
    app.setMainLoop([&] {
        driver.setAnimationInterval(director->getAnimationInterval());
        if (settings.frames != 0) driver.run();
    });
    const int launched = app.run();
    g_driver = nullptr;
    // A download under way ends now instead of holding the exit up.
    DownloadMgr::instance().cancel();
    DownloadMgr::instance().waitForWorker();
    MyObserver::sharedInstance().detach();

    int status = launched;
    if (directorEnded) {
        // The surface went with the director; nothing is left to capture or to end.
        std::printf("velm: the game ended the program\n");
        return status;
    }
    if (launched == 0 && !settings.screenshot.empty()) {
        if (!ve::platform::saveScreenshot(*drawSurface, settings.screenshot, error)) {
            ve::platform::showMessageBox("screenshot failed: " + error, "error");
            status = 1;
        }
    }
    if (launched == 0) {
        std::printf("velm: %u frames drawn\n", director->getTotalFrames());
        // Whoever reads the line through a pipe gets it now, not when the process has ended.
        std::fflush(stdout);
    }
    director->end();
    director->mainLoop();
    return status;
}
