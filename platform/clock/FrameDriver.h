#pragma once
// Calls the frame callback once per animation interval, as the phone's display link calls the
// director's main loop. Frames are due at fixed deadlines; a late frame is followed by the
// next one at once, but missed deadlines are not made up in a burst.

#include <atomic>
#include <cstdint>
#include <functional>

#include "platform/clock/Clock.h"

namespace ve::platform {

class FrameDriver {
public:
    FrameDriver(Clock& clock, std::function<void()> onFrame);

    // Seconds between frames; 1/60 by default. May be changed from inside the callback (the
    // director does when pausing); the next deadline then follows the new interval. Values
    // that are not positive are ignored.
    void setAnimationInterval(double seconds);
    double animationInterval() const;

    // The next frame is due no later than `at` (a clock time), sooner than its interval would
    // make it: for a frame the game knows it needs then (the end of a timed wait). Meant for the
    // callback; a time already past makes the next frame due at once. Later deadlines follow the
    // interval from that frame.
    void frameDueBy(TimeValue at) { dueBy_ = at.totalMicroseconds(); }

    // Runs until stop(). The first frame is due at once.
    void run();
    // Runs at most count frames, fewer when stopped; returns how many ran.
    std::uint64_t runFrames(std::uint64_t count);
    // Ends run()/runFrames() after the current frame; callable from the callback or another
    // thread.
    void stop() { stopRequested_ = true; }

    std::uint64_t framesRun() const { return framesRun_; }

private:
    std::uint64_t loop(std::uint64_t limit);

    Clock& clock_;
    std::function<void()> onFrame_;
    std::atomic<std::int64_t> intervalMicros_;
    std::atomic<bool> stopRequested_{false};
    std::int64_t dueBy_ = -1;  // none asked for
    std::uint64_t framesRun_ = 0;
};

}  // namespace ve::platform
