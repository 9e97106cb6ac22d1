// The frame driver on a manual clock: frames at the animation interval, interval changes from
// inside a frame (as pausing does), stopping, and no burst of catch-up frames after a slow one.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/clock/Clock.h"
#include "platform/clock/FrameDriver.h"

namespace ve::test {
namespace {

using platform::FrameDriver;
using platform::ManualClock;
using platform::TimeValue;

std::vector<std::int64_t> frameTimes(FrameDriver& driver, std::vector<std::int64_t>& log,
                                     std::uint64_t frames)
{
    log.clear();
    driver.runFrames(frames);
    return log;
}

TEST(FrameDriver, CallsAtTheAnimationInterval)
{
    ManualClock clock(TimeValue{100, 0});
    std::vector<std::int64_t> log;
    FrameDriver driver(clock, [&] { log.push_back(clock.now().totalMicroseconds() - 100000000); });
    EXPECT_DOUBLE_EQ(driver.animationInterval(), 16667 / 1e6);

    EXPECT_EQ(frameTimes(driver, log, 4), (std::vector<std::int64_t>{0, 16667, 33334, 50001}));
    EXPECT_EQ(driver.framesRun(), 4u);
}

TEST(FrameDriver, IntervalChangedInsideAFrameTakesEffectForTheNext)
{
    ManualClock clock;
    std::vector<std::int64_t> log;
    FrameDriver* self = nullptr;
    FrameDriver driver(clock, [&] {
        log.push_back(clock.now().totalMicroseconds());
        if (log.size() == 2) self->setAnimationInterval(0.25);      // pause
        if (log.size() == 4) self->setAnimationInterval(1.0 / 60);  // resume
    });
    self = &driver;
    driver.runFrames(6);
    EXPECT_EQ(log, (std::vector<std::int64_t>{0, 16667, 266667, 516667, 533334, 550001}));
}

TEST(FrameDriver, SlowFrameIsFollowedAtOnceWithoutCatchUpBurst)
{
    ManualClock clock;
    std::vector<std::int64_t> log;
    FrameDriver driver(clock, [&] {
        log.push_back(clock.now().totalMicroseconds());
        if (log.size() == 2) clock.advance(0.1);  // a frame that took six intervals
    });
    driver.runFrames(5);
    EXPECT_EQ(log, (std::vector<std::int64_t>{0, 16667, 116667, 133334, 150001}));
}

// A frame asked for between two deadlines runs then, not at the next tick; one asked for
// after the next deadline changes nothing; one asked for in the past runs at once. The
// interval goes on from the frame asked for.
TEST(FrameDriver, FrameDueByRunsAtTheTimeAskedFor)
{
    struct Case {
        std::int64_t askedFor;  // microseconds, asked for in the second frame
        std::vector<std::int64_t> frames;
    };
    const Case cases[] = {
        {20000, {0, 16667, 20000, 36667}},
        {40000, {0, 16667, 33334, 50001}},
        {5000, {0, 16667, 16667, 33334}},
    };
    for (const Case& c : cases) {
        ManualClock clock;
        std::vector<std::int64_t> log;
        FrameDriver* self = nullptr;
        FrameDriver driver(clock, [&] {
            log.push_back(clock.now().totalMicroseconds());
            if (log.size() == 2) self->frameDueBy(TimeValue::fromMicroseconds(c.askedFor));
        });
        self = &driver;
        driver.runFrames(4);
        EXPECT_EQ(log, c.frames) << "asked for " << c.askedFor;
    }
}

TEST(FrameDriver, StopFromTheCallbackEndsRun)
{
    ManualClock clock;
    int frames = 0;
    FrameDriver* self = nullptr;
    FrameDriver driver(clock, [&] {
        if (++frames == 3) self->stop();
    });
    self = &driver;
    driver.run();
    EXPECT_EQ(frames, 3);
    // A stopped driver can run again.
    EXPECT_EQ(driver.runFrames(2), 2u);
    EXPECT_EQ(frames, 5);
}

TEST(FrameDriver, NonPositiveIntervalsAreIgnored)
{
    ManualClock clock;
    FrameDriver driver(clock, nullptr);
    driver.setAnimationInterval(0.5);
    for (double bad : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        driver.setAnimationInterval(bad);
        EXPECT_DOUBLE_EQ(driver.animationInterval(), 0.5) << bad;
    }
    EXPECT_EQ(driver.runFrames(3), 3u);  // no callback set: frames still counted
    EXPECT_EQ(clock.now(), (TimeValue{1, 0}));
}

TEST(Clock, TimeValueKeepsMicrosecondsInRange)
{
    struct Case {
        std::int64_t total;
        TimeValue expected;
    };
    const Case cases[] = {{0, {0, 0}}, {1500000, {1, 500000}}, {-1, {-1, 999999}}, {-2000000, {-2, 0}}};
    for (const Case& c : cases) {
        EXPECT_EQ(TimeValue::fromMicroseconds(c.total), c.expected) << c.total;
        EXPECT_EQ(TimeValue::fromMicroseconds(c.total).totalMicroseconds(), c.total);
    }
}

TEST(Clock, ManualClockNeverSleepsBackwards)
{
    ManualClock clock(TimeValue{5, 0});
    clock.sleepUntil(TimeValue{4, 0});
    EXPECT_EQ(clock.now(), (TimeValue{5, 0}));
    clock.advance(0.0000015);
    EXPECT_EQ(clock.now(), (TimeValue{5, 2}));
}

TEST(Clock, MonotonicClockSleepsUntilTheDeadline)
{
    platform::MonotonicClock clock;
    const TimeValue start = clock.now();
    const TimeValue deadline = TimeValue::fromMicroseconds(start.totalMicroseconds() + 2000);
    clock.sleepUntil(deadline);
    const TimeValue after = clock.now();
    EXPECT_FALSE(after < deadline);
    EXPECT_GE(after.microseconds, 0);
    EXPECT_LT(after.microseconds, 1000000);
}

}  // namespace
}  // namespace ve::test
