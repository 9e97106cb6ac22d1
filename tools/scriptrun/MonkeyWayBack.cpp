#include "tools/scriptrun/MonkeyWayBack.h"

#include <algorithm>
#include <iterator>

namespace scriptrun {

bool isWayBack(const Control& control)
{
    // The close, cancel and OK buttons of the layouts' pop-ups.
    static const char* const names[] = {"closebtn",      "btn_close",      "Button_close",     "Btn_close",
                                        "btn_summon_close", "Button_cancel", "btn_cancel",     "Button_queding",
                                        "Button_queding_1", "btn_confirm"};
    if (std::find(std::begin(names), std::end(names), control.name) != std::end(names))
        return true;
    // A tip's own buttons (its dimmed background is a menu item too, and does nothing).
    return control.holder == "TipLayer" && control.kind == "MenuItemBtn";
}

bool WayBackCheck::Noted::same(const Control& c, const std::vector<std::string>& groupChain) const
{
    return c.holder == holder && c.name == name && c.kind == kind && groupChain == chain;
}

std::string WayBackCheck::afterStep(const After& after)
{
    if (after.restarted)
        m_pending.reset();
    // The press of this step, on a way back noted on the stage it began on.
    if (after.pressed && after.takers) {
        for (const Noted& n : m_onStage) {
            if (n.box.containsPoint(after.at) &&
                std::find(after.takers->begin(), after.takers->end(), n.chain) != after.takers->end()) {
                m_pending = n;
                m_pressedAt = after.seconds;
                m_awaiting = false;
                m_tipsAtPress = m_tips;
                m_screenAtPress = after.screen;
                break;
            }
        }
    }
    std::string failure;
    if (m_pending) {
        bool present = false;
        for (const ControlGroup& group : after.choices->groups)
            for (const Control& c : group.controls)
                present = present || (!group.quitQuestion && m_pending->same(c, group.chain));
        // The second runs from the answer on: first seen with nothing awaited any more.
        if (after.waiting || m_awaiting)
            m_pressedAt = after.seconds;
        m_awaiting = after.waiting;
        if (!present || after.tips != m_tipsAtPress || after.screen != m_screenAtPress)
            m_pending.reset();
        else if (after.seconds - m_pressedAt >= kLeaveSeconds)
            failure = m_pending->described;
    }
    m_onStage.clear();
    for (const ControlGroup& group : after.choices->groups) {
        if (group.quitQuestion)
            continue;
        // A pop-up still fading in may keep its buttons dead till it shows whole.
        for (const Control& c : group.controls)
            if (isWayBack(c) && !c.fading)
                m_onStage.push_back({c.holder, c.name, c.kind, c.describe(), group.chain, c.box});
    }
    m_tips = after.tips;
    if (!failure.empty())
        m_pending.reset();
    return failure;
}

} // namespace scriptrun
