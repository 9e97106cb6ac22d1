#include "tools/scriptrun/WindowCommands.h"

#include "tools/scriptrun/Runner.h"

#include "engine/core/VeDirector.h"
#include "engine/input/VeEGLViewProtocol.h"
#include "platform/clock/Clock.h"
#include "platform/gl/WindowSurface.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace scriptrun {

namespace {

// How long the outside may take to say go: it makes a few presses.
constexpr double kOutsideSeconds = 120;

// outside NAME [at TARGET] [stop-after-press]
struct Outside {
    std::string name;
    bool hasTarget = false;
    Target target;
    bool stopAfterPress = false;
};

bool parseOutside(const Step& s, Outside& o, std::string& error)
{
    if (s.args.empty())
        return (error = "a name is missing", false);
    o.name = s.args[0].text;
    // It names a file in the output directory.
    if (o.name.empty() || o.name.size() > 64 ||
        o.name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-") !=
            std::string::npos)
        return (error = "\"" + o.name + "\" is not a name (letters, digits, _ and -)", false);
    size_t i = 1;
    if (i < s.args.size() && !s.args[i].quoted && s.args[i].text == "at") {
        ++i;
        o.hasTarget = true;
        if (!parseTarget(s, i, o.target, error))
            return false;
    }
    if (i < s.args.size() && !s.args[i].quoted && s.args[i].text == "stop-after-press") {
        o.stopAfterPress = true;
        ++i;
    }
    if (i != s.args.size())
        return (error = "unexpected words (outside NAME [at TARGET] [stop-after-press])", false);
    return true;
}

// Window pixels (origin top left) of a point as the runner's targets give it: SDL on X11 draws a
// frame pixel to a window pixel.
void windowPixels(const ve::VePoint& p, int& x, int& y)
{
    ve::VeDirector* director = ve::VeDirector::sharedDirector();
    ve::VeEGLViewProtocol* view = director->getOpenGLView();
    const ve::VeRect& viewport = view->getViewPortRect();
    x = static_cast<int>(p.x * view->getScaleX() + viewport.origin.x + 0.5f);
    y = static_cast<int>((director->getWinSize().height - p.y) * view->getScaleY() + viewport.origin.y + 0.5f);
}

bool outside(Runner& r, const Step& s)
{
    Outside o;
    std::string error;
    parseOutside(s, o, error);
    ve::platform::WindowSurface* window = r.session().window();
    if (!window)
        return r.fail("a window to meet the outside in (velm_script --window, a display)", "the run is headless");
    ve::VePoint point;
    if (o.hasTarget && !r.resolve(o.target, point))
        return false;

    // The first press's end the game takes from the window stops the whole run, as a frame
    // that took long would hold it, until the outside continues it.
    auto stopped = std::make_shared<bool>(false);
    std::function<void(ve::platform::TouchPhase)> touched;
    if (o.stopAfterPress)
        touched = [stopped](ve::platform::TouchPhase phase) {
            if (*stopped || phase != ve::platform::TouchPhase::Ended)
                return;
            *stopped = true;
            std::raise(SIGSTOP);
        };
    r.session().setWindowInput(true, touched);

    const std::filesystem::path go = std::filesystem::path(r.outDir()) / (o.name + ".go");
    std::error_code ec;
    std::filesystem::remove(go, ec);
    std::printf("velm_script: outside %s window 0x%llx", o.name.c_str(),
                static_cast<unsigned long long>(window->nativeWindow()));
    if (o.hasTarget) {
        int x = 0, y = 0;
        windowPixels(point, x, y);
        std::printf(" at %d %d", x, y);
    }
    std::printf("\n");
    std::fflush(stdout);

    ve::platform::MonotonicClock clock;
    const double deadline = clock.now().toSeconds() + kOutsideSeconds;
    while (!std::filesystem::exists(go, ec)) {
        if (r.session().closeRequested())
            return r.fail("the outside's go (" + go.string() + ")", "the window was closed");
        if (clock.now().toSeconds() > deadline)
            return r.fail("the outside's go (" + go.string() + ") within 120 s", "no such file");
        r.frame();
    }
    std::filesystem::remove(go, ec);
    // The game reads the window's queue once more: whatever the outside made is in.
    r.frame();
    // No stop from here on; the window's input stays on.
    r.session().setWindowInput(true);
    if (o.stopAfterPress && !*stopped)
        return r.fail("a press from the window before the outside's go", "none ended");
    return true;
}

} // namespace

void addWindowCommands(std::vector<CommandSpec>& t)
{
    t.push_back({"outside",
                 "outside NAME [at TARGET] [stop-after-press]   (in a window: its mouse and keys reach the game from here\n"
                 "        on; prints \"velm_script: outside NAME window ID [at X Y]\", TARGET's window pixels, and runs\n"
                 "        frames until the file NAME.go is in the output directory; with stop-after-press, the run\n"
                 "        stops itself (SIGSTOP) once the game has taken the end of a press from the window)",
                 true,
                 [](const Step& s, std::string& e) {
                     Outside o;
                     return parseOutside(s, o, e);
                 },
                 outside});
}

} // namespace scriptrun
