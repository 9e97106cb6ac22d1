#pragma once
// The random-press run's dice: splitmix64, so that a seed gives the same run with any
// standard library, and the game's own dice (the C library's) are never touched.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace scriptrun {

class MonkeyRandom {
public:
    explicit MonkeyRandom(uint64_t seed) : m_state(seed) {}

    uint64_t next()
    {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // From 0 to n - 1 (0 when n is 0).
    size_t below(size_t n) { return n ? static_cast<size_t>(next() % n) : 0; }
    // From lo to hi, both included.
    int between(int lo, int hi) { return lo + static_cast<int>(below(static_cast<size_t>(hi - lo + 1))); }
    // In [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    double between(double lo, double hi) { return lo + (hi - lo) * unit(); }
    bool chance(double p) { return unit() < p; }
    // An index drawn by weight (weights of 0 are never drawn); the last index when all are 0.
    size_t weighted(const std::vector<int>& weights)
    {
        int total = 0;
        for (int w : weights)
            total += w;
        int roll = total > 0 ? between(0, total - 1) : 0;
        for (size_t i = 0; i < weights.size(); ++i) {
            if (roll < weights[i])
                return i;
            roll -= weights[i];
        }
        return weights.empty() ? 0 : weights.size() - 1;
    }

private:
    uint64_t m_state;
};

} // namespace scriptrun
