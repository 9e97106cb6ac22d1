#include "engine/input/VeDoubleClickGuard.h"

#include "engine/core/VeDirector.h"
#include "engine/core/VeNode.h"
#include "engine/core/VeSet.h"
#include "engine/input/VeTouch.h"

#include <algorithm>
#include <cmath>

namespace ve {

namespace {
std::function<double()>& clockOverride()
{
    static std::function<double()> clock;
    return clock;
}

// Serials and object ids only grow; compared this way they stay ordered across a wrap.
bool isAfter(unsigned int serial, unsigned int mark) { return static_cast<int>(serial - mark) > 0; }

// Boxes of one layout read twice differ by rounding at most.
bool sameBox(const VeRect& a, const VeRect& b)
{
    constexpr float kSlack = 1.0f;
    return std::fabs(a.origin.x - b.origin.x) <= kSlack && std::fabs(a.origin.y - b.origin.y) <= kSlack &&
           std::fabs(a.size.width - b.size.width) <= kSlack && std::fabs(a.size.height - b.size.height) <= kSlack;
}
} // namespace

void VeDoubleClickGuard::setClock(std::function<double()> clock) { clockOverride() = std::move(clock); }

double VeDoubleClickGuard::now()
{
    if (clockOverride())
        return clockOverride()();
    const VeTimeval time = VeDirector::sharedDirector()->now();
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

bool VeDoubleClickGuard::isRepeat(const VePoint& at, double now, const VePoint& lastAt, double lastTime)
{
    // Two real presses never share an instant: presses on a stopped clock (a test driving the
    // engine by hand) are separate gestures.
    return lastTime >= 0 && now > lastTime && now - lastTime <= INTERVAL && at.getDistance(lastAt) <= DISTANCE;
}

bool VeDoubleClickGuard::isSecondPress(const VeTouch* touch, double now) const
{
    if (!m_down.empty() || !m_bHasLast)
        return false;
    // Made before the picture of what the click brought was on screen, it cannot be aimed at it.
    const double made = touch->getMadeAt();
    const bool onPlatform = touch->getMadeOn() == VeTouch::Clock::Platform;
    if (made >= 0 && (!m_bShown || made < (onPlatform ? m_shownAtPlatform : m_shownAt)))
        return true;
    // Times on two clocks are never compared.
    const bool bothMade = made >= 0 && m_lastTouch.madeAt >= 0 && touch->getMadeOn() == m_lastTouch.madeOn;
    return isRepeat(touch->getLocationInView(), bothMade ? touch->getMadeAt() : now, m_lastTouch.at,
                    bothMade ? m_lastTouch.madeAt : m_lastTouch.time);
}

void VeDoubleClickGuard::begins(VeTouch* touch, double now, unsigned int joined, unsigned int made, bool dropped)
{
    const unsigned int number = ++m_uPresses;
    m_down.push_back(touch);
    m_pLast = touch;
    // A dropped press took nothing and brought nothing: what lies under the pointer is still what
    // the last press that acted brought, so the presses after it are weighed against that press,
    // and timed from it.
    if (dropped) {
        m_dropped.push_back(touch);
        return;
    }
    m_lastTouch = Last{now, touch->getMadeAt(), touch->getMadeOn(), touch->getLocationInView()};
    m_bHasLast = true;
    m_pActing = touch;
    m_bShown = false;
    m_last = Press{};
    m_last.number = number;
    m_last.joinedBefore = joined;
    m_last.madeBefore = made;
}

void VeDoubleClickGuard::framePresented(double at, double atPlatform, unsigned int frame)
{
    if (m_presented.size() == kPresentedKept)
        m_presented.pop_front();
    m_presented.push_back(Presented{frame, at, atPlatform});
    // What the press brings may come with its end (a button acts on its release): the frames
    // presented while it is down do not show it yet.
    if (m_pActing || m_bShown)
        return;
    m_bShown = true;
    m_shownAt = at;
    m_shownAtPlatform = atPlatform;
}

unsigned int VeDoubleClickGuard::frameSeenBy(const VeTouch* touch) const
{
    const double made = touch->getMadeAt();
    if (made < 0 || m_presented.empty())
        return 0;
    const bool onPlatform = touch->getMadeOn() == VeTouch::Clock::Platform;
    for (auto it = m_presented.rbegin(); it != m_presented.rend(); ++it) {
        if ((onPlatform ? it->atPlatform : it->at) <= made)
            return it->frame;
    }
    // Made before every frame still listed: at most what the frame before the oldest showed.
    return m_presented.front().frame > 1 ? m_presented.front().frame - 1 : 0;
}

bool VeDoubleClickGuard::pressesTheClickedAgain(unsigned int joined, const VePressTarget& target) const
{
    if (!m_last.taken)
        return false;
    if (target.kind != VePressTarget::Kind::Control)
        return target.kind == VePressTarget::Kind::Handler && joined == m_last.takerJoined;
    const VePressTarget& clicked = m_last.target;
    if (clicked.kind != VePressTarget::Kind::Control)
        return false;
    if (target.id == clicked.id)
        return true;
    return target.type == clicked.type && target.name == clicked.name && sameBox(target.box, clicked.box) &&
           isAfter(target.id, m_last.madeBefore);
}

void VeDoubleClickGuard::noteTaken(unsigned int joined, const VePressTarget& target)
{
    m_last.taken = true;
    m_last.takerJoined = joined;
    m_last.target = target;
    m_last.target.node = nullptr;  // the next press may find it gone
}

VeDoubleClickGuard::Verdict VeDoubleClickGuard::weigh(unsigned int joined, unsigned int askedAt, bool swallows,
                                                      const VePressTarget& target) const
{
    // The click's press reached nothing, so it brought nothing.
    if (!m_last.taken)
        return Verdict::Acts;
    const bool asked = askedAt == m_last.number;
    const bool isNew = isAfter(joined, m_last.joinedBefore);
    switch (target.kind) {
    case VePressTarget::Kind::Nothing:
        return Verdict::Undecided;
    case VePressTarget::Kind::Handler:
        // One that only looks on decides nothing; the handler that took the click takes the
        // same press again; one that turned the click down presumably does so again; one that
        // came since or lay under what took the click would take what the click brought.
        if (!swallows)
            return Verdict::Undecided;
        if (joined == m_last.takerJoined)
            return Verdict::Acts;
        return asked ? Verdict::Undecided : Verdict::Dropped;
    case VePressTarget::Kind::Control:
        if (brought(target, joined, asked, isNew))
            return Verdict::Dropped;
        return swallows ? Verdict::Acts : Verdict::Undecided;
    }
    return Verdict::Undecided;
}

bool VeDoubleClickGuard::brought(const VePressTarget& target, unsigned int joined, bool asked, bool isNew) const
{
    const VePressTarget& clicked = m_last.target;
    if (clicked.kind == VePressTarget::Kind::Control && target.id == clicked.id)
        return false;  // the same control, still there
    // A handler registered before the click that the click never reached lay under what took it.
    if (!asked && !isNew)
        return true;
    if (clicked.kind != VePressTarget::Kind::Control || target.type != clicked.type || target.name != clicked.name ||
        !sameBox(target.box, clicked.box))
        return true;
    // A control of the same kind, name and place is the clicked one rebuilt in its place when
    // the screen that took the click made it since (a screen rebuilt by its own button), or one
    // shown in its place when it was there already in a handler registered since (the next page
    // of a story). Made since in a handler registered since, it came with a pop-up the click
    // opened (a question after a question); anywhere else it was covered or hidden.
    const bool madeSince = isAfter(target.id, m_last.madeBefore);
    if (joined == m_last.takerJoined)
        return !madeSince;
    return !(isNew && !madeSince);
}

VeSet* VeDoubleClickGuard::filter(VeSet* touches, Phase phase)
{
    const bool ending = phase != Phase::Moved;
    if (ending) {
        for (VeObject* object : *touches) {
            auto* touch = static_cast<const VeTouch*>(object);
            m_down.erase(std::remove(m_down.begin(), m_down.end(), touch), m_down.end());
            if (touch == m_pActing)
                m_pActing = nullptr;
            if (touch != m_pLast)
                continue;
            // Only a click starts a double click: not a drag, nor a touch the system took away.
            if (phase == Phase::Cancelled ||
                touch->getLocationInView().getDistance(touch->getStartLocationInView()) > DISTANCE)
                m_bHasLast = false;
            m_pLast = nullptr;
        }
    }
    if (m_dropped.empty())
        return touches;
    VeSet* kept = touches;
    for (VeObject* object : *touches) {
        auto* touch = static_cast<const VeTouch*>(object);
        const auto found = std::find(m_dropped.begin(), m_dropped.end(), touch);
        if (found == m_dropped.end())
            continue;
        if (ending)
            m_dropped.erase(found);
        if (kept == touches) {
            kept = touches->copy();
            kept->autorelease();
        }
        kept->removeObject(const_cast<VeTouch*>(touch));
    }
    return kept;
}

} // namespace ve
