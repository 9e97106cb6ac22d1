#pragma once
// How the program's start looked to a player, up to the first screen one can use: how long
// each frame stood on screen (from the end of one drawn frame to the end of the next), so a
// frame held up by set-up stands out against the others.
#include <cstddef>
#include <string>
#include <vector>

class StartupFrames {
public:
    // The clock, in seconds, when a frame had been drawn.
    void frameDrawn(double seconds);

    std::size_t framesDrawn() const { return m_ends.size(); }
    // Over the frames after the first (the first stands for the whole start); 0 without them.
    double medianSeconds() const;
    double longestSeconds() const;
    // 1-based number of the longest frame; 0 without one.
    std::size_t longestFrame() const;

    // "frame N; frames until then: median X ms, longest Y ms (frame K)".
    std::string summary() const;

private:
    std::vector<double> m_ends;
};
