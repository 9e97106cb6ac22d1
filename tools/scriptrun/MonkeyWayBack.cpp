#include "tools/scriptrun/MonkeyWayBack.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace scriptrun {

bool isWayBack(const Control& control) { return isWayOut(wayOutTable(), control); }

bool WayBackCheck::Noted::same(const Control& c, const std::vector<std::string>& groupChain) const
{
    return c.id == id && c.holder == holder && c.name == name && c.kind == kind && groupChain == chain;
}

bool WayBackCheck::Noted::same(const Noted& other) const
{
    return other.id == id && other.holder == holder && other.name == name && other.kind == kind && other.chain == chain;
}

std::vector<std::string> WayBackCheck::controlsOf(const PlayerChoices& choices)
{
    std::vector<std::string> controls;
    for (const std::vector<ControlGroup>* groups : {&choices.groups, &choices.beneathTips})
        for (const ControlGroup& group : *groups) {
            if (group.quitQuestion)
                continue;
            for (const Control& c : group.controls)
                controls.push_back(c.holder + "/" + c.name + "/" + c.kind);
        }
    std::sort(controls.begin(), controls.end());
    return controls;
}

bool WayBackCheck::lostControlsOf(const std::string& holder, const std::vector<std::string>& now) const
{
    const std::string prefix = holder + "/";
    const auto of = [&prefix](const std::string& c) { return c.compare(0, prefix.size(), prefix) == 0; };
    std::vector<std::string> before, after;
    std::copy_if(m_controlsAtPress.begin(), m_controlsAtPress.end(), std::back_inserter(before), of);
    std::copy_if(now.begin(), now.end(), std::back_inserter(after), of);
    // Both sorted: a control of the press's stage missing now (as many of a name as there were).
    return !std::includes(after.begin(), after.end(), before.begin(), before.end());
}

bool WayBackCheck::pressedAnother(const Noted& noted, const ve::VePoint& at) const
{
    const float area = noted.box.size.width * noted.box.size.height;
    for (const Placed& p : m_placed)
        if ((p.id != noted.id || !p.box.equals(noted.box)) && p.chain == noted.chain && p.box.containsPoint(at) &&
            p.box.size.width * p.box.size.height < area)
            return true;
    return false;
}

std::string WayBackCheck::afterStep(const After& after)
{
    if (after.restarted)
        m_pending.reset();
    // The press of this step, on a way back noted on the stage it began on (pressed again while
    // its first press is pending, it is still judged by the first).
    bool pressedPending = false;
    if (after.pressed && after.takers) {
        for (const Noted& n : m_onStage) {
            if (n.box.containsPoint(after.at) &&
                std::find(after.takers->begin(), after.takers->end(), n.chain) != after.takers->end() &&
                !pressedAnother(n, after.at)) {
                pressedPending = true;
                if (m_pending && m_pending->same(n))
                    break;
                m_pending = n;
                m_pressedAt = after.seconds;
                m_judgeNextStep = false;
                m_tipsAtPress = m_tips;
                m_unaskedSincePress = 0;
                m_pressSent = false;
                m_screenAtPress = after.screen;
                m_controlsAtPress = m_controls;
                break;
            }
        }
    }
    std::string failure;
    if (m_pending) {
        // Still on stage, a tip over it or not: whose tip it is decides.
        bool present = false;
        for (const std::vector<ControlGroup>* groups : {&after.choices->groups, &after.choices->beneathTips})
            for (const ControlGroup& group : *groups)
                for (const Control& c : group.controls)
                    present = present || m_pending->same(c, group.chain);
        m_unaskedSincePress += after.unasked;
        m_pressSent = m_pressSent || (pressedPending && after.pressSent);
        // A tip the press made as the game handled it is its refusal or notice. One that came
        // later is the press's only where the press sent a request, whose answer may bring one,
        // and only beyond those the server's unasked messages can have shown: what a timer, an
        // earlier request's answer or the server put up is none of its doing.
        const bool tipBrought = (pressedPending && after.pressTips > 0) ||
                                (m_pressSent && after.tips > m_tipsAtPress + m_unaskedSincePress);
        if (!present || tipBrought || after.tips < m_tipsAtPress || after.screen != m_screenAtPress ||
            lostControlsOf(m_pending->holder, controlsOf(*after.choices))) {
            m_pending.reset();
        } else if (after.waiting) {
            // The time runs from the answer on.
            m_pressedAt = after.seconds;
            m_judgeNextStep = false;
        } else if (m_judgeNextStep || after.seconds - m_pressedAt >= kLeaveSeconds) {
            // Still there a step after the one that pressed it (or after a second): a pop-up
            // that leaves on a later frame is gone by then.
            char later[48];
            std::snprintf(later, sizeof later, " stood %.2f s after its press", after.seconds - m_pressedAt);
            failure = m_pending->described + later;
        } else {
            m_judgeNextStep = true;
        }
    }
    m_onStage.clear();
    m_placed.clear();
    // The quit question is a tip too: its Cancel leaves it (and its OK the game).
    for (const ControlGroup& group : after.choices->groups) {
        // A pop-up still fading in may keep its buttons dead till it shows whole.
        for (const Control& c : group.controls)
            m_placed.push_back({group.chain, c.box, c.id});
        for (const Control& c : group.controls)
            if (isWayOut(*m_table, c) && !c.fading)
                m_onStage.push_back({c.holder, c.name, c.kind, c.describe(), group.chain, c.box, c.id});
    }
    m_tips = after.tips;
    m_controls = controlsOf(*after.choices);
    if (!failure.empty())
        m_pending.reset();
    return failure;
}

} // namespace scriptrun
