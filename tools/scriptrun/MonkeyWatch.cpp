#include "tools/scriptrun/MonkeyWatch.h"

#include "tools/scriptrun/Conditions.h"
#include "tools/scriptrun/Stage.h"

#include "Classes/core/GameMainScene.h"
#include "Classes/core/WaitRequestLayer.h"
#include "Classes/gesture/GSMouseGesture.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace scriptrun {

namespace {

// Steps in which the player does nothing: only time passes (or the run looks).
bool playerIdle(const Step& step)
{
    static const char* const kinds[] = {"idle", "clock", "wait", "expect", "shot"};
    return std::find(std::begin(kinds), std::end(kinds), step.command) != std::end(kinds);
}

// Steps by which the server sends the game something unasked: a message, player data, an
// acknowledgement again, a reset connection. They run no frame: the game reads what they sent
// in the next frames that run.
bool serverSpeaksUnasked(const Step& step)
{
    static const char* const kinds[] = {"push", "push-sync", "push-ack", "disconnect"};
    return std::find(std::begin(kinds), std::end(kinds), step.command) != std::end(kinds);
}

bool waitingNow(Runner& runner)
{
    Condition waiting;
    waiting.kind = Condition::Waiting;
    std::string found;
    return evaluate(runner, waiting, found);
}

std::string seconds(double s)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", s);
    return text;
}

} // namespace

double MonkeyWatch::quietSeconds(const Runner& runner) const { return runner.virtualSeconds() - m_actedAt; }

std::vector<const Control*> MonkeyWatch::untriedControls(const PlayerChoices& choices) const
{
    std::vector<const Control*> out;
    for (const ControlGroup& group : choices.groups)
        if (!group.quitQuestion)
            for (const Control& c : group.controls)
                if (!m_tried.count(c.key()))
                    out.push_back(&c);
    return out;
}

std::string MonkeyWatch::senderKey(const Control& control)
{
    return control.holder + "/" + control.kind + "/" + control.name + "/" + control.caption;
}

const std::string* MonkeyWatch::pressedSender(Runner& runner) const
{
    // The smallest control there of a handler that took the touch: a button on a panel, not the
    // panel.
    const std::vector<std::vector<std::string>>& takers = runner.lastTouchTakers();
    const Placed* pressed = nullptr;
    for (const Placed& p : m_placed)
        if (p.box.containsPoint(runner.lastPressAt()) && std::find(takers.begin(), takers.end(), p.chain) != takers.end() &&
            (!pressed || p.box.size.width * p.box.size.height < pressed->box.size.width * pressed->box.size.height))
            pressed = &p;
    return pressed ? &pressed->sender : nullptr;
}

bool MonkeyWatch::afterStep(Runner& runner, const Step& step)
{
    const PlayerChoices choices = choicesNow(runner);
    bool sentWorldRequest = false;
    const bool checked = checkRequests(runner, step, sentWorldRequest) && checkHolders(runner, choices) &&
                         checkWayBack(runner, step, choices);
    // What a press sent: the control it reached spends or sends.
    const bool pressed = runner.touchesBegun() != m_touches && step.command != "drag" && step.command != "stroke";
    if (sentWorldRequest && pressed)
        if (const std::string* sender = pressedSender(runner))
            m_senders.insert(*sender);
    m_placed.clear();
    for (const ControlGroup& group : choices.groups)
        for (const Control& c : group.controls)
            m_placed.push_back({c.box, group.chain, senderKey(c)});
    if (!checked) {
        m_touches = runner.touchesBegun();
        return false;
    }
    StageMakeup makeup = stageMakeup(choices);
    standin::StandinServer& server = runner.session().server();
    const size_t requests = server.requests(standin::Port::Login).size() + server.requests(standin::Port::Game).size();
    // A text counts only where the player's doing changed it: labels that change while the
    // player does nothing are learnt as moving on their own.
    const bool acting = !playerIdle(step) || runner.touchesBegun() != m_touches;
    bool textActed = false;
    for (const ve::VeNode* label : m_started ? changedLabels(m_makeup, makeup) : std::set<const ve::VeNode*>{}) {
        if (!acting)
            m_ticking.insert(label);
        else if (!m_ticking.count(label))
            textActed = true;
    }
    // A label off stage may be gone, and its address another label's later.
    for (auto it = m_ticking.begin(); it != m_ticking.end();)
        it = makeup.texts.count(*it) ? std::next(it) : m_ticking.erase(it);
    // Leaving the game is no way out of a screen; starting it again is a new screen.
    const bool acted = !m_started || makeup.frame != m_makeup.frame || textActed || requests != m_requests ||
                       step.command == "restart";
    m_makeup = std::move(makeup);
    if (acted) {
        m_started = true;
        m_requests = requests;
        m_actedAt = runner.virtualSeconds();
        m_tried.clear();
        m_signs.clear();
        m_backTried = false;
    } else {
        // What the step tried, found on the stage it left unchanged.
        if (runner.touchesBegun() != m_touches) {
            const bool moved = step.command == "drag" || step.command == "stroke";
            for (const std::string& key : controlsAt(choices, runner.lastPressAt(), runner.lastTouchTakers(), moved))
                m_tried.insert(key);
        }
        if (step.command == "back")
            m_backTried = true;
        if (step.command == "stroke")
            m_signs.insert(std::atoi(step.args[0].text.c_str()));
    }
    m_touches = runner.touchesBegun();
    return checkWayOut(runner, choices);
}

bool MonkeyWatch::checkRequests(Runner& runner, const Step& step, bool& sentWorldRequest)
{
    const std::vector<standin::Request> sent = runner.session().server().requests(standin::Port::Game);
    // A new game numbers its requests afresh.
    if (step.command == "restart" || sent.size() < m_gameRequests) {
        m_twice = RequestTwiceCheck();
        m_gameRequests = std::min(m_gameRequests, sent.size());
    }
    const std::vector<standin::Request> fresh(sent.begin() + static_cast<std::ptrdiff_t>(m_gameRequests), sent.end());
    // Where each press after the step's first began among them.
    std::vector<size_t> laterPresses;
    const std::vector<Runner::Press>& presses = runner.stepPresses();
    for (size_t p = 1; p < presses.size(); ++p)
        laterPresses.push_back(std::min(fresh.size(), presses[p].gameRequests - std::min(presses[p].gameRequests, m_gameRequests)));
    m_gameRequests = sent.size();
    for (const standin::Request& r : fresh)
        sentWorldRequest = sentWorldRequest || !worldRequestName(r.id).empty();
    const std::string twice =
        m_twice.afterStep(fresh, runner.touchesBegun() - m_touches, laterPresses,
                          [](uint16_t seq) { return WaitRequestLayer::isRequestInProcess(seq); });
    return twice.empty() || runner.fail("a request that changes the world sent once for one press", twice);
}

bool MonkeyWatch::checkHolders(Runner& runner, const PlayerChoices& choices)
{
    const std::vector<std::string> unknown = unknownHolders(wayOutTable(), choices);
    return unknown.empty() ||
           runner.fail("every class holding controls on stage in the table of ways out (tools/scriptrun/MonkeyWayOuts.cpp)",
                       "not in it: " + listed(unknown));
}

bool MonkeyWatch::checkWayBack(Runner& runner, const Step& step, const PlayerChoices& choices)
{
    WayBackCheck::After after;
    after.choices = &choices;
    after.screen = className(GameMainScene::getActiveLayer());
    const std::vector<unsigned> tips = standingTipIds();
    after.tips = tips.size();
    after.pressed = runner.touchesBegun() != m_touches && step.command != "drag" && step.command != "stroke";
    const std::vector<Runner::Press>& presses = runner.stepPresses();
    if (after.pressed && !presses.empty()) {
        for (unsigned id : tips)
            after.pressTips += std::any_of(presses.begin(), presses.end(),
                                           [id](const Runner::Press& p) { return p.madeObject(id); });
        const standin::StandinServer& server = runner.session().server();
        after.pressSent = server.requests(standin::Port::Game).size() > presses.front().gameRequests ||
                          server.requests(standin::Port::Login).size() > presses.front().loginRequests;
    }
    after.at = runner.lastPressAt();
    after.takers = &runner.lastTouchTakers();
    after.waiting = waitingNow(runner);
    after.restarted = step.command == "restart";
    after.seconds = runner.virtualSeconds();
    // What the server sent unasked is read in the first step since that runs frames; a new game
    // has a new connection.
    if (after.restarted)
        m_unaskedUnread = 0;
    if (after.seconds != m_checkedAt) {
        after.unasked = m_unaskedUnread;
        m_unaskedUnread = 0;
    }
    if (serverSpeaksUnasked(step))
        ++m_unaskedUnread;
    m_checkedAt = after.seconds;
    const std::string stayed = m_wayBack.afterStep(after);
    return stayed.empty() ||
           runner.fail("a way back out of the pop-up: its way out (its close, a tip's button) leaves it",
                       "a press on " + stayed +
                           " and the step after it, with no tip of its own over it and no answer awaited");
}

bool MonkeyWatch::checkWayOut(Runner& runner, const PlayerChoices& choices)
{
    if (quietSeconds(runner) < kStuckSeconds || !untriedControls(choices).empty())
        return true;
    // The quit question the back key raised covers every control beneath; its Cancel is the way
    // back to them, so the screen is judged again once it is answered.
    if (choices.quitQuestion())
        return true;
    if (choices.backKey && !m_backTried)
        return true;
    if (choices.gestures)
        for (int sign : gestureCatalogueSigns())
            if (!signTried(sign))
                return true;
    std::vector<std::string> pressed;
    for (const ControlGroup& group : choices.groups)
        if (!group.quitQuestion)
            for (const Control& c : group.controls)
                pressed.push_back(c.describe());
    const std::string screen = className(GameMainScene::getActiveLayer());
    return runner.fail("a way out of " + screen + ": a control, the back key or a rune that acts",
                       "nothing acted for " + seconds(quietSeconds(runner)) + " while " +
                           (pressed.empty() ? "no control was on stage" : "every control was pressed: " + listed(pressed)) +
                           (choices.gestures ? ", every rune gesture drawn" : "") +
                           (choices.backKey ? ", and the back key only asked to leave the game" : ", and no layer took the back key"));
}

} // namespace scriptrun
