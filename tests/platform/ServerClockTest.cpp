// The X server's millisecond stamps moved onto the local monotonic clock: presses keep the
// spacing the server gave them however late each was read, across the server's 32-bit wrap,
// and no press is made after it was read.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/input/ServerClock.h"

namespace ve::test {
namespace {

using platform::ServerClock;

// An event the server stamped `made` milliseconds after the case's first stamp, read by the game
// `late` seconds after it was made; `batch` events are learned together before any is mapped.
struct Event {
    std::uint32_t made;
    double late;
    int batch;
};

struct Case {
    const char* name;
    std::uint32_t origin;  // the server's first stamp: anywhere in its 32 bits, near a wrap too
    std::vector<Event> events;
    // When each event was made, in seconds after the first.
    std::vector<double> expected;
};

// Where the local clock stood when the server's first stamp was made.
constexpr double kLocalAtOrigin = 5000.0;

TEST(ServerClock, PressesKeepTheServersSpacingWhenReadLate)
{
    const Case cases[] = {
        // A triple click 100 ms apart, the first read at once, the later two behind a frame of
        // 0.6 s: read 0.6 s apart, made 0.1 s apart.
        {"stall after the first press", 1000, {{0, 0.002, 0}, {100, 0.55, 1}, {200, 0.45, 1}}, {0, 0.1, 0.2}},
        // The whole click read in one batch after the stall, nothing learned before it.
        {"all read together after a stall", 777, {{0, 0.8, 0}, {100, 0.7, 0}, {200, 0.6, 0}}, {0, 0.1, 0.2}},
        // The server's milliseconds wrap between the presses.
        {"across the wrap", 0xFFFFFF00u, {{0, 0.001, 0}, {0x100 + 50, 0.9, 1}, {0x100 + 150, 0.8, 1}},
         {0, 0.306, 0.406}},
        // A pointer move read promptly teaches the offset; a press made long after it is still
        // placed by that offset; an older stamp read late (a key behind a press) maps back.
        {"an older stamp behind a newer one", 0x7FFFFFF0u, {{0, 0.003, 0}, {30000, 0.2, 1}, {29990, 0.21, 1}},
         {0, 30.0, 29.99}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServerClock clock;
        EXPECT_FALSE(clock.known());
        std::vector<double> made;
        for (size_t first = 0; first < c.events.size();) {
            size_t end = first;
            while (end < c.events.size() && c.events[end].batch == c.events[first].batch) ++end;
            for (size_t i = first; i < end; ++i) {
                const Event& e = c.events[i];
                const std::uint32_t stamp = c.origin + e.made;
                clock.learn(stamp, kLocalAtOrigin + e.made / 1000.0 + e.late);
            }
            for (size_t i = first; i < end; ++i) {
                const Event& e = c.events[i];
                const double at = clock.madeAt(c.origin + e.made);
                made.push_back(at);
                // Never after it was read.
                EXPECT_LE(at, kLocalAtOrigin + e.made / 1000.0 + e.late + 1e-9) << "event " << i;
            }
            first = end;
        }
        EXPECT_TRUE(clock.known());
        ASSERT_EQ(made.size(), c.expected.size());
        // The spacing is the server's, to the millisecond; where the batch sits is bounded by
        // the least delay the game read an event with.
        for (size_t i = 1; i < made.size(); ++i)
            EXPECT_NEAR(made[i] - made[0], c.expected[i] - c.expected[0], 1e-6) << "event " << i;
    }
}

TEST(ServerClock, TheOffsetIsTheLeastDelaySeen)
{
    // Events read 40, 3 and 25 ms after they were made: the offset settles on 3 ms, and from
    // then on every stamp lands 3 ms after it was made, however late it is read.
    ServerClock clock;
    const std::uint32_t origin = 123456789;
    clock.learn(origin, kLocalAtOrigin + 0.040);
    EXPECT_NEAR(clock.madeAt(origin), kLocalAtOrigin + 0.040, 1e-9);
    clock.learn(origin + 1000, kLocalAtOrigin + 1.003);
    clock.learn(origin + 2000, kLocalAtOrigin + 2.025);
    EXPECT_NEAR(clock.madeAt(origin), kLocalAtOrigin + 0.003, 1e-9);
    EXPECT_NEAR(clock.madeAt(origin + 2000), kLocalAtOrigin + 2.003, 1e-9);
    clock.learn(origin + 3000, kLocalAtOrigin + 63.0);  // read behind a stall of a minute
    EXPECT_NEAR(clock.madeAt(origin + 3000), kLocalAtOrigin + 3.003, 1e-9);
}

TEST(ServerClock, AStampMapsToTheEarliestItsEventCanHaveBeenMade)
{
    // Each event is read `late` seconds after it was made; the queue was read without it
    // `before` seconds before it was made, when that is told. Every stamp then maps to when it
    // was made less `early`: the least time by which such a reading came before a making, never
    // later than the least delay an event was read with (a reading after a making that did not
    // find the event is no bound).
    struct Read {
        std::uint32_t made;
        double late;
        bool told;
        double before;
    };
    struct Case {
        const char* name;
        std::vector<Read> reads;
        double early;
    };
    const Case cases[] = {
        {"no reading before told", {{0, 0.040, false, 0}, {1000, 0.003, false, 0}}, -0.003},
        {"readings 5 and 12 ms before makings", {{0, 0.020, true, 0.005}, {1000, 0.030, true, 0.012}}, 0.005},
        {"readings after the makings", {{0, 0.002, true, -0.004}, {1000, 0.008, true, -0.001}}, -0.002},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServerClock clock;
        const std::uint32_t origin = 4000000000u;
        for (const Read& r : c.reads) {
            const double made = kLocalAtOrigin + r.made / 1000.0;
            clock.learn(origin + r.made, made + r.late, r.told ? made - r.before : -1);
        }
        for (std::uint32_t made : {0u, 1000u, 2500u})
            EXPECT_NEAR(clock.madeAt(origin + made), kLocalAtOrigin + made / 1000.0 - c.early, 1e-9) << made;
    }
}

} // namespace
} // namespace ve::test
