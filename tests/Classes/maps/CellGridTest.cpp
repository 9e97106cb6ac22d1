// The map's path search and reachability walks: the routes exactly as the search defines them
// (ties and detours included), checked case by case and against a small reference model of
// the same search over random grids, with a breadth-first search as every route's lower bound.
#include "Classes/maps/CellGrid.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <string>
#include <vector>

namespace {

using Path = std::vector<CellIndex>;

// A grid from rows of text, top row first: '#' blocked, 'M' a monster, 'T' a teleport.
CellGrid gridOf(const std::vector<std::string>& rows)
{
    // Nothing is walled or marked until the loop below sets it; which cells are walls comes only
    // from the text, one character per cell.
    CellGrid grid;
    // The width is the first row's length, so rows must be non-empty and each as long as the
    // first; the text's row index becomes y, so the top row is y = 0.
    grid.init(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (size_t y = 0; y < rows.size(); ++y) {
        for (size_t x = 0; x < rows[y].size(); ++x) {
            MapCell& cell = grid.at(static_cast<int>(x), static_cast<int>(y));
            // Only '#' blocks a cell; 'M' and 'T' set just the kind and stay walkable, and '.'
            // leaves the kind as init set it.
            cell.blocked = rows[y][x] == '#';
            if (rows[y][x] == 'M')
                cell.kind = MapCell::KIND_MONSTER;
            if (rows[y][x] == 'T')
                cell.kind = MapCell::KIND_TELEPORT;
        }
    }
    return grid;
}

// Turns a route into one string, so a case compares the whole route, ties included, and a failure
// prints it.
std::string text(const Path& path)
{
    std::string out;
    for (const CellIndex& c : path)
        out += "(" + std::to_string(c.x) + "," + std::to_string(c.y) + ")";
    // An empty route prints as "empty", which the cases use for 'no route'.
    return out.empty() ? "empty" : out;
}

// The same search written plainly: open list in a vector, g in a table, the same selection
// (strictly smaller g + h replaces the candidate) and the same walk back.
Path referenceSearch(const std::vector<std::vector<bool>>& blocked, CellIndex from, CellIndex to)
{
    // The table is indexed [x][y], so its outer size is the width; this is the transpose of
    // gridOf's text rows.
    const int w = static_cast<int>(blocked.size());
    const int h = static_cast<int>(blocked[0].size());
    auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h; };
    // Endpoints outside the grid give no route before any table is indexed, as the "outside the
    // grid" cases expect.
    if (!inside(from.x, from.y) || !inside(to.x, to.y))
        return {};
    // -1 marks a cell not yet reached. A cell's g is set once, when it is first pushed, and never
    // lowered, so a cell first reached by a longer way keeps that cost. That is how a route longer
    // than the shortest arises, as in the detour case.
    std::vector<std::vector<int>> g(static_cast<size_t>(w), std::vector<int>(static_cast<size_t>(h), -1));
    auto f = [&](const CellIndex& c) { return g[c.x][c.y] + std::abs(to.x - c.x) + std::abs(to.y - c.y); };
    // Neighbour order x - 1, x + 1, y - 1, y + 1. It decides which neighbour is pushed first and
    // which one the walk back takes.
    const int dx[4] = {-1, 1, 0, 0}, dy[4] = {0, 0, -1, 1};
    std::vector<CellIndex> open{from};
    g[from.x][from.y] = 0;
    bool found = false;
    while (!open.empty()) {
        // A linear scan with strict <, so on equal f the entry pushed earliest wins. From (0,0) on
        // a 2 x 2 grid, (1,0) is pushed before (0,1); both have f = 1 + 1, so (1,0) is taken
        // first.
        size_t pick = 0;
        for (size_t i = 1; i < open.size(); ++i)
            if (f(open[i]) < f(open[pick]))
                pick = i;
        const CellIndex c = open[pick];
        open.erase(open.begin() + static_cast<long>(pick));
        // The goal ends the search when it is taken from the open list, not when it is first
        // pushed.
        if (c == to) {
            found = true;
            break;
        }
        for (int k = 0; k < 4; ++k) {
            const int nx = c.x + dx[k], ny = c.y + dy[k];
            // Blocked cells never enter the open list, but the start is put there unchecked, so a
            // blocked start still leaves while a blocked goal is never reached.
            if (inside(nx, ny) && g[nx][ny] == -1 && !blocked[nx][ny]) {
                g[nx][ny] = g[c.x][c.y] + 1;
                open.emplace_back(nx, ny);
            }
        }
    }
    if (!found)
        return {};
    // The walk back steps from the goal to the first neighbour, in dx/dy order, whose g is one
    // less. That need not be the cell the search came from: on the 2 x 2 grid, (1,1) has g 2, and
    // (0,1) with g 1 is found before (1,0).
    Path path{to};
    CellIndex c = to;
    // Each cell with g > 0 got its g from a neighbour holding g - 1, so a step always exists; the
    // walk stops at the start, the only cell with g 0.
    while (g[c.x][c.y] > 0) {
        for (int k = 0; k < 4; ++k) {
            const int nx = c.x + dx[k], ny = c.y + dy[k];
            if (inside(nx, ny) && g[nx][ny] == g[c.x][c.y] - 1) {
                c = CellIndex(nx, ny);
                break;
            }
        }
        path.insert(path.begin(), c);
    }
    return path;
}

// Steps of the shortest route, -1 when there is none.
int shortestSteps(const std::vector<std::vector<bool>>& blocked, CellIndex from, CellIndex to)
{
    // A breadth-first search over the same [x][y] table; the goal's distance stays -1 when the
    // start's region does not hold it.
    const int w = static_cast<int>(blocked.size());
    const int h = static_cast<int>(blocked[0].size());
    std::vector<std::vector<int>> d(static_cast<size_t>(w), std::vector<int>(static_cast<size_t>(h), -1));
    // The start gets distance 0 even when blocked, as in the search; a start equal to the goal
    // gives 0 steps.
    std::deque<CellIndex> queue{from};
    d[from.x][from.y] = 0;
    const int dx[4] = {-1, 1, 0, 0}, dy[4] = {0, 0, -1, 1};
    // The queue is first-in first-out, so each cell's first distance is its fewest steps, the
    // bound a route cannot beat.
    while (!queue.empty()) {
        const CellIndex c = queue.front();
        queue.pop_front();
        for (int k = 0; k < 4; ++k) {
            const int nx = c.x + dx[k], ny = c.y + dy[k];
            if (nx >= 0 && ny >= 0 && nx < w && ny < h && d[nx][ny] == -1 && !blocked[nx][ny]) {
                d[nx][ny] = d[c.x][c.y] + 1;
                queue.emplace_back(nx, ny);
            }
        }
    }
    return d[to.x][to.y];
}

TEST(CellGrid, PathsAsTheSearchDefinesThem)
{
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        CellIndex from, to;
        const char* path;
    };
    const Case cases[] = {
        {"straight corridor", {"....", "####"}, {0, 0}, {3, 0}, "(0,0)(1,0)(2,0)(3,0)"},
        // (1,0) is expanded first, but the walk back takes the x - 1 neighbour (0,1).
        {"tie on an open grid", {"..", ".."}, {0, 0}, {1, 1}, "(0,0)(0,1)(1,1)"},
        {"start is the goal", {"..", ".."}, {1, 0}, {1, 0}, "(1,0)"},
        {"blocked start still leaves", {"#.."}, {0, 0}, {2, 0}, "(0,0)(1,0)(2,0)"},
        {"blocked goal", {"...", "..#"}, {0, 0}, {2, 1}, "empty"},
        {"enclosed goal", {".....", "..#..", ".#.#.", "..#.."}, {0, 0}, {2, 2}, "empty"},
        {"goal outside the grid", {"..", ".."}, {0, 0}, {2, 0}, "empty"},
        {"goal above the grid", {"..", ".."}, {0, 0}, {0, -1}, "empty"},
        {"start outside the grid", {"..", ".."}, {-1, 0}, {1, 1}, "empty"},
        // Longer than the shortest route (8 steps up the left column): 10 steps.
        {"detour longer than the shortest",
         {"...", "...", ".##", "...", ".#.", "..."},
         {1, 5},
         {2, 0},
         "(1,5)(2,5)(2,4)(2,3)(1,3)(0,3)(0,2)(0,1)(0,0)(1,0)(2,0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The route is compared as text, so the exact cells and the choice taken on every tie must
        // match, not only the length.
        EXPECT_EQ(text(gridOf(c.rows).findPath(c.from, c.to)), c.path);
    }
}

TEST(CellGrid, MatchesTheReferenceSearchOverRandomGrids)
{
    // A fixed seed gives the same 4000 grids on every run, so a failing round number can be
    // reproduced.
    std::mt19937 random(20240611);
    int reachable = 0, longer = 0;
    for (int round = 0; round < 4000; ++round) {
        // Each side runs from 1 to 12 cells, and between 0 and 44 percent of the cells are walls.
        const int w = 1 + static_cast<int>(random() % 12);
        const int h = 1 + static_cast<int>(random() % 12);
        const int blockedPercent = static_cast<int>(random() % 45);
        std::vector<std::vector<bool>> blocked(static_cast<size_t>(w), std::vector<bool>(static_cast<size_t>(h)));
        CellGrid grid;
        grid.init(w, h);
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y) {
                // Each cell is blocked on its own with that chance, so the start or the goal may
                // be a wall.
                blocked[x][y] = static_cast<int>(random() % 100) < blockedPercent;
                grid.at(x, y).blocked = blocked[x][y];
            }
        }
        // Start and goal are always inside the grid and may be the same cell.
        const CellIndex from(static_cast<int>(random() % w), static_cast<int>(random() % h));
        const CellIndex to(static_cast<int>(random() % w), static_cast<int>(random() % h));
        SCOPED_TRACE("round " + std::to_string(round));

        const Path path = grid.findPath(from, to);
        ASSERT_EQ(text(path), text(referenceSearch(blocked, from, to)));
        const int shortest = shortestSteps(blocked, from, to);
        // The search finds a route exactly when the breadth-first search reaches the goal.
        ASSERT_EQ(path.empty(), shortest < 0);
        if (path.empty())
            continue;
        ++reachable;
        // A route of n cells takes n - 1 steps, which may not be fewer than the shortest.
        ASSERT_GE(static_cast<int>(path.size()) - 1, shortest);
        // This counts the rounds whose route is strictly longer. It is only recorded, since the
        // search is allowed to detour.
        longer += static_cast<int>(path.size()) - 1 > shortest;
        ASSERT_EQ(path.front(), from);
        ASSERT_EQ(path.back(), to);
        // The start is skipped: a blocked start is allowed, but every later cell must be one
        // straight step away and walkable.
        for (size_t i = 1; i < path.size(); ++i) {
            ASSERT_EQ(std::abs(path[i].x - path[i - 1].x) + std::abs(path[i].y - path[i - 1].y), 1);
            ASSERT_FALSE(grid.at(path[i].x, path[i].y).blocked);
        }
    }
    // Guards against the random grids leaving so few reachable pairs that the checks above prove
    // little.
    EXPECT_GT(reachable, 2000);
    RecordProperty("longer_than_shortest", longer);
}

TEST(CellGrid, ReachabilityWalks)
{
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        CellIndex from;
        // In these cases `target` holds when a monster or a teleport is reachable and `monster`
        // only for a monster, walking in four directions; the start's own cell counts, and cells
        // behind '#' do not.
        bool monster, target;
    };
    const Case cases[] = {
        {"teleport whose monster lies behind blocked cells", {"T#M", ".#.", "##."}, {0, 0}, false, true},
        {"only teleports reachable", {"..T", "###", "M.."}, {0, 0}, false, true},
        {"monster on the start", {"M#."}, {0, 0}, true, true},
        {"monster around a corner", {".#M", "..."}, {0, 0}, true, true},
        {"nothing reachable", {"..#T"}, {0, 0}, false, false},
        {"start outside the grid", {"M"}, {3, 0}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CellGrid grid = gridOf(c.rows);
        EXPECT_EQ(grid.isMonsterReachable(c.from), c.monster);
        EXPECT_EQ(grid.isTargetReachable(c.from), c.target);
    }
}

TEST(CellGrid, InitClearsEveryCell)
{
    // A used 2 x 2 grid with a monster, a wall and a teleport; init must clear all of them as it
    // resizes.
    CellGrid grid = gridOf({"M#", "T."});
    grid.init(3, 2);
    EXPECT_EQ(grid.width(), 3);
    EXPECT_EQ(grid.height(), 2);
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 2; ++y) {
            const MapCell& cell = grid.at(x, y);
            // Each cell knows its own coordinates after init.
            EXPECT_EQ(cell.index, CellIndex(x, y));
            EXPECT_EQ(cell.kind, MapCell::KIND_EMPTY);
            EXPECT_EQ(cell.data, -1);
            EXPECT_FALSE(cell.blocked);
            EXPECT_EQ(cell.node, nullptr);
        }
    }
}

} // namespace
