#include "tools/scriptrun/Commands.h"

#include "tools/scriptrun/Conditions.h"
#include "tools/scriptrun/Messages.h"
#include "tools/scriptrun/Runner.h"

#include "Classes/core/GameMainScene.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/core/Screens.h"
#include "Classes/core/SaveData.h"
#include "Classes/core/XmlServerListMap.h"
#include "Classes/core/WaitRequestLayer.h"
#include "Classes/modules/LoginModule.h"
#include "Classes/net/GameServer.h"
#include "Classes/net/MsgShareBuf.h"
#include "cscommon/msg/MsgCatalogue.h"
#include "engine/input/VeIMEDispatcher.h"

#include <cmath>
#include <cstdlib>

namespace scriptrun {

namespace {

using standin::Port;

// --- word checks ------------------------------------------------------------------------------

bool count(const Step& s, size_t min, size_t max, std::string& error)
{
    if (s.args.size() >= min && s.args.size() <= max)
        return true;
    error = "wrong number of words";
    return false;
}

bool seconds(const std::string& text, double& value, std::string& error)
{
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    if (!text.empty() && *end == '\0' && std::isfinite(value) && value >= 0 && value <= 86400)
        return true;
    error = "\"" + text + "\" is not a number of seconds (0 to 86400)";
    return false;
}

bool wholeNumber(const std::string& text, int& value, int max, std::string& error)
{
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
    if (text == "on" || text == "off") {
        on = text == "on";
        return true;
    }
    error = "\"" + text + "\" is neither on nor off";
    return false;
}

bool portWord(const std::string& text, Port& port, std::string& error)
{
    if (text == "login" || text == "game") {
        port = text == "login" ? Port::Login : Port::Game;
        return true;
    }
    error = "\"" + text + "\" is neither login nor game";
    return false;
}

bool shotName(const std::string& name, std::string& error)
{
    const bool plain = !name.empty() && name.size() <= 64 && name.find_first_not_of(
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-") == std::string::npos;
    if (plain && name != "failed" && name != "contact")
        return true;
    error = "\"" + name + "\" is not a screenshot name (letters, digits, _ and -; not failed or contact)";
    return false;
}

// A message name and, optionally, its body in text format from word `textFrom` on.
bool messageWithBody(const Step& s, size_t nameAt, Direction direction, MessageKind& kind, std::string& bytes,
                     std::string& error)
{
    if (!findMessage(direction, s.args[nameAt].text, kind, error))
        return false;
    return parseText(direction, kind.id, s.restFrom(nameAt + 1), bytes, error);
}

// --- target-taking commands ---------------------------------------------------------------------

// `targets` targets, then (when allowed) a number of seconds.
bool checkTargets(const Step& s, std::string& error, size_t targets, bool withSeconds)
{
    size_t i = 0;
    for (size_t t = 0; t < targets; ++t) {
        Target target;
        if (!parseTarget(s, i, target, error))
            return false;
    }
    double value = 0;
    if (withSeconds && i + 1 == s.args.size())
        return seconds(s.args[i].text, value, error);
    if (i != s.args.size()) {
        error = "unexpected words after the target";
        return false;
    }
    return true;
}

bool tap(Runner& r, const Step& s)
{
    size_t i = 0;
    Target target;
    std::string error;
    parseTarget(s, i, target, error);
    ve::VePoint p;
    if (!r.resolve(target, p))
        return false;
    r.touchDown(p);
    r.frame();
    r.touchUp(p);
    r.frame();
    return true;
}

bool longPress(Runner& r, const Step& s)
{
    size_t i = 0;
    Target target;
    std::string error;
    parseTarget(s, i, target, error);
    double hold = 1.0;
    if (i < s.args.size())
        seconds(s.args[i].text, hold, error);
    ve::VePoint p;
    if (!r.resolve(target, p))
        return false;
    r.touchDown(p);
    r.idle(hold);
    r.touchUp(p);
    r.frame();
    return true;
}

bool drag(Runner& r, const Step& s)
{
    size_t i = 0;
    Target from, to;
    std::string error;
    parseTarget(s, i, from, error);
    parseTarget(s, i, to, error);
    double duration = 0.5;
    if (i < s.args.size())
        seconds(s.args[i].text, duration, error);
    ve::VePoint a, b;
    if (!r.resolve(from, a) || !r.resolve(to, b))
        return false;
    const int steps = std::max(1, static_cast<int>(std::lround(duration * Session::kFramesPerSecond)));
    r.touchDown(a);
    r.frame();
    for (int k = 1; k <= steps; ++k) {
        const float t = static_cast<float>(k) / steps;
        r.touchMove(ve::VePoint(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t));
        r.frame();
    }
    r.touchUp(b);
    r.frame();
    return true;
}

// --- stand-in commands ---------------------------------------------------------------------------

bool checkStandin(const Step& s, std::string& error)
{
    if (s.args.empty()) {
        error = "what to set is missing";
        return false;
    }
    const std::string& what = s.args[0].text;
    bool on = false;
    Port port;
    if (what == "nickname")
        return count(s, 2, 2, error);
    if (what == "account")
        return count(s, 3, 3, error);
    if (what == "full-sync" || what == "compress-sync")
        return count(s, 2, 2, error) && onOff(s.args[1].text, on, error);
    if (what == "silent")
        return count(s, 3, 3, error) && portWord(s.args[1].text, port, error) && onOff(s.args[2].text, on, error);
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
    standin::LoginRoadScript& script = r.session().script();
    const std::string& what = s.args[0].text;
    std::string error;
    bool on = false;
    Port port = Port::Game;
    if (what == "nickname") {
        script.setNickname(s.args[1].text);
    } else if (what == "account") {
        script.addAccount(s.args[1].text, s.args[2].text);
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
    if (s.args.size() == 2 && s.args[1].text == "default") {
        script.clearGameReply(request.id);
        return true;
    }
    std::vector<std::string> frames;
    if (!(s.args.size() == 2 && s.args[1].text == "ack")) {
        messageWithBody(s, 1, Direction::ToClient, answer, bytes, error);
        frames.push_back(standin::frame(answer.id, bytes));
    }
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

// A screen slot that takes no arguments, by its name.
ScreenSlot<>* findSlot(const std::string& name)
{
    for (ScreenSlotBase* slot : ScreenSlotBase::all()) {
        if (name == slot->name())
            return dynamic_cast<ScreenSlot<>*>(slot);
    }
    return nullptr;
}

bool checkOpen(const Step& s, std::string& error)
{
    if (!count(s, 1, 1, error))
        return false;
    if (findSlot(s.args[0].text))
        return true;
    error = "no screen slot without arguments is named \"" + s.args[0].text + "\"";
    return false;
}

// Test only, for screens whose opener is not built yet: the screen of a slot over the active one.
bool openSlot(Runner& r, const Step& s)
{
    ve::VeLayer* active = GameMainScene::getActiveLayer();
    if (!active)
        return r.fail("an active screen to open " + s.args[0].text + " over", "none");
    ve::VeLayer* screen = findSlot(s.args[0].text)->create();
    if (!screen)
        return r.fail(s.args[0].text + " to open", "its init failed (see velm.log)");
    active->addChild(screen, 1000);
    r.frame();
    return true;
}

// Test only, until the login screens exist: the anonymous login road driven through the login
// module directly, up to the acknowledged player data.
bool testLogin(Runner& r, const Step&)
{
    // The server the stand-in's list names, chosen as the server list screen chooses.
    const std::vector<XmlServerListMap::ServerInfo> servers = XmlServerListMap::instance().getServerList();
    if (servers.empty())
        return r.fail("a server list from the HTTP stand-in", "the game has no server list (see velm.log)");
    SaveData::instance().setStringValue(LoginModule::KEY_GAME_SERVER, servers.front().name);
    if (!LoginModule::instance().beginAnonymousLogin(servers.front()))
        return r.fail("the login module to start an anonymous login", "it refused (see velm.log)");
    const int frames = 10 * Session::kFramesPerSecond;
    for (int i = 0; i < frames; ++i) {
        WaitRequestLayer* wait = WaitRequestLayer::current();
        if (LoginModule::instance().getWaitState() == LoginModule::WAIT_LOGGED_IN &&
            LogicPlayer::instance().getSyncDataFlushOver() == 1 && (!wait || wait->pending().empty()))
            return true;
        r.frame();
    }
    return r.fail("logged in with the player data synchronised within 10 s",
                  "login wait state " + std::to_string(LoginModule::instance().getWaitState()) +
                      ", sync flush " + std::to_string(LogicPlayer::instance().getSyncDataFlushOver()));
}

// Test only: a request sent as the player model sends it with waiting on (the next request
// number, registered with the wait overlay once the connection took it).
bool testSend(Runner& r, const Step& s)
{
    MessageKind kind;
    std::string bytes, error;
    messageWithBody(s, 0, Direction::ToServer, kind, bytes, error);
    const unsigned short seq = LogicPlayer::instance().nextRequestSeqNum();
    MsgShareBuf& buf = MsgShareBuf::instance();
    if (!buf.pack(kind.id, seq, bytes) || !GameServer::instance().sendData(buf.getBuffer(), buf.getLength()))
        return r.fail("the game connection to take " + kind.name, "it refused (not logged in?)");
    WaitRequestLayer::addWaitRequest(seq);
    return true;
}

// --- the table -----------------------------------------------------------------------------------

std::vector<CommandSpec> makeTable()
{
    std::vector<CommandSpec> t;
    t.push_back({"tap", "tap TARGET   (TARGET: WIDGET_NAME | @X,Y | text \"TEXT\" | uitext KEY)", true,
                 [](const Step& s, std::string& e) { return checkTargets(s, e, 1, false); },
                 tap});
    t.push_back({"longpress", "longpress TARGET [SECONDS]   (default 1 s)", true,
                 [](const Step& s, std::string& e) { return checkTargets(s, e, 1, true); }, longPress});
    t.push_back({"drag", "drag FROM TO [SECONDS]   (default 0.5 s)", true,
                 [](const Step& s, std::string& e) { return checkTargets(s, e, 2, true); }, drag});
    t.push_back({"type", "type \"TEXT\"   (into the text field attached to the keyboard)", true,
                 [](const Step& s, std::string& e) { return count(s, 1, 1, e); },
                 [](Runner& r, const Step& s) {
                     ve::VeIMEDispatcher* ime = ve::VeIMEDispatcher::sharedDispatcher();
                     if (!ime->getCurrentDelegate())
                         return r.fail("a text field taking typed text", "no text field is attached to the keyboard");
                     const std::string& text = s.args[0].text;
                     ime->dispatchInsertText(text.c_str(), static_cast<int>(text.size()));
                     r.frame();
                     return true;
                 }});
    t.push_back({"delete", "delete [COUNT]   (backspaces, default 1)", true,
                 [](const Step& s, std::string& e) {
                     int n = 0;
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
                     for (int i = 0; i < n; ++i)
                         ime->dispatchDeleteBackward();
                     r.frame();
                     return true;
                 }});
    t.push_back({"back", "back   (the keypad's back key)", true,
                 [](const Step& s, std::string& e) { return count(s, 0, 0, e); },
                 [](Runner& r, const Step&) {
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
                     return !s.args.empty() ? messageWithBody(s, 0, Direction::ToClient, k, b, e)
                                            : (e = "the message is missing", false);
                 },
                 [](Runner& r, const Step& s) {
                     MessageKind k;
                     std::string bytes, e;
                     messageWithBody(s, 0, Direction::ToClient, k, bytes, e);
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
                     r.session().server().sendFrame(Port::Game, SC_SYNC_PLAYER_DATA_ID, records);
                     r.session().server().sync();
                     return true;
                 }});
    t.push_back({"standin",
                 "standin nickname NAME | account NAME PASSWORD | full-sync on|off | compress-sync on|off |\n"
                 "        silent login|game on|off | unreachable login on|off | update sample|none",
                 false, checkStandin, standinSet});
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
    t.push_back({"open", "open SLOT   (test only: a screen slot's screen over the active screen, e.g. RegisterLayer)",
                 true, checkOpen, openSlot});
    t.push_back({"test-login", "test-login   (test only: anonymous login through the login module)", true,
                 [](const Step& s, std::string& e) { return count(s, 0, 0, e); }, testLogin});
    t.push_back({"test-send", "test-send REQUEST [TEXT]   (test only: sent as the player model does, waiting on)", true,
                 [](const Step& s, std::string& e) {
                     MessageKind k;
                     std::string b;
                     return !s.args.empty() ? messageWithBody(s, 0, Direction::ToServer, k, b, e)
                                            : (e = "the request is missing", false);
                 },
                 testSend});
    return t;
}

} // namespace

const std::vector<CommandSpec>& commandTable()
{
    static const std::vector<CommandSpec> table = makeTable();
    return table;
}

const CommandSpec* findCommand(const std::string& name)
{
    for (const CommandSpec& spec : commandTable())
        if (name == spec.name)
            return &spec;
    return nullptr;
}

std::string commandNames()
{
    std::string names;
    for (const CommandSpec& spec : commandTable())
        names += (names.empty() ? "" : ", ") + std::string(spec.name);
    return names;
}

std::string commandUsage()
{
    std::string text;
    for (const CommandSpec& spec : commandTable())
        text += "  " + std::string(spec.usage) + "\n";
    text += std::string("  CONDITION: ") + kConditionForms + "\n";
    return text;
}

} // namespace scriptrun
