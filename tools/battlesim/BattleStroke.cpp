/*
 * Turns a string of direction codes into stroke points: the start point, then `samples` evenly
 * spaced points along one leg for each code from '0' to '7'; any other character adds nothing.
 */
#include "tools/battlesim/BattleStroke.h"

#include <algorithm>
#include <cmath>

std::vector<std::pair<float, float>> strokeForMoves(const std::string& moves, float x, float y, float legLength,
                                                    float sampleStep)
{
    std::vector<std::pair<float, float>> points{{x, y}};
    // With the defaults, 160 / 16 gives 10 points a leg, so "0" from (0, 0) yields 11 points
    // ending near (160, 0); a sampleStep longer than the leg still gives one point.
    const int samples = std::max(1, static_cast<int>(legLength / sampleStep));
    for (char code : moves) {
        if (code < '0' || code > '7')
            continue;
        const double angle = (code - '0') * 3.14159265358979 / 4;
        const float dx = static_cast<float>(std::cos(angle)) * legLength / static_cast<float>(samples);
        const float dy = static_cast<float>(std::sin(angle)) * legLength / static_cast<float>(samples);
        for (int k = 0; k < samples; ++k) {
            x += dx;
            y += dy;
            points.emplace_back(x, y);
        }
    }
    return points;
}
