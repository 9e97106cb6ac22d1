/*
 * Runs frames on a Clock. The loop sleeps until each deadline, calls the callback, then sets the
 * next deadline from the interval, clamped to now so that a late frame is followed at once.
 */
#include "platform/clock/FrameDriver.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace ve::platform {

FrameDriver::FrameDriver(Clock& clock, std::function<void()> onFrame)
    : clock_(clock), onFrame_(std::move(onFrame)), intervalMicros_(16667)
{
}

void FrameDriver::setAnimationInterval(double seconds)
{
    // The negated test also rejects NaN; intervals over an hour are ignored.
    if (!(seconds > 0) || seconds > 3600) return;
    intervalMicros_ = std::max<std::int64_t>(1, std::llround(seconds * 1e6));
}

double FrameDriver::animationInterval() const { return intervalMicros_ / 1e6; }

void FrameDriver::run() { loop(std::numeric_limits<std::uint64_t>::max()); }

std::uint64_t FrameDriver::runFrames(std::uint64_t count) { return loop(count); }

std::uint64_t FrameDriver::loop(std::uint64_t limit)
{
    stopRequested_ = false;
    std::uint64_t ran = 0;
    std::int64_t due = clock_.now().totalMicroseconds();
    while (ran < limit && !stopRequested_) {
        clock_.sleepUntil(TimeValue::fromMicroseconds(due));
        dueBy_ = -1;
        if (onFrame_) onFrame_();
        ++ran;
        ++framesRun_;
        const std::int64_t now = clock_.now().totalMicroseconds();
        // Example: with an interval of 16667 µs, a frame due at 0 that ends at 40000 makes the
        // next frame due at max(16667, 40000) = 40000, so it runs at once rather than as catch-up
        // frames.
        due = std::max(due + intervalMicros_.load(), now);
        if (dueBy_ >= 0) due = std::max(std::min(due, dueBy_), now);
    }
    return ran;
}

}  // namespace ve::platform
