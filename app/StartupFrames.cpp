/*
 * Records the clock at the end of each drawn frame. The statistics come from the spans between
 * consecutive ends, where span i is frame i+1 in 1-based count.
 */
#include "app/StartupFrames.h"

#include <algorithm>
#include <cstdio>

void StartupFrames::frameDrawn(double seconds) { m_ends.push_back(seconds); }

double StartupFrames::medianSeconds() const
{
    if (m_ends.size() < 2)
        return 0;
    std::vector<double> spans;
    for (std::size_t i = 1; i < m_ends.size(); ++i)
        spans.push_back(m_ends[i] - m_ends[i - 1]);
    const auto half = spans.begin() + static_cast<long>(spans.size() / 2);
    std::nth_element(spans.begin(), half, spans.end());
    if (spans.size() % 2 == 1)
        return *half;
    // With an even count the two middle spans are averaged. After nth_element nothing before half
    // is larger, so their maximum is the lower middle: {1, 3, 2, 4} gives (3 + 2) / 2 = 2.5.
    return (*half + *std::max_element(spans.begin(), half)) / 2;
}

std::size_t StartupFrames::longestFrame() const
{
    std::size_t longest = 0;
    for (std::size_t i = 1; i < m_ends.size(); ++i)
        if (longest == 0 || m_ends[i] - m_ends[i - 1] > m_ends[longest] - m_ends[longest - 1])
            longest = i;
    // Ends {0, 1, 4, 5} make span 2 the longest, so frame 3 is returned. Ties keep the earlier
    // frame.
    return longest == 0 ? 0 : longest + 1;
}

double StartupFrames::longestSeconds() const
{
    const std::size_t frame = longestFrame();
    return frame == 0 ? 0 : m_ends[frame - 1] - m_ends[frame - 2];
}

std::string StartupFrames::summary() const
{
    char text[160];
    std::snprintf(text, sizeof text, "frame %zu; frames until then: median %.1f ms, longest %.1f ms (frame %zu)",
                  framesDrawn(), medianSeconds() * 1000, longestSeconds() * 1000, longestFrame());
    return text;
}
