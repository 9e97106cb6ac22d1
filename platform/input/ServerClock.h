#pragma once
// The display server stamps input with a clock of its own: milliseconds in 32 bits from an origin
// of its own, wrapping every 49.7 days. ServerClock moves those stamps onto the local monotonic
// clock by one offset, so that two presses keep the spacing the server gave them whenever each
// was read. The two clocks are never compared directly: the offset is learned from events. An
// event is read after it was made, so (read - stamp) bounds the offset from above; an event that
// was not there yet when the queue was read before is made after that reading, so (that reading
// - stamp) bounds it from below. A stamp is mapped by the greatest lower bound seen (by the least
// upper bound while no lower one is known, and never past it): the earliest the event can have
// been made, so that a press is never taken as made after a frame it may have come before, and
// a mapped time is never later than its event's read.
//
// Learn every stamp of a batch of events read together before mapping any of them: read at
// nearly one instant after a stall, the batch's latest stamp sets the offset, and its earlier
// ones keep their distance from it instead of each being taken as made when read.

#include <cstdint>

namespace ve::platform {

class ServerClock {
public:
    // An event stamped `stamp` was read at `readAt` (seconds on the monotonic clock), and was
    // made after `madeAfter` when that is given (not negative): the queue was read then
    // without it.
    void learn(std::uint32_t stamp, double readAt, double madeAfter = -1);
    // Whether a stamp has been learned: madeAt needs one.
    bool known() const { return m_known; }
    // The earliest the event stamped `stamp` can have been made, in seconds on the monotonic
    // clock. Stamps within 24 days of the last learned one map across a wrap of the server's
    // milliseconds.
    double madeAt(std::uint32_t stamp) const;

private:
    // The stamp as milliseconds counted on from the first one learned, past any wrap.
    std::int64_t unwrap(std::uint32_t stamp) const;

    bool m_known = false;
    std::uint32_t m_lastStamp = 0;      // the newest stamp learned
    std::int64_t m_lastMillis = 0;      // and its unwrapped count
    double m_offset = 0;                // monotonic seconds less unwrapped server seconds: at most
    bool m_hasFloor = false;
    double m_floor = 0;                 // and at least
};

} // namespace ve::platform
