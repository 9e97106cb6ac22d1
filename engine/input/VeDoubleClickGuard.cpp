#include "engine/input/VeDoubleClickGuard.h"

#include "engine/core/VeDirector.h"
#include "engine/core/VeSet.h"
#include "engine/input/VeTouch.h"

#include <algorithm>

namespace ve {

namespace {
std::function<double()>& clockOverride()
{
    static std::function<double()> clock;
    return clock;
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

bool VeDoubleClickGuard::dropsPress(const VePoint& at, double now, unsigned changes)
{
    const bool drop = m_bHasLast && changes != m_lastChanges && isRepeat(at, now, m_lastPoint, m_lastTime);
    // A dropped press counts as the last one too: a third click lands on what opened, as a
    // press made after looking would.
    m_bHasLast = true;
    m_lastTime = now;
    m_lastPoint = at;
    m_lastChanges = changes;
    return drop;
}

VeSet* VeDoubleClickGuard::filterBegan(VeSet* touches, double now, unsigned changes)
{
    VeSet* kept = touches;
    for (VeObject* object : *touches) {
        auto* touch = static_cast<VeTouch*>(object);
        const bool alone = m_down.empty();
        m_down.push_back(touch);
        const bool drop = dropsPress(touch->getLocationInView(), now, changes) && alone;
        m_pLast = touch;
        if (!drop)
            continue;
        m_dropped.push_back(touch);
        if (kept == touches) {
            kept = VeSet::create();
            for (VeObject* each : *touches)
                kept->addObject(each);
        }
        kept->removeObject(touch);
    }
    return kept;
}

VeSet* VeDoubleClickGuard::filterLater(VeSet* touches, bool ending)
{
    if (ending) {
        for (VeObject* object : *touches) {
            auto* touch = static_cast<const VeTouch*>(object);
            m_down.erase(std::remove(m_down.begin(), m_down.end(), touch), m_down.end());
            if (touch != m_pLast)
                continue;
            // A drag, or a touch that never ended as a click, starts no double click.
            if (touch->getLocationInView().getDistance(touch->getStartLocationInView()) > DISTANCE)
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
            kept = VeSet::create();
            for (VeObject* each : *touches)
                kept->addObject(each);
        }
        kept->removeObject(const_cast<VeTouch*>(touch));
    }
    return kept;
}

} // namespace ve
