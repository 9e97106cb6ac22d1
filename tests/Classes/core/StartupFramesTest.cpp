// The frame times the program tells at its login form: how long each frame after the first
// stood on screen, their median and the longest.
#include "app/StartupFrames.h"

#include <gtest/gtest.h>

#include <vector>

TEST(StartupFrames, MedianAndLongestOfTheFramesAfterTheFirst)
{
    struct Case {
        const char* name;
        std::vector<double> ends;   // seconds at which each frame had been drawn
        double median, longest;
        std::size_t longestFrame;
    };
    const Case cases[] = {
        {"no frame", {}, 0, 0, 0},
        {"the first frame stands for the start", {5.0}, 0, 0, 0},
        {"steady frames", {5.0, 5.016, 5.032, 5.048}, 0.016, 0.016, 2},
        {"one held frame stands out", {5.0, 5.016, 5.032, 5.532, 5.548, 5.564}, 0.016, 0.5, 4},
        {"an even count takes the middle two", {0.0, 0.01, 0.03, 0.06, 0.10}, 0.025, 0.04, 5},
        {"a long first frame is not counted", {2.0, 2.02, 2.04}, 0.02, 0.02, 2},
    };
    for (const Case& c : cases) {
        StartupFrames frames;
        for (double end : c.ends)
            frames.frameDrawn(end);
        EXPECT_EQ(frames.framesDrawn(), c.ends.size()) << c.name;
        EXPECT_NEAR(frames.medianSeconds(), c.median, 1e-9) << c.name;
        EXPECT_NEAR(frames.longestSeconds(), c.longest, 1e-9) << c.name;
        EXPECT_EQ(frames.longestFrame(), c.longestFrame) << c.name;
    }
}

TEST(StartupFrames, SummaryNamesTheFrameTheMedianAndTheLongest)
{
    StartupFrames frames;
    for (double end : {1.0, 1.0167, 1.0334, 1.0834, 1.1001})
        frames.frameDrawn(end);
    EXPECT_EQ(frames.summary(), "frame 5; frames until then: median 16.7 ms, longest 50.0 ms (frame 4)");
}
