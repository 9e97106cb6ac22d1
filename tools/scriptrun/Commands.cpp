#include "tools/scriptrun/Commands.h"

#include "tools/scriptrun/AssetsWithout.h"
#include "tools/scriptrun/Conditions.h"
#include "tools/scriptrun/Messages.h"
#include "tools/scriptrun/MonkeyWatch.h"
#include "tools/scriptrun/Runner.h"
#include "tools/scriptrun/StoreScript.h"
#include "tools/scriptrun/SlowFrameCommands.h"
#include "tools/scriptrun/WindowCommands.h"
#include "tools/scriptrun/BattleTestHost.h"

#include "Classes/core/DownloadMgr.h"
#include "Classes/core/GameMainScene.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/core/Screens.h"
#include "Classes/core/SaveData.h"
#include "Classes/core/Screens.h"
#include "Classes/core/XmlServerListMap.h"
#include "Classes/core/WaitRequestLayer.h"
#include "Classes/modules/LoginModule.h"
#include "Classes/net/GameServer.h"
#include "Classes/net/MsgShareBuf.h"
#include "cscommon/msg/MsgCatalogue.h"
#include "Classes/core/GameMainScene.h"
#include "Classes/gesture/GSMouseGesture.h"
#include "engine/core/VeFileUtils.h"
#include "tools/battlesim/BattleStroke.h"
#include "engine/input/VeDoubleClickGuard.h"
#include "engine/input/VeIMEDispatcher.h"
#include "engine/label/VeLabelTTF.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <cstdlib>
#include <memory>
#include <vector>

namespace scriptrun {

namespace {

using standin::Port;

// --- word checks ------------------------------------------------------------------------------

bool count(const Step& s, size_t min, size_t max, std::string& error)
{
    // Both bounds are inclusive: count(s, 1, 2) accepts one or two words and rejects three. The
    // message is generic, so callers that want a better one test their own case first.
    if (s.args.size() >= min && s.args.size() <= max)
        return true;
    error = "wrong number of words";
    return false;
}

bool seconds(const std::string& text, double& value, std::string& error)
{
    // strtod leaves end just past the last character it used, so testing *end == '\0' below
    // rejects trailing text: "1.5" gives 1.5, while "1.5s" fails. The empty test is needed because
    // an empty string leaves end on its terminator.
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // The range is 0 to 86400 inclusive. isfinite drops "inf" and "nan", which strtod would
    // accept. value is written even when the check fails, so a caller must not use it after a
    // false return.
    if (!text.empty() && *end == '\0' && std::isfinite(value) && value >= 0 && value <= 86400)
        return true;
    error = "\"" + text + "\" is not a number of seconds (0 to 86400)";
    return false;
}

bool wholeNumber(const std::string& text, int& value, int max, std::string& error)
{
    // Base 10 with a full-text check: "3" gives 3, while "3x" and "" fail. The lower bound is
    // fixed at 1, so "0" fails whatever max is. Unlike seconds, value is left untouched on
    // failure.
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (!text.empty() && *end == '\0' && v >= 1 && v <= max) {
        value = static_cast<int>(v);
        return true;
    }
    error = "\"" + text + "\" is not a whole number from 1 to " + std::to_string(max);
    return false;
}

bool onOff(const std::string& text, bool& on, std::string& error)
{
    // The match is exact and case-sensitive, so "On" and "1" fail. on is only set when the word is
    // valid.
    if (text == "on" || text == "off") {
        on = text == "on";
        return true;
    }
    error = "\"" + text + "\" is neither on nor off";
    return false;
}

bool portWord(const std::string& text, Port& port, std::string& error)
{
    // Only the two lowercase port words pass, and port stays unchanged on failure.
    if (text == "login" || text == "game") {
        port = text == "login" ? Port::Login : Port::Game;
        return true;
    }
    error = "\"" + text + "\" is neither login nor game";
    return false;
}

bool shotName(const std::string& name, std::string& error)
{
    // At most 64 characters, all letters, digits, underscore or hyphen, so a dot or slash fails
    // and the name cannot add a directory or an extension to NAME.png.
    const bool plain = !name.empty() && name.size() <= 64 && name.find_first_not_of(
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-") == std::string::npos;
    // The names failed and contact are refused even though their characters pass.
    if (plain && name != "failed" && name != "contact")
        return true;
    error = "\"" + name + "\" is not a screenshot name (letters, digits, _ and -; not failed or contact)";
    return false;
}

// A message name and, optionally, its body in text format from word `textFrom` on.
bool messageWithBody(const Step& s, size_t nameAt, Direction direction, MessageKind& kind, std::string& bytes,
                     std::string& error)
{
    // An unknown name fails before any body is read. Otherwise every word after the name is joined
    // by restFrom and parsed as text into the message's bytes for kind.id.
    if (!findMessage(direction, s.args[nameAt].text, kind, error))
        return false;
    return parseText(direction, kind.id, s.restFrom(nameAt + 1), bytes, error);
}

// --- target-taking commands ---------------------------------------------------------------------

// `targets` targets, then (when allowed) a number of seconds.
bool checkTargets(const Step& s, std::string& error, size_t targets, bool withSeconds)
{
    // i is shared by all the parseTarget calls. Each call moves it past the words its target used,
    // so drag's FROM and TO are read one after the other.
    size_t i = 0;
    for (size_t t = 0; t < targets; ++t) {
        Target target;
        if (!parseTarget(s, i, target, error))
            return false;
    }
    double value = 0;
    // Only a single leftover word is taken as seconds. For "drag A B 0.5" with one-word targets, i
    // is 2 and there are 3 words, so "0.5" is checked. Two leftover words fall through to the
    // error below.
    if (withSeconds && i + 1 == s.args.size())
        return seconds(s.args[i].text, value, error);
    // Reached with leftover words either when seconds are not allowed or when more than one word
    // remains.
    if (i != s.args.size()) {
        error = "unexpected words after the target";
        return false;
    }
    return true;
}

// The point of a one-target command and its seconds (`seconds` unchanged when not given),
// once the answers to earlier presses are in; false when the target is not on stage.
bool pressedPoint(Runner& r, const Step& s, ve::VePoint& p, double& secondsGiven)
{
    // The answers to earlier presses must arrive and the changes be shown before resolving. That
    // way the point comes from the screen those presses led to.
    r.awaitPressedAnswers();
    r.showChanges();
    size_t i = 0;
    Target target;
    std::string error;
    // The error is not read, because the entry's check already parsed these words. Parsing here
    // only moves i past the target so the optional seconds word can be found.
    parseTarget(s, i, target, error);
    // secondsGiven keeps the caller's default when no word follows the target; longPress relies on
    // this for its 1.0.
    if (i < s.args.size())
        seconds(s.args[i].text, secondsGiven, error);
    if (!r.resolve(target, p))
        return false;
    // The point is resolved once so the press can be paced there, then resolved again after the
    // pause.
    r.paceDeliberatePress(p);
    // The pause may have moved what was aimed at.
    return r.resolve(target, p);
}

bool tap(Runner& r, const Step& s)
{
    ve::VePoint p;
    double unused = 0;
    if (!pressedPoint(r, s, p, unused))
        return false;
    // Down and up each get a frame after them, so the game sees them in separate frames.
    r.touchDown(p);
    r.frame();
    r.touchUp(p);
    r.frame();
    return true;
}

// The quick taps of a doubletap step: the seconds between them (negative: none given), the
// seconds after "late" (0 without it) and their count after "times" (2 without it).
struct QuickTaps {
    // -1 marks "not given". doubleTap tells the cases apart with gap >= 0 and gap > 0, so 0 means
    // "given, with no pause".
    double gap = -1;
    double late = 0;
    // Once parsed, times is between 2 and 10.
    int times = 2;
};

// doubletap TARGET [SECONDS [late LATE]] [times N]
bool parseQuickTaps(const Step& s, QuickTaps& taps, std::string& error)
{
    size_t i = 0;
    Target target;
    if (!parseTarget(s, i, target, error))
        return false;
    // The word after the target is read as seconds unless it is "times". So "doubletap X late 0.5"
    // fails here: "late" is taken as seconds and rejected. i only moves when a seconds word is
    // consumed.
    if (i < s.args.size() && s.args[i].text != "times" && !seconds(s.args[i++].text, taps.gap, error))
        return false;
    // "late" needs a value after it. A lone trailing "late" is left over and caught by the
    // leftover check below.
    if (i + 1 < s.args.size() && s.args[i].text == "late") {
        if (!seconds(s.args[i + 1].text, taps.late, error))
            return false;
        i += 2;
    }
    if (i + 1 < s.args.size() && s.args[i].text == "times") {
        // wholeNumber already rejects 0 and anything over 10, so the check below only adds the
        // rule that one tap is not a double click.
        if (!wholeNumber(s.args[i + 1].text, taps.times, 10, error))
            return false;
        if (taps.times < 2) {
            error = "a double click has at least 2 taps";
            return false;
        }
        i += 2;
    }
    if (i != s.args.size()) {
        error = "unexpected words after the target (only SECONDS, late SECONDS and times N may follow, in that order)";
        return false;
    }
    // The taps from the second one on, gap apart, must fit inside the late frame. With gap 0.2 and
    // times 4 they span 0.2 × 2 = 0.4 s, so late 0.3 fails and late 0.5 passes. With no gap (-1)
    // the product is negative, so any positive late passes.
    if (taps.late > 0 && taps.late < taps.gap * (taps.times - 2)) {
        error = "the late frame is shorter than the taps made during it";
        return false;
    }
    return true;
}

bool checkDoubleTap(const Step& s, std::string& error)
{
    QuickTaps taps;
    return parseQuickTaps(s, taps, error);
}

// Taps at one point, as a double click (or a triple one, with times): with no seconds all are
// dispatched before a frame is drawn; with seconds each comes that long after the one before,
// frames drawn between. With late, the taps after the first, made that far apart from the
// second on, reach the game only after a frame that took LATE seconds (the game's clock moves on
// undrawn), as when the first press's screen took long to build.
bool doubleTap(Runner& r, const Step& s)
{
    // Parsed again only to get the numbers; checkDoubleTap is this entry's check, so the error is
    // not read.
    QuickTaps taps;
    std::string error;
    parseQuickTaps(s, taps, error);
    ve::VePoint p;
    double unused = 0;
    if (!pressedPoint(r, s, p, unused))
        return false;
    // The first tap carries no time of its own; the later taps are stamped with
    // VeDoubleClickGuard's clock.
    r.touchDown(p);
    r.touchUp(p);
    // Late path with gap 0.2, late 0.5 and times 3: idle 0.2 s, note the clock as the second tap's
    // time, jump 0.5 s with frames undrawn, then send taps stamped second and second + 0.2, all
    // before the final frame.
    if (taps.late > 0) {
        if (taps.gap > 0)
            r.idle(taps.gap);
        // Read before the jump, so the taps carry the time they were made rather than the time
        // they reach the game.
        const double second = ve::VeDoubleClickGuard::now();
        r.jump(taps.late);
        for (int k = 0; k + 1 < taps.times; ++k) {
            // max(gap, 0) stops a missing gap (-1) from stamping later taps before the second.
            // Without a gap, every tap shares the second's time.
            r.touchDown(p, second + k * std::max(taps.gap, 0.0));
            r.touchUp(p);
        }
    } else {
        // Without late, a gap of -1 means no idle, so every tap is dispatched before the frame
        // below. A gap of 0.3 idles 0.3 s before each tap after the first, with frames drawn in
        // between.
        for (int k = 1; k < taps.times; ++k) {
            if (taps.gap >= 0)
                r.idle(taps.gap);
            r.touchDown(p, ve::VeDoubleClickGuard::now());
            r.touchUp(p);
        }
    }
    // A single frame follows all the taps, whichever path ran.
    r.frame();
    return true;
}

bool longPress(Runner& r, const Step& s)
{
    ve::VePoint p;
    // The default hold when no seconds word follows the target; pressedPoint replaces it when one
    // does.
    double hold = 1.0;
    if (!pressedPoint(r, s, p, hold))
        return false;
    r.touchDown(p);
    // The finger stays down across all of the idle's frames, which makes this a long press rather
    // than a tap.
    r.idle(hold);
    r.touchUp(p);
    r.frame();
    return true;
}

bool drag(Runner& r, const Step& s)
{
    // The same preparation as pressedPoint, written out here because drag has two targets and its
    // own default.
    r.awaitPressedAnswers();
    r.showChanges();
    size_t i = 0;
    Target from, to;
    std::string error;
    parseTarget(s, i, from, error);
    parseTarget(s, i, to, error);
    // 0.5 s by default; a given seconds word replaces it.
    double duration = 0.5;
    if (i < s.args.size())
        seconds(s.args[i].text, duration, error);
    ve::VePoint a, b;
    if (!r.resolve(from, a))
        return false;
    // Only the start point is paced. Both ends are resolved again afterwards, since the pause may
    // have moved them.
    r.paceDeliberatePress(a);
    if (!r.resolve(from, a) || !r.resolve(to, b))
        return false;
    // The number of movement frames for the duration, at least one. "drag A B 0" rounds to 0 steps
    // and is raised to 1: a single move straight to the end.
    const int steps = std::max(1, static_cast<int>(std::lround(duration * Session::kFramesPerSecond)));
    r.touchDown(a);
    r.frame();
    for (int k = 1; k <= steps; ++k) {
        // t runs from 1/steps up to exactly 1, so the last move lands on b before the release
        // there.
        const float t = static_cast<float>(k) / steps;
        r.touchMove(ve::VePoint(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t));
        r.frame();
    }
    r.touchUp(b);
    r.frame();
    return true;
}

// Wheel notches: a number from -20 to 20.
bool notches(const std::string& text, float& value, std::string& error)
{
    char* end = nullptr;
    value = std::strtof(text.c_str(), &end);
    // The same full-text and finiteness checks as seconds, over -20 to 20 inclusive. Fractions
    // such as 0.5 pass.
    if (!text.empty() && *end == '\0' && std::isfinite(value) && value >= -20 && value <= 20)
        return true;
    error = "\"" + text + "\" is not a number of wheel notches (-20 to 20)";
    return false;
}

bool wheel(Runner& r, const Step& s)
{
    r.awaitPressedAnswers();
    r.showChanges();
    size_t i = 0;
    Target target;
    std::string error;
    parseTarget(s, i, target, error);
    float up = 0, right = 0;
    // The table's check guarantees a notches word at i. The second word is optional, and right
    // stays 0 without it.
    notches(s.args[i].text, up, error);
    if (i + 1 < s.args.size())
        notches(s.args[i + 1].text, right, error);
    ve::VePoint p;
    if (!r.resolve(target, p))
        return false;
    // The argument order is right before up.
    r.wheel(p, right, up);
    r.frame();
    return true;
}

// --- stand-in commands ---------------------------------------------------------------------------

// The tutorial's progress: the steps done of modules 1, 2, ... separated by commas ("2,0,1").
bool guideSteps(const std::string& text, std::vector<int>& steps, std::string& error)
{
    // Splits on commas and checks each part in base 10 with a full-text check. "2,0,1" gives 2, 0,
    // 1. "2,,1" and "2," fail on an empty part, and "300" fails its range.
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        char* end = nullptr;
        const long step = std::strtol(part.c_str(), &end, 10);
        // The size test runs before the push, so at most 256 values are taken and a 257th fails.
        // steps is appended to, never cleared, so callers pass an empty vector.
        if (part.empty() || *end || step < 0 || step > 255 || steps.size() >= 256) {
            error = "\"" + text + "\" is not a tutorial progress (steps 0 to 255 of modules 1, 2, ... separated by commas)";
            return false;
        }
        steps.push_back(static_cast<int>(step));
        // The last part has no comma after it; find returned npos, and substr took the rest of the
        // text.
        if (comma == std::string::npos)
            return true;
        start = comma + 1;
    }
}

bool checkStandin(const Step& s, std::string& error)
{
    if (s.args.empty()) {
        error = "what to set is missing";
        return false;
    }
    // The setting word decides both how many words are expected and which value checks apply. Any
    // word not listed here falls to the final error.
    const std::string& what = s.args[0].text;
    bool on = false;
    Port port;
    // NAME is only required to be one word.
    if (what == "nickname")
        return count(s, 2, 2, error);
    if (what == "player") {
        if (count(s, 2, 2, error) && (s.args[1].text == "returning" || s.args[1].text == "bare"))
            return true;
        error = "the stand-in's player is returning or bare";
        return false;
    }
    // NAME and PASSWORD can each be any single word.
    if (what == "account")
        return count(s, 3, 3, error);
    if (what == "guide") {
        std::vector<int> steps;
        return count(s, 2, 2, error) && guideSteps(s.args[1].text, steps, error);
    }
    if (what == "full-sync" || what == "compress-sync")
        return count(s, 2, 2, error) && onOff(s.args[1].text, on, error);
    if (what == "silent")
        return count(s, 3, 3, error) && portWord(s.args[1].text, port, error) && onOff(s.args[2].text, on, error);
    // Both words are checked, then only the login port is accepted. "unreachable game on" passes
    // portWord but fails here with its own message.
    if (what == "unreachable") {
        if (count(s, 3, 3, error) && portWord(s.args[1].text, port, error) && onOff(s.args[2].text, on, error)) {
            if (port == Port::Login)
                return true;
            error = "only the login server can be made unreachable";
        }
        return false;
    }
    if (what == "update") {
        if (count(s, 2, 2, error) && (s.args[1].text == "sample" || s.args[1].text == "none"))
            return true;
        error = "an update is sample or none";
        return false;
    }
    error = "the stand-in has no setting \"" + what + "\"";
    return false;
}

bool standinSet(Runner& r, const Step& s)
{
    // Values are parsed again without reading errors, since checkStandin, this entry's check, has
    // already rejected bad words.
    standin::LoginRoadScript& script = r.session().script();
    const std::string& what = s.args[0].text;
    std::string error;
    bool on = false;
    // Initialised because portWord leaves it unchanged on failure.
    Port port = Port::Game;
    if (what == "nickname") {
        script.setNickname(s.args[1].text);
    } else if (what == "player") {
        if (s.args[1].text == "bare")
            script.setBarePlayer();
        else
            script.setReturningPlayer();
    } else if (what == "account") {
        script.addAccount(s.args[1].text, s.args[2].text);
    } else if (what == "guide") {
        std::vector<int> steps;
        guideSteps(s.args[1].text, steps, error);
        script.setGuideProgress(steps);
    } else if (what == "full-sync") {
        onOff(s.args[1].text, on, error);
        script.setFullSync(on);
    } else if (what == "compress-sync") {
        onOff(s.args[1].text, on, error);
        script.setCompressSync(on);
    } else if (what == "silent") {
        portWord(s.args[1].text, port, error);
        onOff(s.args[2].text, on, error);
        script.setSilent(port, on);
    } else if (what == "unreachable") {
        // The port word is not read: checkStandin lets only login through, and setLoginUnreachable
        // takes no port.
        onOff(s.args[2].text, on, error);
        r.session().setLoginUnreachable(on);
    } else if (s.args[1].text == "sample") {
        r.session().http().offerSampleUpdate();
    } else {
        r.session().offerNoUpdate();
    }
    return true;
}

bool requestName(const Step& s, MessageKind& kind, std::string& error)
{
    // Exactly one word, naming a message sent to the server.
    return count(s, 1, 1, error) && findMessage(Direction::ToServer, s.args[0].text, kind, error);
}

bool checkReply(const Step& s, std::string& error)
{
    MessageKind request, reply;
    std::string bytes;
    if (s.args.size() < 2) {
        error = "the request and its answer are missing";
        return false;
    }
    if (!findMessage(Direction::ToServer, s.args[0].text, request, error))
        return false;
    // ack and default are keywords only when they are the single, unquoted word after the request.
    // A quoted "ack" is looked up as a response name instead.
    if (s.args.size() == 2 && !s.args[1].quoted && (s.args[1].text == "ack" || s.args[1].text == "default"))
        return true;
    return messageWithBody(s, 1, Direction::ToClient, reply, bytes, error);
}

bool reply(Runner& r, const Step& s)
{
    MessageKind request, answer;
    std::string bytes, error;
    findMessage(Direction::ToServer, s.args[0].text, request, error);
    standin::LoginRoadScript& script = r.session().script();
    // default clears the scripted reply for this request id and sets nothing in its place.
    if (s.args.size() == 2 && s.args[1].text == "default") {
        script.clearGameReply(request.id);
        return true;
    }
    std::vector<std::string> frames;
    // For ack the frames list stays empty. Otherwise it holds one framed response, built from its
    // name and body.
    if (!(s.args.size() == 2 && s.args[1].text == "ack")) {
        messageWithBody(s, 1, Direction::ToClient, answer, bytes, error);
        frames.push_back(standin::frame(answer.id, bytes));
    }
    // The lambda keeps its own copy of frames and returns it for every matching request, whatever
    // that request holds.
    script.setGameReply(request.id, [frames](const standin::Request&) { return frames; });
    return true;
}

bool needsGameConnection(Runner& r, const std::string& what)
{
    if (r.session().server().openConnections(Port::Game) > 0)
        return true;
    return r.fail(what + " on the game connection", "the game is not connected to the stand-in");
}

// --- test-only helpers ---------------------------------------------------------------------------

// Test only, until the login screens exist: the anonymous login road driven through the login
// module directly, up to the acknowledged player data; with a name and a password, the named
// login road (the login server's answer, then the game server as the login panel enters it).
bool testLogin(Runner& r, const Step& s)
{
    // The list is fetched beside the frames: a run's first step can come before it has arrived
    // on a busy machine, so the fetch is awaited (no virtual time passes).
    if (XmlServerListMap::instance().getServerList().empty())
        DownloadMgr::instance().waitForWorker();
    // The server the stand-in's list names, chosen as the server list screen chooses.
    const std::vector<XmlServerListMap::ServerInfo> servers = XmlServerListMap::instance().getServerList();
    // If the list is still empty after the wait, the step fails instead of logging in with no
    // server.
    if (servers.empty())
        return r.fail("a server list from the HTTP stand-in", "the game has no server list (see velm.log)");
    // The first entry is used, and its name is saved under the login module's game-server key
    // before any login begins.
    const XmlServerListMap::ServerInfo& server = servers.front();
    SaveData::instance().setStringValue(LoginModule::KEY_GAME_SERVER, server.name);
    LoginModule& login = LoginModule::instance();
    // Each wait below is bounded by ten seconds' worth of frames.
    const int frames = 10 * Session::kFramesPerSecond;
    if (s.args.empty()) {
        if (!login.beginAnonymousLogin(server))
            return r.fail("the login module to start an anonymous login", "it refused (see velm.log)");
    } else {
        if (!login.beginNormalLogin(server, s.args[0].text, s.args[1].text))
            return r.fail("the login module to start a named login", "it refused (see velm.log)");
        // Frames run until the login module reports step 4 or the budget runs out. The step it
        // reached is then given as the reason in the failure text.
        for (int i = 0; i < frames && login.getLoginStep() != 4; ++i)
            r.frame();
        if (login.getLoginStep() != 4)
            return r.fail("the login server to accept " + s.args[0].text,
                          "login step " + std::to_string(login.getLoginStep()) + " (see velm.log)");
        // The step is reset to 0 before the game server login, and loginGameServer must return
        // EC_SUCCESS.
        login.setLoginStep(0);
        if (login.loginGameServer(server.host, server.port) != EC_SUCCESS)
            return r.fail("the game server to take the login", "it refused (see velm.log)");
    }
    // All three conditions are checked before each frame: the wait state is logged in, sync flush
    // reports 1, and there is either no wait overlay or one with nothing pending.
    for (int i = 0; i < frames; ++i) {
        WaitRequestLayer* wait = WaitRequestLayer::current();
        if (login.getWaitState() == LoginModule::WAIT_LOGGED_IN &&
            LogicPlayer::instance().getSyncDataFlushOver() == 1 && (!wait || wait->pending().empty()))
            return true;
        r.frame();
    }
    return r.fail("logged in with the player data synchronised within 10 s",
                  "login wait state " + std::to_string(login.getWaitState()) +
                      ", sync flush " + std::to_string(LogicPlayer::instance().getSyncDataFlushOver()));
}

// Test only: a battle from a battle-state file (beside the script, or a resource name such as
// battle/sample_6v6.battle)
// on a bare host screen, as a host screen shows one.
bool testBattle(Runner& r, const Step& s)
{
    // Beside the script first, else a resource name.
    const std::string& name = s.args[0].text;
    // This is the script's directory with its slash. For s.file "scripts/a.run" and name
    // "x.battle" the path is "scripts/x.battle". A script path with no slash leaves the name as it
    // is.
    const std::string::size_type slash = s.file.rfind('/');
    std::string path = (slash == std::string::npos ? std::string() : s.file.substr(0, slash + 1)) + name;
    // If there is no regular file there, the name goes to the engine's file lookup as a resource
    // name.
    if (!std::filesystem::is_regular_file(path))
        path = ve::VeFileUtils::sharedFileUtils()->fullPathForFilename(name.c_str());
    std::string error;
    BattleTestHost* host = BattleTestHost::create(path, error);
    // create reports its reason through error, which becomes the failure text.
    if (!host)
        return r.fail("a battle from " + s.args[0].text, error);
    // Switched with false, whereas testOpen, testMainMap and testMap pass true.
    GameMainScene::switchActiveLayer(host, false);
    r.frame();
    return true;
}

bool strokeSign(const std::string& text, int& sign, std::string& error)
{
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // An empty move string from gestureMovesForSign means no gesture has that sign. The whole word
    // must also parse in base 10.
    if (text.empty() || *end != '\0' || *gestureMovesForSign(static_cast<int>(value)) == '\0') {
        error = "no rune gesture has the sign " + text;
        return false;
    }
    sign = static_cast<int>(value);
    return true;
}

// A rune gesture drawn as a finger would, one touch sample a frame, from its template.
bool stroke(Runner& r, const Step& s)
{
    int sign = 0;
    std::string error;
    // x and y default to 400 and 300. With three words they are read with strtof, after the check
    // has limited them to 0 to 2000.
    strokeSign(s.args[0].text, sign, error);
    float x = 400, y = 300;
    if (s.args.size() == 3) {
        x = std::strtof(s.args[1].text.c_str(), nullptr);
        y = std::strtof(s.args[2].text.c_str(), nullptr);
    }
    // Points from the sign's template, starting at x, y. The first gets the press, each later one
    // a move and the last the release, with one frame after each.
    const auto points = strokeForMoves(gestureMovesForSign(sign), x, y);
    // Only showChanges runs here; awaitPressedAnswers is not called as it is in the press commands
    // above.
    r.showChanges();
    r.touchDown(ve::VePoint(points.front().first, points.front().second));
    r.frame();
    for (size_t k = 1; k < points.size(); ++k) {
        r.touchMove(ve::VePoint(points[k].first, points[k].second));
        r.frame();
    }
    r.touchUp(ve::VePoint(points.back().first, points.back().second));
    r.frame();
    return true;
}

// Test only: a request sent as the player model sends it with waiting on (the next request
// number, registered with the wait overlay once the connection took it).
bool testSend(Runner& r, const Step& s)
{
    MessageKind kind;
    std::string bytes, error;
    messageWithBody(s, 0, Direction::ToServer, kind, bytes, error);
    // The sequence number comes from the player model, as a real request's would. The step fails
    // if packing or sending fails.
    const unsigned short seq = LogicPlayer::instance().nextRequestSeqNum();
    MsgShareBuf& buf = MsgShareBuf::instance();
    if (!buf.pack(kind.id, seq, bytes) || !GameServer::instance().sendData(buf.getBuffer(), buf.getLength()))
        return r.fail("the game connection to take " + kind.name, "it refused (not logged in?)");
    // Registered with the wait overlay only after sendData has succeeded.
    WaitRequestLayer::addWaitRequest(seq);
    return true;
}

// Test only, until the screens that open them exist: a screen slot's screen made the active
// layer with the money bar, or (popup) added to the active layer at z-order 100 as the main menu
// adds its pop-ups.
const ScreenSlot<>* findSlot(const std::string& name)
{
    // A linear search by name over every slot. dynamic_cast yields null for a slot whose type is
    // not ScreenSlot<>, so such a slot counts as missing in both checkTestOpen and testOpen.
    for (const ScreenSlotBase* slot : ScreenSlotBase::all()) {
        if (name == slot->name())
            return dynamic_cast<const ScreenSlot<>*>(slot);
    }
    return nullptr;
}

bool checkTestOpen(const Step& s, std::string& error)
{
    // One or two words: SLOT, then optionally the word popup.
    if (!count(s, 1, 2, error))
        return false;
    if (!findSlot(s.args[0].text)) {
        error = "no screen slot \"" + s.args[0].text + "\" (see Classes/core/Screens.h)";
        return false;
    }
    if (s.args.size() == 2 && s.args[1].text != "popup") {
        error = "after the slot only \"popup\" may follow";
        return false;
    }
    return true;
}

// The numbers of test-map: map id, then optionally the beaten-monster mask and the monster to
// start at.
bool mapNumbers(const Step& s, int& mapId, int& mask, int& monster, std::string& error)
{
    // Defaults for words not given: mask 0 and monster -1.
    mask = 0;
    monster = -1;
    if (!count(s, 1, 3, error) || !wholeNumber(s.args[0].text, mapId, 1000000, error))
        return false;
    char* end = nullptr;
    if (s.args.size() >= 2) {
        // Base 0 lets "31", "0x1F" and "037" all give 31. Anything above 0xFFFF fails.
        const long v = std::strtol(s.args[1].text.c_str(), &end, 0);
        if (s.args[1].text.empty() || *end || v < 0 || v > 0xFFFF) {
            error = "\"" + s.args[1].text + "\" is not a mask of 16 bits (0 to 0xFFFF)";
            return false;
        }
        mask = static_cast<int>(v);
    }
    if (s.args.size() == 3) {
        // Base 10 here, from -1 to 1000000.
        const long v = std::strtol(s.args[2].text.c_str(), &end, 10);
        if (s.args[2].text.empty() || *end || v < -1 || v > 1000000) {
            error = "\"" + s.args[2].text + "\" is not a monster number (-1 for none)";
            return false;
        }
        monster = static_cast<int>(v);
    }
    return true;
}

bool testOpen(Runner& r, const Step& s)
{
    // findSlot cannot return null here, because checkTestOpen rejected unknown slots.
    ve::VeLayer* layer = findSlot(s.args[0].text)->create();
    if (!layer)
        return r.fail("the screen of slot " + s.args[0].text, "its create() failed (see velm.log)");
    if (s.args.size() == 2) {
        ve::VeLayer* active = GameMainScene::getActiveLayer();
        if (!active)
            return r.fail("an active layer to add the pop-up to", "the game scene has none");
        // A pop-up is added to the current active layer at z-order 100; with no active layer the
        // step fails.
        active->addChild(layer, 100);
    } else {
        // Without popup, the slot's screen replaces the active layer, passing true as testMap and
        // testMainMap do.
        GameMainScene::switchActiveLayer(layer, true);
    }
    r.frame();
    return true;
}

// Test only, until the login screens exist: the main map shown as the login screen shows it
// once the player has logged in (the balances as the server sent them, a pending sign-in prize
// already in them): the scene's background and the map with the money bar.
bool testMainMap(Runner& r, const Step&)
{
    // The slot must be filled before create is called; an empty slot fails the step.
    if (!screens::MainMapLayer.isSet())
        return r.fail("a main map screen", "no screen has filled the MainMapLayer slot");
    // The scene's background, when there is one, is made visible before the map is shown.
    if (ve::VeNode* background = GameMainScene::getBackgroundNode())
        background->setVisible(true);
    ve::VeLayer* map = screens::MainMapLayer.create();
    if (!map)
        return r.fail("the main map to open", "it did not open (see velm.log)");
    GameMainScene::switchActiveLayer(map, true);
    r.frame();
    return true;
}

// What the map's callbacks open in a test run: a plain screen naming the callback.
ve::VeLayer* mapCallbackScreen(const std::string& text)
{
    // A bare layer holding the text as a 36 point DejaVu Sans label at 512, 307. If the label
    // cannot be made, the layer is returned empty.
    ve::VeLayer* layer = ve::VeLayer::create();
    if (ve::VeLabelTTF* label = ve::VeLabelTTF::createWithFont(text.c_str(), "DejaVu Sans", 36)) {
        label->setPosition(ve::VePoint(512, 307));
        layer->addChild(label);
    }
    return layer;
}

// Test only, until the tower and ladder screens open the maps: a checkpoint map made the
// active screen with the money bar, its back button opening a screen that says "map back" and
// a cleared map one that says "map cleared".
bool testMap(Runner& r, const Step& s)
{
    int mapId = 0, mask = 0, monster = -1;
    std::string error;
    // The entry's check already ran mapNumbers on these words, so the error is not read.
    mapNumbers(s, mapId, mask, monster, error);
    // The map id, the mask narrowed to 16 bits and the monster follow a leading 0. The two lambdas
    // run on the back button and on clearing the map, each switching to a labelled screen.
    ve::VeLayer* map = screens::TmxMapLayer.create(
        0, static_cast<unsigned>(mapId), static_cast<std::uint16_t>(mask), monster,
        [](ve::VeNode*) { GameMainScene::switchActiveLayer(mapCallbackScreen("map back"), false); },
        [](ve::VeNode*) { GameMainScene::switchActiveLayer(mapCallbackScreen("map cleared"), false); });
    if (!map)
        return r.fail("map " + s.args[0].text + " to open", "it did not (see velm.log)");
    GameMainScene::switchActiveLayer(map, true);
    return true;
}

// --- the table -----------------------------------------------------------------------------------

std::vector<CommandSpec> makeTable()
{
    // Each entry holds a name, its usage text, a flag, a check and a run function. commandUsage
    // prints usage in this order, and findCommand returns the first entry whose name matches.
    std::vector<CommandSpec> t;
    t.push_back({"tap", "tap TARGET   (TARGET: WIDGET_NAME | @X,Y | text \"TEXT\" | uitext KEY)", true,
                 [](const Step& s, std::string& e) { return checkTargets(s, e, 1, false); },
                 tap});
    t.push_back({"doubletap",
                 "doubletap TARGET [SECONDS [late LATE]] [times N]   (two taps at one point, or N: in one frame, or "
                 "SECONDS apart; the second and later ones reaching the game LATE seconds after the second was made)",
                 true, checkDoubleTap, doubleTap});
    t.push_back({"longpress", "longpress TARGET [SECONDS]   (default 1 s)", true,
                 [](const Step& s, std::string& e) { return checkTargets(s, e, 1, true); }, longPress});
    t.push_back({"drag", "drag FROM TO [SECONDS]   (default 0.5 s)", true,
                 [](const Step& s, std::string& e) { return checkTargets(s, e, 2, true); }, drag});
    t.push_back({"wheel", "wheel TARGET NOTCHES [RIGHT]   (the mouse wheel over TARGET: NOTCHES up, negative down; RIGHT to the right)",
                 true,
                 [](const Step& s, std::string& e) {
                     // i ends up at the first word after the target. One or two notch words must
                     // follow, the second being the amount to the right.
                     size_t i = 0;
                     Target target;
                     float up = 0, right = 0;
                     if (!parseTarget(s, i, target, e))
                         return false;
                     if (i >= s.args.size())
                         return (e = "the notches are missing (up, then optionally right)", false);
                     if (s.args.size() > i + 2)
                         return (e = "unexpected words after the notches", false);
                     return notches(s.args[i].text, up, e) && (i + 1 == s.args.size() || notches(s.args[i + 1].text, right, e));
                 },
                 wheel});
    t.push_back({"type", "type \"TEXT\"   (into the text field attached to the keyboard)", true,
                 [](const Step& s, std::string& e) { return count(s, 1, 1, e); },
                 [](Runner& r, const Step& s) {
                     ve::VeIMEDispatcher* ime = ve::VeIMEDispatcher::sharedDispatcher();
                     // Text goes to the IME dispatcher's current delegate. With no delegate the
                     // step fails instead of dropping the text.
                     if (!ime->getCurrentDelegate())
                         return r.fail("a text field taking typed text", "no text field is attached to the keyboard");
                     const std::string& text = s.args[0].text;
                     // The string's byte length is passed, not a count of characters.
                     ime->dispatchInsertText(text.c_str(), static_cast<int>(text.size()));
                     r.frame();
                     return true;
                 }});
    t.push_back({"delete", "delete [COUNT]   (backspaces, default 1)", true,
                 [](const Step& s, std::string& e) {
                     int n = 0;
                     // COUNT is optional and must be 1 to 1000.
                     return count(s, 0, 1, e) && (s.args.empty() || wholeNumber(s.args[0].text, n, 1000, e));
                 },
                 [](Runner& r, const Step& s) {
                     ve::VeIMEDispatcher* ime = ve::VeIMEDispatcher::sharedDispatcher();
                     if (!ime->getCurrentDelegate())
                         return r.fail("a text field taking backspaces", "no text field is attached to the keyboard");
                     int n = 1;
                     std::string e;
                     if (!s.args.empty())
                         wholeNumber(s.args[0].text, n, 1000, e);
                     // One backspace is dispatched per count, all before a single frame.
                     for (int i = 0; i < n; ++i)
                         ime->dispatchDeleteBackward();
                     r.frame();
                     return true;
                 }});
    t.push_back({"back", "back   (the keypad's back key)", true,
                 [](const Step& s, std::string& e) { return count(s, 0, 0, e); },
                 [](Runner& r, const Step&) {
                     // When backKey returns false the step ends without drawing a frame.
                     if (!r.backKey())
                         return false;
                     r.frame();
                     return true;
                 }});
    t.push_back({"wait", "wait CONDITION [within SECONDS]   (default 10 s of virtual time)", true,
                 [](const Step& s, std::string& e) { Condition c; return parseCondition(s, 0, true, c, e); },
                 [](Runner& r, const Step& s) {
                     Condition c;
                     std::string e;
                     // wait passes true and expect passes false to parseCondition; only wait's
                     // usage offers "within SECONDS".
                     parseCondition(s, 0, true, c, e);
                     return r.waitFor(c);
                 }});
    t.push_back({"expect", "expect CONDITION", true,
                 [](const Step& s, std::string& e) { Condition c; return parseCondition(s, 0, false, c, e); },
                 [](Runner& r, const Step& s) {
                     Condition c;
                     std::string e;
                     parseCondition(s, 0, false, c, e);
                     return r.expect(c);
                 }});
    t.push_back({"idle", "idle SECONDS   (frames drawn at 1/60 s)", true,
                 [](const Step& s, std::string& e) { double v; return count(s, 1, 1, e) && seconds(s.args[0].text, v, e); },
                 [](Runner& r, const Step& s) {
                     double v = 0;
                     std::string e;
                     // idle draws frames across the seconds, whereas clock below jumps the clock
                     // with frames undrawn.
                     seconds(s.args[0].text, v, e);
                     r.idle(v);
                     return true;
                 }});
    t.push_back({"clock", "clock SECONDS   (the virtual clock jumps, frames run undrawn)", true,
                 [](const Step& s, std::string& e) { double v; return count(s, 1, 1, e) && seconds(s.args[0].text, v, e); },
                 [](Runner& r, const Step& s) {
                     double v = 0;
                     std::string e;
                     seconds(s.args[0].text, v, e);
                     r.jump(v);
                     return true;
                 }});
    t.push_back({"watch",
                 "watch   (from here on, the random-press run's checks after every step: the wait overlay shown past\n"
                 "        30 s, or 30 s in which no control, the back key nor a rune acted while each was tried)",
                 true, [](const Step& s, std::string& e) { return count(s, 0, 0, e); },
                 [](Runner& r, const Step&) {
                     // Each time watch runs, a new MonkeyWatch is handed to setStepCheck.
                     r.setStepCheck(std::make_shared<MonkeyWatch>());
                     return true;
                 }});
    t.push_back({"restart", "restart   (the game ends and starts again on the same data directory and stand-ins)", true,
                 [](const Step& s, std::string& e) { return count(s, 0, 0, e); },
                 [](Runner& r, const Step&) {
                     // This only requests a restart; the runner carries it out.
                     r.requestRestart();
                     return true;
                 }});
    t.push_back({"shot", "shot NAME   (NAME.png in the output directory)", true,
                 [](const Step& s, std::string& e) { return count(s, 1, 1, e) && shotName(s.args[0].text, e); },
                 [](Runner& r, const Step& s) { return r.screenshot(s.args[0].text); }});
    t.push_back({"hold", "hold REQUEST   (the stand-in leaves it unanswered and unacknowledged)", false,
                 [](const Step& s, std::string& e) { MessageKind k; return requestName(s, k, e); },
                 [](Runner& r, const Step& s) {
                     MessageKind k;
                     std::string e;
                     findMessage(Direction::ToServer, s.args[0].text, k, e);
                     r.session().script().hold(k.id);
                     return true;
                 }});
    t.push_back({"release", "release REQUEST   (answers what was held and holds no more)", false,
                 [](const Step& s, std::string& e) { MessageKind k; return requestName(s, k, e); },
                 [](Runner& r, const Step& s) {
                     MessageKind k;
                     std::string e;
                     findMessage(Direction::ToServer, s.args[0].text, k, e);
                     // release returns the kept frames with their ports. Each is sent, and sync is
                     // called once after all of them.
                     for (auto& [port, bytes] : r.session().script().release(k.id))
                         r.session().server().sendBytes(port, std::move(bytes));
                     r.session().server().sync();
                     return true;
                 }});
    t.push_back({"reply", "reply REQUEST RESPONSE [TEXT] | reply REQUEST ack | reply REQUEST default", false,
                 checkReply, reply});
    t.push_back({"push", "push RESPONSE [TEXT]   (a server message on the game connection)", true,
                 [](const Step& s, std::string& e) {
                     MessageKind k;
                     std::string b;
                     // messageWithBody reads args[0] without a bounds check, so the empty case is
                     // caught first with its own message.
                     return !s.args.empty() ? messageWithBody(s, 0, Direction::ToClient, k, b, e)
                                            : (e = "the message is missing", false);
                 },
                 [](Runner& r, const Step& s) {
                     MessageKind k;
                     std::string bytes, e;
                     messageWithBody(s, 0, Direction::ToClient, k, bytes, e);
                     // The body is parsed before the connection check, but nothing is sent unless
                     // a game connection is open.
                     if (!needsGameConnection(r, "a push"))
                         return false;
                     r.session().server().sendFrame(Port::Game, k.id, bytes);
                     r.session().server().sync();
                     return true;
                 }});
    t.push_back({"push-sync", "push-sync TEXT   (player-data fields, e.g. BaseLevel: 5)", true,
                 [](const Step& s, std::string& e) {
                     std::string records;
                     return !s.args.empty() ? syncRecordsFromText(s.restFrom(0), records, e)
                                            : (e = "the fields are missing", false);
                 },
                 [](Runner& r, const Step& s) {
                     std::string records, e;
                     syncRecordsFromText(s.restFrom(0), records, e);
                     if (!needsGameConnection(r, "a sync push"))
                         return false;
                     // TEXT becomes player-data sync records, sent as one sync message on the game
                     // port.
                     r.session().server().sendFrame(Port::Game, SC_SYNC_PLAYER_DATA_ID, records);
                     r.session().server().sync();
                     return true;
                 }});
    t.push_back({"push-ack", "push-ack REQUEST   (the last REQUEST's acknowledgement sent again, late or repeated)", true,
                 [](const Step& s, std::string& e) { MessageKind k; return requestName(s, k, e); },
                 [](Runner& r, const Step& s) {
                     MessageKind k;
                     std::string e;
                     findMessage(Direction::ToServer, s.args[0].text, k, e);
                     if (!needsGameConnection(r, "an acknowledgement"))
                         return false;
                     const std::vector<standin::Request> requests = r.session().server().requests(Port::Game);
                     // Searched from the newest request. Requests with seq 0 are skipped, so only
                     // requests sent with a sequence number qualify.
                     auto last = std::find_if(requests.rbegin(), requests.rend(), [&](const standin::Request& q) {
                         return q.id == k.id && q.seq != 0;
                     });
                     if (last == requests.rend())
                         return r.fail("a waited " + k.name + " to acknowledge again", "the stand-in took none");
                     // ackBody builds the acknowledgement for that sequence number, which is sent
                     // as a sync-player-data message.
                     r.session().server().sendFrame(Port::Game, SC_SYNC_PLAYER_DATA_ID, standin::ackBody(last->seq));
                     r.session().server().sync();
                     return true;
                 }});
    t.push_back({"store",
                 "store products all|none | allowed on|off | next purchased RECEIPT | next failed\n"
                 "        (the run's local store: what it sells and how the next payment ends)",
                 true,
                 [](const Step& s, std::string& e) {
                     std::vector<std::string> words;
                     // The args' texts are copied into a plain word list for the store helpers.
                     for (const auto& a : s.args) words.push_back(a.text);
                     return checkStoreWords(words, e);
                 },
                 [](Runner& r, const Step& s) {
                     std::vector<std::string> words;
                     for (const auto& a : s.args) words.push_back(a.text);
                     applyStoreWords(scriptStore(r.session()), words);
                     return true;
                 }});
    t.push_back({"standin",
                 "standin nickname NAME | player returning|bare | account NAME PASSWORD | guide STEP,STEP,... |\n"
                 "        full-sync on|off | compress-sync on|off | silent login|game on|off | unreachable login on|off |\n"
                 "        update sample|none",
                 false, checkStandin, standinSet});
    // The run function does nothing; by its usage, the step's effect comes before the game starts.
    t.push_back({"assets-without",
                 "assets-without FILE [WIDGET...] | assets-without uitext KEY...\n"
                 "        (before the game starts: the run plays on a copy of the resources without the file,\n"
                 "        the layout's widgets or the ui texts)",
                 false, checkAssetsWithout, [](Runner&, const Step&) { return true; }});
    t.push_back({"guide-step",
                 "guide-step SCREEN WIDGET [COUNT]\n"
                 "        (before the game starts: the run's tutorial table has COUNT finger steps more, one after\n"
                 "        another, on the widget of the screen whose root is named SCREEN)",
                 false, checkGuideStep, [](Runner&, const Step&) { return true; }});
    t.push_back({"disconnect", "disconnect login|game   (the stand-in resets the connection)", true,
                 [](const Step& s, std::string& e) { Port p; return count(s, 1, 1, e) && portWord(s.args[0].text, p, e); },
                 [](Runner& r, const Step& s) {
                     Port p = Port::Game;
                     std::string e;
                     portWord(s.args[0].text, p, e);
                     r.session().server().reset(p);
                     r.session().server().sync();
                     return true;
                 }});
    t.push_back({"test-login",
                 "test-login [NAME PASSWORD]   (test only: anonymous, or named, login through the login module)", true,
                 [](const Step& s, std::string& e) {
                     // Zero or two words. Exactly one, a name without a password, fails with its
                     // own message.
                     return count(s, 0, 2, e) && (s.args.size() != 1 || (e = "a name needs its password", false));
                 },
                 testLogin});
    t.push_back({"test-open", "test-open SLOT [popup]   (test only: a screen slot's screen switched to, or added as a pop-up)",
                 true, checkTestOpen, testOpen});
    t.push_back({"test-battle", "test-battle FILE   (test only: a battle from a battle-state file, beside the script or a resource, on a bare host screen)",
                 true, [](const Step& s, std::string& e) { return count(s, 1, 1, e); }, testBattle});
    t.push_back({"stroke", "stroke SIGN [X Y]   (the rune gesture of SIGN drawn by a finger from X,Y; default 400,300)",
                 true,
                 [](const Step& s, std::string& e) {
                     int sign = 0;
                     // Any count other than 1 or 3 goes to count(s, 1, 1), which fails with the
                     // word-count message.
                     if (s.args.size() != 1 && s.args.size() != 3)
                         return count(s, 1, 1, e);
                     if (!strokeSign(s.args[0].text, sign, e))
                         return false;
                     for (size_t i = 1; i < s.args.size(); ++i) {
                         double v = 0;
                         // seconds is reused for its full-text check and its non-negative range.
                         // The extra bound narrows 0..86400 to 0..2000.
                         if (!seconds(s.args[i].text, v, e) || v > 2000)
                             return (e = "a design point coordinate 0..2000, not " + s.args[i].text, false);
                     }
                     return true;
                 },
                 stroke});
    t.push_back({"test-send", "test-send REQUEST [TEXT]   (test only: sent as the player model does, waiting on)", true,
                 [](const Step& s, std::string& e) {
                     MessageKind k;
                     std::string b;
                     return !s.args.empty() ? messageWithBody(s, 0, Direction::ToServer, k, b, e)
                                            : (e = "the request is missing", false);
                 },
                 testSend});
    t.push_back({"test-map", "test-map MAP [MASK [MONSTER]]   (test only: a checkpoint map as the active screen)", true,
                 [](const Step& s, std::string& e) {
                     // mapNumbers fills these, but only its result matters to the check.
                     int mapId, mask, monster;
                     return mapNumbers(s, mapId, mask, monster, e);
                 },
                 testMap});
    t.push_back({"test-main-map", "test-main-map   (test only: the main map as the login screen shows it)", true,
                 [](const Step& s, std::string& e) { return count(s, 0, 0, e); }, testMainMap});
    // Window and slow-frame commands are appended last, so if a name clashes, findCommand returns
    // the entry made above.
    addWindowCommands(t);
    addSlowFrameCommands(t);
    return t;
}

} // namespace

const std::vector<CommandSpec>& commandTable()
{
    // Built on the first call and kept for the program's lifetime; a function-local static is
    // initialised once, even with concurrent callers. Pointers from findCommand therefore stay
    // valid.
    static const std::vector<CommandSpec> table = makeTable();
    return table;
}

const CommandSpec* findCommand(const std::string& name)
{
    // A linear, exact, case-sensitive match that returns null for an unknown name.
    for (const CommandSpec& spec : commandTable())
        if (name == spec.name)
            return &spec;
    return nullptr;
}

std::string commandNames()
{
    std::string names;
    // The names are joined with ", " between them, in table order.
    for (const CommandSpec& spec : commandTable())
        names += (names.empty() ? "" : ", ") + std::string(spec.name);
    return names;
}

std::string commandUsage()
{
    std::string text;
    for (const CommandSpec& spec : commandTable())
        text += "  " + std::string(spec.usage) + "\n";
    // The condition forms come after all the usage lines.
    text += std::string("  CONDITION: ") + kConditionForms + "\n";
    return text;
}

} // namespace scriptrun
