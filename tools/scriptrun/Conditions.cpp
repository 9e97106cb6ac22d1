#include "tools/scriptrun/Conditions.h"

#include "tools/scriptrun/Runner.h"
#include "tools/scriptrun/Stage.h"
#include "tools/scriptrun/BattleTestHost.h"
#include "Classes/battle/BattleFieldLayer.h"

#include "Classes/core/GameMainScene.h"
#include "Classes/core/DownloadMgr.h"
#include "Classes/core/SaveData.h"
#include "Classes/core/WaitRequestLayer.h"
#include "Classes/net/GameServer.h"
#include "Classes/core/XmlMap.h"
#include "cscommon/table/UITextTableUtil.h"
#include "engine/armature/VeArmature.h"

#include <google/protobuf/message.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

namespace scriptrun {

// Usage text for the forms in kForms; a form added to kForms gets no usage line until it is also
// added here.
const char* const kConditionForms =
    "widget NAME | screen CLASS | text \"TEXT\" | uitext KEY | tip [text \"TEXT\" | uitext KEY] | tips COUNT |\n"
    "           node CLASS [at X,Y] | nodes CLASS COUNT | armature NAME | request NAME [FIELD=VALUE]... | save KEY VALUE|* |\n"
    "           taken-by CLASS|nobody | connection login|game | quit | battle over|frozen|entering | waiting |\n"
    "           alert \"TEXT\" | world FIELD=VALUE...\n"
    "           (any of them after \"no\" for the opposite)";

namespace {

// One condition word, the kind it parses to, and how many words may follow it.
struct Form {
    const char* word;
    Condition::Kind kind;
    int minArgs;
    int maxArgs;   // -1: any number
};

// parseCondition looks entries up by word and describe looks them up by kind; each word and each
// kind appears once. For example, "node Button at 10,20" has 3 words after "node", which is within
// the 1 to 3 allowed.
const Form kForms[] = {
    {"widget", Condition::Widget, 1, 1},     {"screen", Condition::Screen, 1, 1},
    {"text", Condition::Text, 1, 1},         {"uitext", Condition::UiText, 1, 1},
    {"tip", Condition::Tip, 0, 2},           {"node", Condition::Node, 1, 3},
    {"armature", Condition::Armature, 1, 1}, {"request", Condition::Request, 1, -1},
    {"save", Condition::Save, 2, 2},         {"taken-by", Condition::TakenBy, 1, 1},
    {"connection", Condition::Connection, 1, 1}, {"quit", Condition::Quit, 0, 0},
    {"tips", Condition::TipCount, 1, 1},     {"battle", Condition::Battle, 1, 1},
    {"nodes", Condition::NodeCount, 2, 2},   {"waiting", Condition::Waiting, 0, 0},
    {"alert", Condition::Alert, 1, 1},       {"world", Condition::World, 1, -1},
};

// Each text shown under root, in quotes, joined by listed; used to build the found messages.
std::string quotedTexts(ve::VeNode* root = nullptr)
{
    std::vector<std::string> texts;
    for (const ShownText& t : shownTexts(root))
        texts.push_back("\"" + t.text + "\"");
    return listed(texts);
}

// A uitext key's text; empty (with why in found) when the table has none.
std::string keyText(const std::string& key, std::string& found)
{
    std::string text = UITextTableUtil::instance()->getText(key);
    // found is written only on a miss; callers then return false without overwriting it, so the
    // message reaches the report.
    if (text.empty())
        found = "uitext key " + key + " has no text in uitext.csv";
    // Dialogs show a written backslash-n as a line break.
    for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1))
        text.replace(at, 2, "\n");
    return text;
}

// Any name other than "login" maps to the game port; parseCondition lets only "login" or "game"
// through.
standin::Port portNamed(const std::string& name)
{
    return name == "login" ? standin::Port::Login : standin::Port::Game;
}

// Scans the login port's requests, then the game port's, in arrival order, and identifies each
// request by its (port, index) pair. The first untaken request with the wanted id whose parsed
// body has every checked field equal to its value is taken, so two "request X" steps need two
// requests. On failure, found lists the new bodies of that id or, if there are none, the names of
// up to the last 12 other requests.
bool requestHolds(Runner& runner, const Condition& c, std::string& found)
{
    std::vector<std::string> same;
    std::vector<std::string> others;
    for (standin::Port port : {standin::Port::Login, standin::Port::Game}) {
        const std::vector<standin::Request> requests = runner.session().server().requests(port);
        for (size_t i = 0; i < requests.size(); ++i) {
            const standin::Request& r = requests[i];
            const std::pair<int, size_t> key{static_cast<int>(port), i};
            if (r.id != c.message.id) {
                others.push_back(messageName(Direction::ToServer, r.id));
                continue;
            }
            // Taken requests are skipped before they are recorded, so the failure report lists
            // only requests no step has matched yet.
            if (runner.takenRequests().count(key))
                continue;
            same.push_back(describeBody(Direction::ToServer, r.id, r.body));
            std::unique_ptr<google::protobuf::Message> body = newMessage(Direction::ToServer, r.id);
            // A body that cannot be parsed is still listed in the report but can never match.
            if (!body || !body->ParseFromString(r.body))
                continue;
            // all_of is true for an empty list, so "request NAME" with no field checks matches any
            // new request with that id.
            const bool matches = std::all_of(c.fields.begin(), c.fields.end(), [&](const FieldCheck& check) {
                std::string value, why;
                return fieldValue(*body, check.path, value, why) && value == check.value;
            });
            if (matches) {
                // A negated condition leaves the request untaken, so a later positive step can
                // still match it.
                if (!c.negate)
                    runner.takenRequests().insert(key);
                found = "received " + same.back();
                return true;
            }
        }
    }
    if (!same.empty())
        found = "received (not matching): " + listed(same);
    else
        found = "no new " + c.message.name + "; requests received: " +
                listed(std::vector<std::string>(others.end() - std::min<size_t>(others.size(), 12), others.end()));
    return false;
}

// The stand-in world's player record (diamonds, what was charged ...): every field as given.
bool worldHolds(Runner& runner, const Condition& c, std::string& found)
{
    const PBPlayerDB player = runner.session().script().worldPlayer();
    bool all = true;
    std::vector<std::string> values;
    for (const FieldCheck& check : c.fields) {
        std::string value, why;
        // A path that cannot be read is recorded with the reason in place of a value. The loop
        // does not stop at the first mismatch, so found shows every checked field.
        if (!fieldValue(player, check.path, value, why))
            value = "(" + why + ")";
        values.push_back(check.path + "=" + value);
        all = all && value == check.value;
    }
    found = "the world's player has " + listed(values);
    return all;
}

// Returns whether the condition holds with negate ignored; evaluate applies negate. Most cases
// fill found for the failure report before returning.
bool holds(Runner& runner, const Condition& c, std::string& found)
{
    switch (c.kind) {
    case Condition::Widget:
        found = "widgets on stage: " + listed(widgetNames());
        return findWidget(c.name) != nullptr;
    case Condition::Screen: {
        found = "the active screen is " + className(GameMainScene::getActiveLayer());
        return className(GameMainScene::getActiveLayer()) == c.name;
    }
    case Condition::Text:
        found = "texts on stage: " + quotedTexts();
        return textShown(c.name);
    case Condition::UiText: {
        const std::string text = keyText(c.name, found);
        if (text.empty())
            return false;
        found = "texts on stage: " + quotedTexts();
        return textShown(text);
    }
    case Condition::Tip: {
        std::string text = c.value;
        // A key with no text fails here, before any tip is looked at; keyText has already
        // explained why in found.
        if (c.tipByKey && (text = keyText(c.value, found)).empty())
            return false;
        const std::vector<ve::VeNode*> tips = shownTips();
        std::vector<std::string> seen;
        for (ve::VeNode* tip : tips) {
            // An empty text comes from a bare "tip", so the first tip dialog shown matches.
            if (text.empty() || textShown(text, tip)) {
                found = className(tip) + " showing " + quotedTexts(tip);
                return true;
            }
            seen.push_back(className(tip) + " showing " + quotedTexts(tip));
        }
        found = tips.empty() ? "no tip dialog on stage; texts on stage: " + quotedTexts() : listed(seen);
        return false;
    }
    case Condition::TipCount: {
        const size_t shown = shownTips().size();
        found = std::to_string(shown) + " tip dialog(s) on stage";
        return shown == static_cast<size_t>(c.count);
    }
    case Condition::Node: {
        // Compares each node's origin, converted to world space, with the point, allowing 1 point
        // either way on each axis. A node at 100.4,200.9 matches "at 100,200"; one at 101.5,200
        // does not. Misses are reported rounded.
        if (c.atPoint) {
            std::vector<std::string> places;
            for (ve::VeNode* node : shownNodesOfClass(c.name)) {
                const ve::VePoint p = node->convertToWorldSpace(ve::VePoint(0, 0));
                if (std::fabs(p.x - c.x) <= 1 && std::fabs(p.y - c.y) <= 1)
                    return true;
                places.push_back(std::to_string(static_cast<int>(std::lround(p.x))) + "," +
                                 std::to_string(static_cast<int>(std::lround(p.y))));
            }
            found = places.empty() ? "no " + c.name + " is shown" : c.name + " at " + listed(places);
            return false;
        }
        const bool shown = !shownNodesOfClass(c.name).empty();
        // A set, so each class on stage is named once, in sorted order.
        std::set<std::string> classes;
        for (ve::VeNode* node : shownNodes())
            classes.insert(className(node));
        found = shown ? c.name + " is shown" : "classes on stage: " + listed({classes.begin(), classes.end()}, 60);
        return shown;
    }
    case Condition::NodeCount: {
        const size_t shown = shownNodesOfClass(c.name).size();
        found = std::to_string(shown) + " " + c.name + " shown";
        return shown == static_cast<size_t>(c.count);
    }
    case Condition::Armature: {
        const bool shown = !shownArmatures(c.name).empty();
        std::vector<std::string> names;
        for (ve::VeNode* node : shownNodes())
            if (className(node) == "VeArmature")
                names.push_back(static_cast<ve::extension::VeArmature*>(node)->getName());
        found = shown ? "armature " + c.name + " is shown" : "armatures shown: " + listed(names);
        return shown;
    }
    case Condition::Request: return requestHolds(runner, c, found);
    case Condition::World: return worldHolds(runner, c, found);
    case Condition::Save: {
        XmlMap save;
        // The save file is read again on each evaluation, so a value the game writes while a step
        // waits is seen.
        const std::string path = runner.session().dataDir() + "/" + SaveData::FILE_NAME;
        save.open(path, true);
        const std::string value = save.getValue(c.name);
        found = save.pairs().count(c.name) ? "save.xml has " + c.name + " = \"" + value + "\""
                                            : "save.xml has no key " + c.name;
        // "*" holds for any non-empty value; otherwise the text must be equal, so "save Music 1"
        // fails when the stored value is "1.0".
        return c.value == "*" ? !value.empty() : value == c.value;
    }
    case Condition::TakenBy: {
        const auto& takers = runner.lastTouchTakers();
        std::vector<std::string> chains;
        bool taken = false;
        // Each chain of names is joined with " in "; the condition holds when any name in any
        // chain equals the class. "nobody" holds only when nothing took the touch.
        for (const std::vector<std::string>& chain : takers) {
            std::string text;
            for (const std::string& name : chain) {
                text += (text.empty() ? "" : " in ") + name;
                taken = taken || name == c.name;
            }
            chains.push_back(text);
        }
        found = takers.empty() ? "the last touch was taken by nobody" : "the last touch was taken by " + listed(chains);
        return c.name == "nobody" ? takers.empty() : taken;
    }
    case Condition::Connection: {
        // What the game did in the last frame, seen by the stand-in.
        runner.session().server().settle();
        const int open = runner.session().server().openConnections(portNamed(c.name));
        found = std::to_string(open) + " open " + c.name + " connection(s) at the stand-in";
        // Holds when at least one connection is open, so "no connection login" holds only when
        // none is open.
        return open > 0;
    }
    case Condition::Quit:
        found = runner.quitRequested() ? "the game asked to end" : "the game goes on";
        return runner.quitRequested();
    case Condition::Waiting: {
        // What the game waits for from a server: a request's answer, the login again after a
        // lost connection, the update server (the server list, the update check).
        WaitRequestLayer* wait = WaitRequestLayer::current();
        std::vector<std::string> what;
        // Pending request sequence numbers come from the current wait layer; with no layer there
        // are none.
        for (unsigned short seq : wait ? wait->pending() : std::set<unsigned short>())
            what.push_back("request " + std::to_string(seq));
        if (GameServer::instance().isRelogging())
            what.push_back("the login after a lost connection");
        if (DownloadMgr::instance().isWorking())
            what.push_back("the update server");
        found = what.empty() ? "the game waits for no server" : "the game waits for " + listed(what);
        return !what.empty();
    }
    case Condition::Alert: {
        // The Runner's list itself, not a copy: a matched alert is erased from it unless the
        // condition is negated, so one alert satisfies only one positive step. Matching needs the
        // exact text.
        std::vector<std::string>& alerts = runner.alerts();
        std::vector<std::string> quoted;
        for (const std::string& text : alerts)
            quoted.push_back("\"" + text + "\"");
        // Built before any erase, so found shows the list as it stood when checked.
        found = alerts.empty() ? "no platform alert" : "platform alerts not yet matched: " + listed(quoted);
        const auto it = std::find(alerts.begin(), alerts.end(), c.name);
        if (it == alerts.end())
            return false;
        if (!c.negate)
            alerts.erase(it);
        return true;
    }
    case Condition::Battle: {
        BattleFieldLayer* field = battleOnStage();
        if (!field) {
            found = "no battle on stage";
            return false;
        }
        found = std::string(field->isBattleOver() ? "the battle is over" : "the battle goes on") +
                (field->areRolesPaused() ? ", frozen for a rune" : "") +
                (backupRunningIn(field) ? ", a backup running in" : "");
        if (c.name == "over")
            return field->isBattleOver();
        if (c.name == "frozen")
            return field->areRolesPaused();
        // Reached for "entering", the only other word parseCondition accepts after "battle".
        return backupRunningIn(field);
    }
    }
    return false;
}

} // namespace

// Rebuilds the script text from the parsed fields, without the time-out. A negated Node condition
// for Button at 12.6,40 reads "no node Button at 13,40"; text, alert and save values are quoted
// again.
std::string Condition::describe() const
{
    std::string word;
    for (const Form& f : kForms)
        if (f.kind == kind)
            word = f.word;
    std::string text = (negate ? "no " : "") + word;
    switch (kind) {
    case Text:
    case Alert: text += " \"" + name + "\""; break;
    case Tip:
        if (!value.empty())
            text += tipByKey ? " uitext " + value : " text \"" + value + "\"";
        break;
    case Request:
        text += " " + message.name;
        for (const FieldCheck& f : fields)
            text += " " + f.path + "=" + f.value;
        break;
    case World:
        for (const FieldCheck& f : fields)
            text += " " + f.path + "=" + f.value;
        break;
    case Save: text += " " + name + " \"" + value + "\""; break;
    case Quit:
    case Waiting: break;
    case TipCount: text += " " + std::to_string(count); break;
    case Node:
        text += " " + name;
        if (atPoint)
            text += " at " + std::to_string(static_cast<int>(std::lround(x))) + "," +
                    std::to_string(static_cast<int>(std::lround(y)));
        break;
    case NodeCount: text += " " + name + " " + std::to_string(count); break;
    default: text += " " + name;
    }
    return text;
}

// Works on the step's words from index from onward: strips a trailing "within N" when allowed,
// then a leading "no", then matches the first word against kForms and checks the word count before
// the per-kind parsing. On failure it sets error and returns false, possibly leaving c partly
// filled.
bool parseCondition(const Step& step, size_t from, bool allowTimeout, Condition& c, std::string& error)
{
    // A from past the last word gives an empty list, which ends in "a condition is missing".
    std::vector<Word> words(step.args.begin() + static_cast<long>(std::min(from, step.args.size())), step.args.end());
    // A quoted word is never a keyword. "widget OK within 2.5" sets a 2.5-second time-out and
    // leaves "widget OK".
    if (allowTimeout && words.size() >= 2 && !words[words.size() - 2].quoted && words[words.size() - 2].text == "within") {
        char* end = nullptr;
        const std::string& t = words.back().text;
        c.timeout = std::strtod(t.c_str(), &end);
        // Rejects an empty time-out, trailing characters as in "5s", inf or nan, zero or below,
        // and anything above 3600.
        if (t.empty() || *end || !std::isfinite(c.timeout) || c.timeout <= 0 || c.timeout > 3600) {
            error = "\"within " + t + "\": the time-out is a number of seconds above 0 (at most 3600)";
            return false;
        }
        words.resize(words.size() - 2);
    }
    // "no" is stripped after "within", so "no widget X within 3" negates the widget condition with
    // a 3-second time-out.
    if (!words.empty() && !words.front().quoted && words.front().text == "no") {
        c.negate = true;
        words.erase(words.begin());
    }
    if (words.empty()) {
        error = "a condition is missing";
        return false;
    }
    const Form* form = nullptr;
    for (const Form& f : kForms)
        if (!words.front().quoted && words.front().text == f.word)
            form = &f;
    if (!form) {
        error = "unknown condition \"" + words.front().text + "\"";
        return false;
    }
    c.kind = form->kind;
    // The number of words after the condition word; arg(i) below is the i-th of them.
    const int count = static_cast<int>(words.size()) - 1;
    if (count < form->minArgs || (form->maxArgs >= 0 && count > form->maxArgs)) {
        error = std::string("wrong number of words after \"") + form->word + "\"";
        return false;
    }
    auto arg = [&](int i) -> const std::string& { return words[static_cast<size_t>(i) + 1].text; };
    switch (c.kind) {
    case Condition::Tip:
        if (count == 0)
            break;
        // One word after "tip" passes the 0 to 2 range but is rejected here; only "text" or
        // "uitext" followed by a value is accepted.
        if (count != 2 || (arg(0) != "text" && arg(0) != "uitext")) {
            error = "a tip is matched by text \"TEXT\" or uitext KEY";
            return false;
        }
        c.tipByKey = arg(0) == "uitext";
        c.value = arg(1);
        break;
    case Condition::Request:
        // The message name resolves to an id, and each further FIELD=VALUE word is checked against
        // that message's fields here, so a misspelt field fails before the script runs.
        if (!findMessage(Direction::ToServer, arg(0), c.message, error))
            return false;
        for (int i = 1; i < count; ++i) {
            FieldCheck check;
            if (!parseFieldCheck(arg(i), check, error) ||
                !checkFieldPath(Direction::ToServer, c.message.id, check.path, error))
                return false;
            c.fields.push_back(check);
        }
        break;
    case Condition::World:
        for (int i = 0; i < count; ++i) {
            FieldCheck check;
            if (!parseFieldCheck(arg(i), check, error) ||
                !checkFieldPath(PBPlayerDB::descriptor(), check.path, error))
                return false;
            c.fields.push_back(check);
        }
        break;
    case Condition::Save:
        c.name = arg(0);
        c.value = arg(1);
        break;
    case Condition::Connection:
        c.name = arg(0);
        if (c.name != "login" && c.name != "game") {
            error = "a connection is login or game";
            return false;
        }
        break;
    case Condition::TipCount:
    case Condition::NodeCount: {
        // "nodes" takes a class and then a count; "tips" takes only the count. "3x", an empty
        // word, -1 and 1001 are all rejected.
        const std::string& number = arg(c.kind == Condition::NodeCount ? 1 : 0);
        char* end = nullptr;
        const long n = std::strtol(number.c_str(), &end, 10);
        if (number.empty() || *end || n < 0 || n > 1000) {
            error = "\"" + number + "\" is not a count of " +
                    (c.kind == Condition::NodeCount ? std::string("nodes") : std::string("tip dialogs"));
            return false;
        }
        c.count = static_cast<int>(n);
        if (c.kind == Condition::NodeCount)
            c.name = arg(0);
        break;
    }
    case Condition::Quit:
    case Condition::Waiting: break;
    case Condition::Battle:
        c.name = arg(0);
        if (c.name != "over" && c.name != "frozen" && c.name != "entering") {
            error = "a battle condition is over, frozen or entering";
            return false;
        }
        break;
    // The node form is a class alone or a class followed by "at X,Y". Both numbers must parse
    // completely, so "12.5,-40" sets x 12.5 and y -40; two words after the class, a missing comma
    // or a bad number all reach the error below.
    case Condition::Node:
        c.name = arg(0);
        if (count == 1)
            break;
        if (count == 3 && arg(1) == "at") {
            const std::string& point = arg(2);
            const size_t comma = point.find(',');
            char* end = nullptr;
            if (comma != std::string::npos) {
                const std::string xText = point.substr(0, comma);
                const std::string yText = point.substr(comma + 1);
                c.x = std::strtof(xText.c_str(), &end);
                const bool xOk = !xText.empty() && *end == '\0';
                c.y = std::strtof(yText.c_str(), &end);
                if (xOk && !yText.empty() && *end == '\0' && std::isfinite(c.x) && std::isfinite(c.y)) {
                    c.atPoint = true;
                    // Leaves the switch, skipping the error that every other path through this
                    // case reaches.
                    break;
                }
            }
        }
        error = "a node is matched by its class, optionally followed by at X,Y (design points)";
        return false;
    // The remaining forms (widget, screen, text, uitext, armature, taken-by, alert) take their one
    // word as the name.
    default: c.name = arg(0);
    }
    return true;
}

bool evaluate(Runner& runner, const Condition& condition, std::string& found)
{
    // != with negate flips the result for negated conditions and passes it through otherwise;
    // found is left as holds wrote it.
    return holds(runner, condition, found) != condition.negate;
}

} // namespace scriptrun
