#include "tools/scriptrun/MonkeyActions.h"

#include "tools/scriptrun/MonkeyWatch.h"
#include "tools/scriptrun/Runner.h"

#include "Classes/gesture/GSMouseGesture.h"
#include "cscommon/table/MasterTable.h"
#include "cscommon/table/UITextTableUtil.h"

#include <algorithm>
#include <cstdio>

namespace scriptrun {

namespace {

std::string point(const ve::VePoint& p)
{
    char text[48];
    std::snprintf(text, sizeof text, "@%.1f,%.1f", p.x, p.y);
    return text;
}

std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// A point of the control: its press point, or now and then a random point of it that a touch
// there still takes (the press point when a few tries find none). The random point keeps a
// point off the box's edges: on the edge itself the touch's way through the view's pixels
// decides by a rounding error whether the control takes it.
ve::VePoint pointOf(MonkeyRandom& random, const Control& c, const ve::VeSize& screen)
{
    if (random.chance(0.7))
        return c.centre;
    const double x0 = std::max(1.0f, c.box.getMinX() + 1.0f);
    const double x1 = std::min(screen.width - 1.0f, c.box.getMaxX() - 1.0f);
    const double y0 = std::max(1.0f, c.box.getMinY() + 1.0f);
    const double y1 = std::min(screen.height - 1.0f, c.box.getMaxY() - 1.0f);
    for (int tries = 0; tries < 6 && x0 < x1 && y0 < y1; ++tries) {
        const ve::VePoint p =
            asScripted(ve::VePoint(static_cast<float>(random.between(x0, x1)), static_cast<float>(random.between(y0, y1))));
        if (pointTakesControl(c, p))
            return p;
    }
    return c.centre;
}

ve::VePoint anywhere(MonkeyRandom& random, const ve::VeSize& screen)
{
    return ve::VePoint(static_cast<float>(random.between(1.0, screen.width - 1.0)),
                       static_cast<float>(random.between(1.0, screen.height - 1.0)));
}

// A control, each as likely as any other: a dialog's controls are the only ones drawn while it
// covers the screen beneath (controls a touch cannot reach are not on offer).
const Control* someControl(MonkeyRandom& random, const PlayerChoices& choices)
{
    const size_t count = choices.controlCount();
    if (count == 0)
        return nullptr;
    size_t pick = random.below(count);
    for (const ControlGroup& group : choices.groups) {
        if (pick < group.controls.size())
            return &group.controls[pick];
        pick -= group.controls.size();
    }
    return nullptr;
}

const Control* someScroller(MonkeyRandom& random, const PlayerChoices& choices)
{
    std::vector<const Control*> scrollers;
    for (const ControlGroup& group : choices.groups)
        for (const Control& c : group.controls)
            if (c.scrolls)
                scrollers.push_back(&c);
    return scrollers.empty() ? someControl(random, choices) : scrollers[random.below(scrollers.size())];
}

std::string comment(const Control& c) { return "   # " + c.describe(); }

std::string tapControl(MonkeyRandom& random, const Control& c, const ve::VeSize& screen)
{
    return "tap " + point(pointOf(random, c, screen)) + comment(c);
}

std::string stroke(MonkeyRandom& random, int sign)
{
    // The strokes' legs are 160 points long: started here they stay on screen.
    return "stroke " + std::to_string(sign) + " " + std::to_string(random.between(300, 700)) + " " +
           std::to_string(random.between(220, 400));
}

std::string drag(MonkeyRandom& random, const PlayerChoices& choices)
{
    const Control* from = random.chance(0.8) ? someScroller(random, choices) : nullptr;
    const ve::VePoint a = from ? pointOf(random, *from, choices.screen) : anywhere(random, choices.screen);
    ve::VePoint b(a.x + static_cast<float>(random.between(-400, 400)), a.y + static_cast<float>(random.between(-300, 300)));
    b.x = std::clamp(b.x, 1.0f, choices.screen.width - 1.0f);
    b.y = std::clamp(b.y, 1.0f, choices.screen.height - 1.0f);
    return "drag " + point(a) + " " + point(b) + " " + number(random.between(0.1, 1.0)) + (from ? comment(*from) : "");
}

std::string push(MonkeyRandom& random, const PlayerChoices& choices)
{
    const int level = choices.level + random.between(1, 3);
    const bool levelUp = choices.level > 0 && MasterTable::instance()->isHasMasterElement(level);
    switch (random.below(3)) {
    case 0: {
        // A tip the text table has, or one it has not.
        const int tips[] = {1, 2, 3, 4, 999999};
        return "push Tip Tip: " + std::to_string(tips[random.below(5)]);
    }
    case 1:
        if (levelUp)
            return "push-sync BaseLevel: " + std::to_string(level);
        [[fallthrough]];
    default:
        // The game notices the loss within its next frames; the run then waits for the login
        // again before it goes on, so that a replay finds the same stage.
        return std::string("disconnect ") + (random.chance(0.5) && choices.loginConnected ? "login" : "game") +
               "\nidle 0.10";
    }
}

// The quit question's Cancel: the button captioned so, or (with no caption text to go by) the
// right one, where the question lays its Cancel; null when it shows no button.
const Control* quitCancel(const ControlGroup& question)
{
    const std::string cancel = UITextTableUtil::instance()->getText("qu_xiao");
    const Control* right = nullptr;
    for (const Control& c : question.controls) {
        if (c.kind != "MenuItemBtn")
            continue;
        if (!cancel.empty() && c.caption == cancel)
            return &c;
        if (!right || c.box.getMaxX() > right->box.getMaxX())
            right = &c;
    }
    return cancel.empty() ? right : nullptr;
}

} // namespace

// Once nothing has acted for a while: the quit question where it stands is cancelled (leaving
// the game is no way out of the screen beneath, so the run never takes it while it judges that
// screen), then a control, a rune or the back key not tried since (the back key last: its
// question covers the screen), then a player's wait.
std::string probeAction(MonkeyRandom& random, const PlayerChoices& choices, const MonkeyWatch& watch)
{
    if (const ControlGroup* question = choices.quitQuestion())
        if (const Control* cancel = quitCancel(*question))
            return tapControl(random, *cancel, choices.screen);
    const std::vector<const Control*> untried = watch.untriedControls(choices);
    if (!untried.empty())
        return tapControl(random, *untried[random.below(untried.size())], choices.screen);
    if (choices.gestures)
        for (int sign : gestureCatalogueSigns())
            if (!watch.signTried(sign))
                return stroke(random, sign);
    if (choices.backKey && !watch.backTried())
        return "back";
    return "idle 2.00";
}

std::string pickAction(MonkeyRandom& random, const PlayerChoices& choices, const MonkeyWatch& watch, const Runner& runner)
{
    // Between two games (the player quit) nothing is on stage yet.
    if (choices.screen.width < 1.0f || choices.screen.height < 1.0f)
        return "idle 0.5";
    // A way out was pressed: the player looks whether its pop-up goes before doing anything
    // else, so that no press of the next step hides a way out that stayed, and a pop-up that
    // leaves a few frames after the press (its screen removes it on its next update) has left.
    if (watch.judgingWayOut())
        return "idle " + number(kMonkeyLookAfterWayOut);
    // While the screen is judged, the quit question is always the probe's to answer.
    if (watch.quietSeconds(runner) >= kMonkeyProbeAfter && (random.chance(0.8) || choices.quitQuestion()))
        return probeAction(random, choices, watch);
    const bool controls = !choices.groups.empty();
    enum { Tap, TapAnywhere, DoubleTap, LongPress, Drag, Wheel, Back, Type, Delete, Stroke, Idle, Clock, Push };
    const std::vector<int> weights = {
        controls ? 50 : 0,
        4,
        controls ? 4 : 0,
        controls ? 2 : 0,
        6,
        3,
        choices.backKey ? 1 : 0,
        choices.textField ? 8 : 0,
        choices.textField ? 2 : 0,
        choices.gestures ? 6 : 0,
        5,
        2,
        choices.gameConnected ? 2 : 0,
    };
    switch (random.weighted(weights)) {
    case Tap: {
        const Control& c = *someControl(random, choices);
        // A control that spent or sent before is now and then pressed twice quickly, as an
        // impatient player does: the second press meets the first one's request still on its way
        // where the control does not wait for the answer (the request watch then sees it twice).
        if (watch.sends(c) && random.chance(kMonkeyDoublePress))
            return "doubletap " + point(pointOf(random, c, choices.screen)) + " " + number(random.between(0.1, 0.3)) +
                   comment(c);
        return tapControl(random, c, choices.screen);
    }
    case TapAnywhere: return "tap " + point(anywhere(random, choices.screen));
    case DoubleTap: {
        const Control& c = *someControl(random, choices);
        // Both presses in one frame, or a player's quick double click.
        const std::string gap = random.chance(0.5) ? "" : " " + number(random.between(0.03, 0.3));
        return "doubletap " + point(pointOf(random, c, choices.screen)) + gap + comment(c);
    }
    case LongPress: {
        const Control& c = *someControl(random, choices);
        return "longpress " + point(pointOf(random, c, choices.screen)) + " " + number(random.between(0.5, 2.0)) + comment(c);
    }
    case Drag: return drag(random, choices);
    case Wheel: {
        const Control* c = someScroller(random, choices);
        const ve::VePoint p = c ? pointOf(random, *c, choices.screen) : anywhere(random, choices.screen);
        int notches = random.between(1, 3) * (random.chance(0.5) ? 1 : -1);
        return "wheel " + point(p) + " " + std::to_string(notches) + (c ? comment(*c) : "");
    }
    case Back: return "back";
    case Type: return "type " + quotedWord(randomText(random));
    case Delete: return "delete " + std::to_string(random.between(1, 12));
    case Stroke: {
        const std::vector<int>& signs = gestureCatalogueSigns();
        return stroke(random, signs[random.below(signs.size())]);
    }
    case Idle: return "idle " + number(random.between(0.2, 1.5));
    case Clock: {
        // Mostly seconds; now and then minutes, past countdowns and time-outs.
        const double s = random.chance(0.8) ? random.between(1.0, 30.0) : random.between(60.0, 600.0);
        return "clock " + number(s);
    }
    default: return push(random, choices);
    }
}

std::string randomText(MonkeyRandom& random)
{
    static const char* const pieces[] = {"Bob", "ann", "Zed_9", "12345", "0", "-1", "%d", "%s%n", "\"", "\\", " ",
                                         "名前", "漢字", "é", "😀", "<b>", "a b", "..", "'", "99999999999", "#1"};
    constexpr size_t kPieces = sizeof pieces / sizeof pieces[0];
    std::string text;
    if (random.chance(0.1)) {
        // A long run, past every field's limit.
        const int n = random.between(30, 120);
        for (int i = 0; i < n; ++i)
            text += static_cast<char>('A' + random.below(26));
        return text;
    }
    const int n = random.between(1, 4);
    for (int i = 0; i < n; ++i)
        text += pieces[random.below(kPieces)];
    return text;
}

std::string quotedWord(const std::string& text)
{
    std::string word = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            word += '\\';
        word += c;
    }
    return word + "\"";
}

} // namespace scriptrun
