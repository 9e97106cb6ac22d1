/*
 * Implements the clocks: TimeValue keeps microseconds within 0 to 999999, MonotonicClock reads and
 * sleeps on CLOCK_MONOTONIC, ManualClock moves only on advance, set or sleepUntil, and
 * wallClockNow reads CLOCK_REALTIME.
 */
#include "platform/clock/Clock.h"

#include <cerrno>
#include <cmath>
#include <ctime>

namespace ve::platform {

TimeValue TimeValue::fromMicroseconds(std::int64_t total)
{
    TimeValue t;
    t.seconds = total / 1000000;
    t.microseconds = total % 1000000;
    // C++ division truncates toward zero, so -1500000 first gives -1 s and -500000 µs; the
    // correction makes that -2 s and 500000 µs.
    if (t.microseconds < 0) {  // keep microseconds in range for times before zero
        t.microseconds += 1000000;
        t.seconds -= 1;
    }
    return t;
}

TimeValue MonotonicClock::now() const
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return TimeValue{static_cast<std::int64_t>(ts.tv_sec), static_cast<std::int64_t>(ts.tv_nsec / 1000)};
}

void MonotonicClock::sleepUntil(TimeValue deadline)
{
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(deadline.seconds);
    ts.tv_nsec = static_cast<long>(deadline.microseconds * 1000);
    // clock_nanosleep returns the error number itself. On EINTR the same absolute deadline is
    // retried, so an interruption adds no drift.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

void ManualClock::sleepUntil(TimeValue deadline)
{
    if (now_ < deadline) now_ = deadline;
}

void ManualClock::advance(double seconds)
{
    now_ = TimeValue::fromMicroseconds(now_.totalMicroseconds() +
                                       static_cast<std::int64_t>(std::llround(seconds * 1e6)));
}

TimeValue wallClockNow()
{
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    return TimeValue{static_cast<std::int64_t>(ts.tv_sec), static_cast<std::int64_t>(ts.tv_nsec / 1000)};
}

}  // namespace ve::platform
