#include "platform/input/ServerClock.h"

namespace ve::platform {

std::int64_t ServerClock::unwrap(std::uint32_t stamp) const
{
    // The signed distance from the newest stamp: an event a little older than it (events of
    // several kinds interleave) lies behind it, and one past a wrap lies ahead.
    return m_lastMillis + static_cast<std::int32_t>(stamp - m_lastStamp);
}

void ServerClock::learn(std::uint32_t stamp, double readAt, double madeAfter)
{
    std::int64_t millis = 0;
    if (!m_known) {
        m_known = true;
        m_lastStamp = stamp;
        m_lastMillis = 0;
        m_offset = readAt;
    } else {
        millis = unwrap(stamp);
        if (millis > m_lastMillis) {
            m_lastMillis = millis;
            m_lastStamp = stamp;
        }
        const double bound = readAt - static_cast<double>(millis) / 1000.0;
        if (bound < m_offset) m_offset = bound;
    }
    if (madeAfter < 0) return;
    const double floor = madeAfter - static_cast<double>(millis) / 1000.0;
    if (!m_hasFloor || floor > m_floor) m_floor = floor;
    m_hasFloor = true;
}

double ServerClock::madeAt(std::uint32_t stamp) const
{
    // A lower bound above the upper one (an event read later than its first chance) is no bound.
    const double offset = m_hasFloor && m_floor < m_offset ? m_floor : m_offset;
    return offset + static_cast<double>(unwrap(stamp)) / 1000.0;
}

} // namespace ve::platform
