#pragma once
// Time for the frame loop. The engine measures frame time as seconds plus microseconds, so a
// reading carries both; the monotonic clock never steps with the wall clock, so a frame time
// can be neither negative nor huge after a clock change. Tests use ManualClock to make frame
// times exact.

#include <cstdint>

namespace ve::platform {

struct TimeValue {
    std::int64_t seconds = 0;
    std::int64_t microseconds = 0;  // 0 to 999999

    static TimeValue fromMicroseconds(std::int64_t total);
    std::int64_t totalMicroseconds() const { return seconds * 1000000 + microseconds; }
    double toSeconds() const { return static_cast<double>(seconds) + microseconds / 1e6; }

    friend bool operator==(const TimeValue& a, const TimeValue& b)
    {
        return a.seconds == b.seconds && a.microseconds == b.microseconds;
    }
    friend bool operator<(const TimeValue& a, const TimeValue& b)
    {
        return a.totalMicroseconds() < b.totalMicroseconds();
    }
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual TimeValue now() const = 0;
    // Returns once now() has reached the deadline (at once when it already has).
    virtual void sleepUntil(TimeValue deadline) = 0;
};

// CLOCK_MONOTONIC; sleeps with an absolute clock_nanosleep, resumed after signals.
class MonotonicClock final : public Clock {
public:
    TimeValue now() const override;
    void sleepUntil(TimeValue deadline) override;
};

// Time that moves only when told to. Sleeping jumps straight to the deadline.
class ManualClock final : public Clock {
public:
    explicit ManualClock(TimeValue start = {}) : now_(start) {}

    TimeValue now() const override { return now_; }
    void sleepUntil(TimeValue deadline) override;

    void advance(double seconds);
    void set(TimeValue time) { now_ = time; }

private:
    TimeValue now_;
};

// The time of day (CLOCK_REALTIME), for seeds and time stamps, never for frame times.
TimeValue wallClockNow();

}  // namespace ve::platform
