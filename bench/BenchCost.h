#pragma once
// Wall and CPU time of repeated work, and the counters that report a benchmark's cost beside
// the limit it is compared with (measured in the same run).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace ve::bench {

// VELM_BENCH_SMOKE set: the test build's one short pass under the sanitizers, which shows that
// the rows run and times nothing; rows that fix their number of runs make one.
inline bool smokeRun()
{
    static const bool smoke = std::getenv("VELM_BENCH_SMOKE") != nullptr;
    return smoke;
}
inline int runsOr(int runs) { return smokeRun() ? 1 : runs; }

inline double cpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

inline double wallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Cost {
    double wall = 0;  // seconds per run
    double cpu = 0;
};

// Mean cost of `run` over at least a quarter second and three runs.
template <class Fn>
Cost measure(Fn run)
{
    int runs = 0;
    const double wall0 = wallSeconds(), cpu0 = cpuSeconds();
    do {
        run();
        ++runs;
    } while (wallSeconds() - wall0 < 0.25 || runs < 3);
    return {(wallSeconds() - wall0) / runs, (cpuSeconds() - cpu0) / runs};
}

// The cost of one run of `run`.
template <class Fn>
Cost timeOnce(Fn run)
{
    const double wall0 = wallSeconds(), cpu0 = cpuSeconds();
    run();
    return {wallSeconds() - wall0, cpuSeconds() - cpu0};
}

// The middle value (the upper one of an even count); 0 for none.
inline double medianOf(std::vector<double> values)
{
    if (values.empty()) return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Costs of single runs, summed up by their medians: work and its limit timed in turns and
// compared by medians see the same machine, even when a burst of other load hits a few runs.
class CostSamples {
public:
    void add(const Cost& cost)
    {
        m_wall.push_back(cost.wall);
        m_cpu.push_back(cost.cpu);
    }
    Cost median() const { return {medianOf(m_wall), medianOf(m_cpu)}; }

private:
    std::vector<double> m_wall, m_cpu;
};

// Times the iterations of a benchmark loop from construction to `stop`.
class LoopTimer {
public:
    LoopTimer() : m_wall0(wallSeconds()), m_cpu0(cpuSeconds()) {}
    Cost stop(const benchmark::State& state) const
    {
        const double n = static_cast<double>(state.iterations() ? state.iterations() : 1);
        return {(wallSeconds() - m_wall0) / n, (cpuSeconds() - m_cpu0) / n};
    }

private:
    double m_wall0, m_cpu0;
};

// ms and cpu_ms per run, and wall_x_<to> / cpu_x_<to>: the ratios to the limit.
inline void reportCost(benchmark::State& state, const Cost& cost, const Cost& limit, const char* to)
{
    state.counters["ms"] = cost.wall * 1e3;
    state.counters["cpu_ms"] = cost.cpu * 1e3;
    state.counters[std::string("wall_x_") + to] = limit.wall > 0 ? cost.wall / limit.wall : 0;
    state.counters[std::string("cpu_x_") + to] = limit.cpu > 0 ? cost.cpu / limit.cpu : 0;
}

}  // namespace ve::bench
