#include "tools/scriptrun/SlowFrameCommands.h"

#include "tools/scriptrun/Runner.h"

#include "engine/input/VeDoubleClickGuard.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace scriptrun {

namespace {

// taps-behind-frame TARGET GAP FRAME [times N]
struct TapsBehindFrame {
    Target target;
    double gap = 0;
    double frame = 0;
    int times = 2;
};

bool secondsIn(const std::string& text, double& value, std::string& error)
{
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    if (!text.empty() && *end == '\0' && std::isfinite(value) && value >= 0 && value <= 60)
        return true;
    error = "\"" + text + "\" is not a number of seconds (0 to 60)";
    return false;
}

bool parseTapsBehindFrame(const Step& s, TapsBehindFrame& t, std::string& error)
{
    size_t i = 0;
    if (!parseTarget(s, i, t.target, error))
        return false;
    if (i + 2 > s.args.size())
        return (error = "the seconds between the taps and the frame's seconds are missing", false);
    if (!secondsIn(s.args[i].text, t.gap, error) || !secondsIn(s.args[i + 1].text, t.frame, error))
        return false;
    i += 2;
    if (i + 2 == s.args.size() && s.args[i].text == "times") {
        char* end = nullptr;
        const long n = std::strtol(s.args[i + 1].text.c_str(), &end, 10);
        if (s.args[i + 1].text.empty() || *end != '\0' || n < 2 || n > 10)
            return (error = "\"" + s.args[i + 1].text + "\" is not a number of taps from 2 to 10", false);
        t.times = static_cast<int>(n);
        i += 2;
    }
    if (i != s.args.size())
        return (error = "unexpected words (taps-behind-frame TARGET GAP FRAME [times N])", false);
    // The frame's drawing starts after the first tap and ends with whole frames of the clock.
    const double frames = std::round(t.frame * 60);
    if (frames < 1 || t.gap * (t.times - 1) >= frames / 60)
        return (error = "the frame must outlast the taps made during it (GAP x (N - 1) < FRAME, FRAME at least 1/60 s)", false);
    return true;
}

// What keeps the later taps from the game: a frame that takes long to be presented, or a stall.
enum class Behind { SlowFrame, Stall };

// The first tap as a player's. Behind a slow frame: the frame after it takes FRAME seconds before
// it is presented. Behind a stall: one frame is drawn after it, then the game runs FRAME seconds
// of frames that present nothing (its updates go on: the stand-in's answers come, timers fire;
// its frame clock holds, as with `clock`). Either way the later taps, made GAP apart from the
// first meanwhile, reach the game after it.
bool tapsBehind(Runner& r, const Step& s, Behind behind)
{
    TapsBehindFrame t;
    std::string error;
    parseTapsBehindFrame(s, t, error);
    r.awaitPressedAnswers();
    r.showChanges();
    ve::VePoint p;
    if (!r.resolve(t.target, p))
        return false;
    r.paceDeliberatePress(p);
    if (!r.resolve(t.target, p))
        return false;
    const double first = ve::VeDoubleClickGuard::now();
    r.touchDown(p);
    r.touchUp(p);
    if (behind == Behind::SlowFrame) {
        r.slowFrame(t.frame);
    } else {
        r.frame();
        r.jump(t.frame);
    }
    for (int k = 1; k < t.times; ++k) {
        r.touchDown(p, first + k * t.gap);
        r.touchUp(p);
    }
    r.frame();
    return true;
}

bool checkTapsBehind(const Step& s, std::string& error)
{
    TapsBehindFrame taps;
    return parseTapsBehindFrame(s, taps, error);
}

} // namespace

void addSlowFrameCommands(std::vector<CommandSpec>& t)
{
    t.push_back({"taps-behind-frame",
                 "taps-behind-frame TARGET GAP FRAME [times N]   (N taps, 2 unless given, at one point of TARGET, GAP\n"
                 "        seconds apart; the frame after the first takes FRAME seconds before it is presented, and the\n"
                 "        later taps, made during it, reach the game after it, each telling when it was made)",
                 true,
                 checkTapsBehind,
                 [](Runner& r, const Step& s) { return tapsBehind(r, s, Behind::SlowFrame); }});
    t.push_back({"taps-behind-stall",
                 "taps-behind-stall TARGET GAP STALL [times N]   (N taps, 2 unless given, at one point of TARGET,\n"
                 "        GAP seconds apart; after the first and one frame drawn, the game runs STALL seconds without\n"
                 "        presenting a frame, answers and timers going on, and the later taps, made during it, reach\n"
                 "        the game after it)",
                 true,
                 checkTapsBehind,
                 [](Runner& r, const Step& s) { return tapsBehind(r, s, Behind::Stall); }});
}

} // namespace scriptrun
