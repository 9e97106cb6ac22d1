// Full battles per second of CPU time on one core (no listener), the recogniser's time per
// stroke against the whole gesture catalogue, and how well the recogniser does on synthetic
// strokes. Each speed figure reports `target_ratio`: 1 or more meets its target
// (40,000 six-against-six battles per CPU second; 20 µs a stroke). Battles also report their
// wall-clock rate (`battles_per_s`), which other load on the core lowers.
#include "bench/SampleTables.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "Classes/gesture/GSMouseGesture.h"
#include "bench/BenchCost.h"
#include "cscommon/battle/BattleDefines.h"
#include "cscommon/battle/BattleLogic.h"
#include "cscommon/table/TableData.h"
#include "cscommon/table/TableEnv.h"
#include "tools/battlesim/BattleEventLog.h"
#include "tools/battlesim/BattleStateGen.h"

namespace {

// Wall time of the timed loop, for figures printed as plain numbers.
class LoopClock {
public:
    LoopClock() : m_start(std::chrono::steady_clock::now()) {}
    double seconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
    }

private:
    std::chrono::steady_clock::time_point m_start;
};

constexpr double kBattlesPerSecondTarget = 40000.0;
constexpr double kStrokeMicrosecondsTarget = 20.0;

// Generated battles, one in four lopsided: one side's heroes and reserves start with a few life
// points, so that battle ends in its first rounds, as a strong team against a weak checkpoint
// does. The others mostly run to the round cap.
std::vector<BattleState> benchBattles() {
    std::mt19937 random(42);
    auto pick = [&](uint32_t n) { return static_cast<uint32_t>(random() % n); };
    std::vector<BattleState> states;
    for (int i = 0; i < 256; ++i) {
        BattleState state = generateBattleState(pick, {true, false});
        if (i % 4 == 3) {
            const size_t side = pick(2);  // 0 left, 1 right
            auto weaken = [&](std::vector<PBPlayerServantCoreWraper>& servants) {
                const size_t half = servants.size() / 2;
                for (size_t k = side * half; k < (side + 1) * half; ++k)
                    servants[k].setLife(1 + static_cast<int>(pick(20)));
            };
            weaken(state.fighters);
            weaken(state.backups);
        }
        states.push_back(std::move(state));
    }
    return states;
}

void BM_Battle6v6(benchmark::State& st) {
    if (!sampleTablesLoaded()) {
        st.SkipWithError("sample tables did not load");
        return;
    }
    const std::vector<BattleState> states = benchBattles();
    BattleLogic logic;
    size_t next = 0;
    long rounds = 0, endedEarly = 0;
    const LoopClock clock;
    const double cpu0 = ve::bench::cpuSeconds();
    for (auto _ : st) {
        logic.init(states[next], nullptr);
        next = (next + 1) % states.size();
        driveBattle(logic);
        rounds += logic.getRound() + 1;
        endedEarly += logic.getRound() <= MAX_BATTLE_ROUND;
    }
    const double battles = static_cast<double>(st.iterations());
    const double perCpuSecond = battles / (ve::bench::cpuSeconds() - cpu0);
    st.SetItemsProcessed(st.iterations());
    st.counters["battles_per_cpu_s"] = perCpuSecond;
    st.counters["battles_per_s"] = battles / clock.seconds();
    st.counters["target_ratio"] = perCpuSecond / kBattlesPerSecondTarget;
    st.counters["rounds_per_battle"] = static_cast<double>(rounds) / battles;
    st.counters["ended_early"] = static_cast<double>(endedEarly) / battles;
}
BENCHMARK(BM_Battle6v6)->Unit(benchmark::kMicrosecond);

// A stroke along a template: each move becomes a segment of `length` points sampled every
// `step` points, rotated by `degrees`, with Gaussian jitter of `sigma` points per sample.
struct StrokeMaker {
    std::mt19937 random;
    explicit StrokeMaker(unsigned seed) : random(seed) {}

    std::vector<std::pair<int, int>> fromMoves(const std::string& moves, double length, double step, double degrees,
                                               double sigma) {
        std::normal_distribution<double> jitter(0.0, sigma);
        std::vector<std::pair<int, int>> points;
        double x = 500, y = 300;
        points.emplace_back(static_cast<int>(x), static_cast<int>(y));
        const double turn = degrees * M_PI / 180.0;
        for (char c : moves) {
            const double angle = (c - '0') * M_PI / 4 + turn;
            const int samples = static_cast<int>(length / step);
            for (int i = 0; i < samples; ++i) {
                x += std::cos(angle) * step;
                y += std::sin(angle) * step;
                points.emplace_back(static_cast<int>(x + jitter(random)), static_cast<int>(y + jitter(random)));
            }
        }
        return points;
    }

    // A smooth random scribble: heading drifts, speed constant.
    std::vector<std::pair<int, int>> scribble(int samples, double step) {
        std::uniform_real_distribution<double> any(0, 2 * M_PI), drift(-0.5, 0.5);
        double heading = any(random), x = 500, y = 300;
        std::vector<std::pair<int, int>> points{{500, 300}};
        for (int i = 0; i < samples; ++i) {
            heading += drift(random);
            x += std::cos(heading) * step;
            y += std::sin(heading) * step;
            points.emplace_back(static_cast<int>(x), static_cast<int>(y));
        }
        return points;
    }
};

class Recorder : public GSMatchListener {
public:
    void notifyMatch(std::string name) override { last = std::move(name); }
    std::string last;
};

void fullCatalogue(GSMouseGesture& g, Recorder& recorder) {
    g.Init(&recorder);
    for (int sign : gestureCatalogueSigns()) g.AddGesture(std::to_string(sign), gestureMovesForSign(sign), nullptr);
}

std::string recognise(GSMouseGesture& g, Recorder& recorder, const std::vector<std::pair<int, int>>& points) {
    recorder.last.clear();
    g.StartCapture(points[0].first, points[0].second);
    for (size_t i = 1; i < points.size(); ++i) g.Capturing(points[i].first, points[i].second);
    g.StopCapture();
    return recorder.last;
}

void BM_GestureStroke(benchmark::State& st) {
    GSMouseGesture g;
    Recorder recorder;
    fullCatalogue(g, recorder);
    StrokeMaker maker(7);
    std::vector<std::vector<std::pair<int, int>>> strokes;
    for (int sign : gestureCatalogueSigns())
        strokes.push_back(maker.fromMoves(gestureMovesForSign(sign), 160, 16, 5, 2));
    size_t next = 0;
    const LoopClock clock;
    for (auto _ : st) {
        benchmark::DoNotOptimize(recognise(g, recorder, strokes[next]));
        next = (next + 1) % strokes.size();
    }
    const double microseconds = clock.seconds() * 1e6 / static_cast<double>(st.iterations());
    st.counters["us_per_stroke"] = microseconds;
    st.counters["target_ratio"] = kStrokeMicrosecondsTarget / microseconds;
}
BENCHMARK(BM_GestureStroke)->Unit(benchmark::kMicrosecond);

// Accuracy on a seeded synthetic corpus: 60 strokes per template at each of three noise
// levels (jitter, rotation, size and sampling speed vary), the rate recognised as their own
// template against the full catalogue and against the four-template set of a battle; and
// how often random scribbles are accepted as anything.
void BM_GestureAccuracy(benchmark::State& st) {
    struct Level {
        const char* name;
        double sigma, maxDegrees;
    };
    const Level levels[] = {{"low", 1.0, 5.0}, {"mid", 2.5, 10.0}, {"high", 4.0, 15.0}};
    for (auto _ : st) {
        StrokeMaker maker(20141212);
        std::uniform_real_distribution<double> size(120, 220), speed(8, 25), unit(-1, 1);
        const std::vector<int>& signs = gestureCatalogueSigns();
        for (const Level& level : levels) {
            int right = 0, rightInFour = 0, total = 0;
            for (size_t t = 0; t < signs.size(); ++t) {
                // The battle's four runes: this template and the next three of the catalogue.
                GSMouseGesture full, four;
                Recorder fullNames, fourNames;
                fullCatalogue(full, fullNames);
                four.Init(&fourNames);
                for (size_t k = 0; k < 4; ++k) {
                    const int sign = signs[(t + k) % signs.size()];
                    four.AddGesture(std::to_string(sign), gestureMovesForSign(sign), nullptr);
                }
                const std::string name = std::to_string(signs[t]);
                for (int n = 0; n < 60; ++n) {
                    const auto points = maker.fromMoves(gestureMovesForSign(signs[t]), size(maker.random),
                                                        speed(maker.random), unit(maker.random) * level.maxDegrees,
                                                        level.sigma);
                    right += recognise(full, fullNames, points) == name;
                    rightInFour += recognise(four, fourNames, points) == name;
                    ++total;
                }
            }
            st.counters[std::string("recognised_") + level.name] = static_cast<double>(right) / total;
            st.counters[std::string("recognised_4_") + level.name] = static_cast<double>(rightInFour) / total;
        }
        GSMouseGesture full;
        Recorder names;
        fullCatalogue(full, names);
        int accepted = 0;
        const int scribbles = 1000;
        for (int n = 0; n < scribbles; ++n) accepted += !recognise(full, names, maker.scribble(40, 12)).empty();
        st.counters["scribbles_accepted"] = static_cast<double>(accepted) / scribbles;
    }
}
BENCHMARK(BM_GestureAccuracy)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
