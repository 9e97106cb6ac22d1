// The checkpoint map's path search on a 100 x 100 grid with 30 % of its cells blocked, against
// a breadth-first search of the same grid from the same start to the same goal (which finds a
// shortest route and examines no cell twice: the least work a route can cost). Both run in
// turns over the same 16 pairs of far-apart cells (one iteration searches all of them); `wall_x_bfs` and `cpu_x_bfs` compare their
// medians (target: at most 3).
#include "Classes/maps/CellGrid.h"
#include "bench/BenchCost.h"

#include <benchmark/benchmark.h>

#include <deque>
#include <random>
#include <utility>
#include <vector>

namespace {

using ve::bench::CostSamples;
using ve::bench::reportCost;
using ve::bench::timeOnce;

constexpr int kSide = 100;
constexpr int kBlockedPercent = 30;

struct Sample {
    CellGrid grid;
    std::vector<std::pair<CellIndex, CellIndex>> routes;  // start, goal: reachable and far apart
};

// The route by breadth-first search, rebuilt from its parents.
std::vector<CellIndex> breadthFirst(const CellGrid& grid, const CellIndex& from, const CellIndex& to)
{
    const int w = grid.width(), h = grid.height();
    std::vector<int> parent(static_cast<size_t>(w) * h, -1);
    auto slot = [h](const CellIndex& c) { return static_cast<size_t>(c.x) * h + c.y; };
    std::deque<CellIndex> queue{from};
    parent[slot(from)] = static_cast<int>(slot(from));
    const int dx[4] = {-1, 1, 0, 0}, dy[4] = {0, 0, -1, 1};
    while (!queue.empty()) {
        const CellIndex c = queue.front();
        queue.pop_front();
        if (c == to)
            break;
        for (int k = 0; k < 4; ++k) {
            const CellIndex n(c.x + dx[k], c.y + dy[k]);
            if (grid.contains(n) && parent[slot(n)] == -1 && !grid.at(n.x, n.y).blocked) {
                parent[slot(n)] = static_cast<int>(slot(c));
                queue.push_back(n);
            }
        }
    }
    std::vector<CellIndex> path;
    if (parent[slot(to)] == -1)
        return path;
    for (size_t s = slot(to);; s = static_cast<size_t>(parent[s])) {
        path.emplace_back(static_cast<int>(s / h), static_cast<int>(s % h));
        if (s == slot(from))
            break;
    }
    return {path.rbegin(), path.rend()};
}

const Sample& sample()
{
    static const Sample s = [] {
        Sample made;
        std::mt19937 random(7);
        made.grid.init(kSide, kSide);
        for (int x = 0; x < kSide; ++x)
            for (int y = 0; y < kSide; ++y)
                made.grid.at(x, y).blocked = static_cast<int>(random() % 100) < kBlockedPercent;
        while (made.routes.size() < 16) {
            const CellIndex from(static_cast<int>(random() % 20), static_cast<int>(random() % 20));
            const CellIndex to(kSide - 1 - static_cast<int>(random() % 20), kSide - 1 - static_cast<int>(random() % 20));
            if (made.grid.at(from.x, from.y).blocked || breadthFirst(made.grid, from, to).empty())
                continue;
            made.routes.emplace_back(from, to);
        }
        return made;
    }();
    return s;
}

void BM_MapPathSearch(benchmark::State& state)
{
    const Sample& s = sample();
    CostSamples search, bfs;
    for (auto _ : state) {
        bfs.add(timeOnce([&] {
            for (const auto& [from, to] : s.routes)
                benchmark::DoNotOptimize(breadthFirst(s.grid, from, to));
        }));
        const auto cost = timeOnce([&] {
            for (const auto& [from, to] : s.routes)
                benchmark::DoNotOptimize(s.grid.findPath(from, to));
        });
        search.add(cost);
        state.SetIterationTime(cost.wall);
    }
    reportCost(state, search.median(), bfs.median(), "bfs");
}
BENCHMARK(BM_MapPathSearch)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
