/*
 * Stores the cells column by column and answers the map's route and reachability questions.
 * findPath keeps a step count and a goal distance for each cell in a flat array indexed x * height
 * + y. It grows an open list outward from the start, then walks back from the goal along
 * decreasing step counts. reaches does a depth-first walk with a stack and a visited flag per
 * cell, and stops at the first target it finds.
 */
#include "Classes/maps/CellGrid.h"

#include "platform/base/VeAssert.h"

#include <cstdlib>
#include <list>

namespace {

// Offsets as {dx, dy}, shared by the search and by the walk back, so both see the neighbours in
// the same order.
constexpr int kNeighbours[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

// One record of the path search.
struct CellPower {
    CellIndex index;
    int g = -1;  // steps from the start; -1 while not reached
    int h = 0;   // Manhattan distance to the goal
};

// One record of a reachability walk.
struct CellMask {
    CellIndex index;
    bool visited = false;
};

} // namespace

void CellGrid::init(int width, int height)
{
    VE_ASSERT(width >= 0 && height >= 0, "grid size below zero");
    // The outer vector holds columns, so at(x, y) reads [x][y]; a width of zero makes height()
    // report 0 whatever height was asked.
    m_cells.assign(static_cast<size_t>(width), std::vector<MapCell>(static_cast<size_t>(height)));
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            MapCell& cell = at(x, y);
            cell.index = CellIndex(x, y);
            // No id on any cell yet, although MapCell's own default for data is 0.
            cell.data = -1;
        }
    }
}

MapCell& CellGrid::at(int x, int y)
{
    VE_ASSERT(contains(CellIndex(x, y)), "cell outside the grid");
    return m_cells[static_cast<size_t>(x)][static_cast<size_t>(y)];
}

const MapCell& CellGrid::at(int x, int y) const
{
    VE_ASSERT(contains(CellIndex(x, y)), "cell outside the grid");
    return m_cells[static_cast<size_t>(x)][static_cast<size_t>(y)];
}

std::vector<CellIndex> CellGrid::findPath(const CellIndex& from, const CellIndex& to) const
{
    // Neither end outside the grid can be part of a route; the full search would answer the
    // same after examining every reachable cell.
    if (!contains(from) || !contains(to))
        return {};
    const int w = width();
    const int h = height();
    // One record per cell, laid out like the grid: record(x, y) is power[x * h + y].
    std::vector<CellPower> power(static_cast<size_t>(w) * static_cast<size_t>(h));
    auto record = [&](int x, int y) -> CellPower& { return power[static_cast<size_t>(x) * h + y]; };
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            CellPower& p = record(x, y);
            p.index = CellIndex(x, y);
            // For example, with the goal at (4, 1), cell (1, 3) gets 3 + 2 = 5.
            p.h = std::abs(to.x - x) + std::abs(to.y - y);
        }
    }

    std::list<CellIndex> open{from};
    // Only the start has step 0. Every other cell stays at -1 until it is first reached, and that
    // count is never lowered afterwards. The start itself is not checked for being blocked; only
    // cells stepped onto are.
    record(from.x, from.y).g = 0;
    for (;;) {
        if (open.empty())
            return {};
        auto selected = open.begin();
        // A linear scan for the smallest g + h. The strict < keeps the earliest-added cell among
        // equals, since new cells are appended with push_back.
        int best = record(selected->x, selected->y).g + record(selected->x, selected->y).h;
        for (auto it = std::next(open.begin()); it != open.end(); ++it) {
            const CellPower& p = record(it->x, it->y);
            if (p.g + p.h < best) {
                best = p.g + p.h;
                selected = it;
            }
        }
        const CellIndex current = *selected;
        open.erase(selected);
        // The goal is finished only when it is taken from the open list, not when it is first
        // reached.
        if (current == to)
            break;
        const int g = record(current.x, current.y).g;
        for (const auto& d : kNeighbours) {
            const CellIndex next(current.x + d[0], current.y + d[1]);
            // A cell that already has a step count is never entered again, so each cell joins the
            // open list at most once and the loop ends.
            if (!contains(next) || record(next.x, next.y).g != -1 || at(next.x, next.y).blocked)
                continue;
            record(next.x, next.y).g = g + 1;
            open.push_back(next);
        }
    }

    // Walk back from the goal through the first neighbour one step nearer the start; every
    // reached cell other than the start has one (the cell that reached it).
    const int steps = record(to.x, to.y).g;
    // The path holds steps + 1 cells, and the start lands at index 0 because its count is 0. For
    // example, a goal three steps away gives four cells.
    std::vector<CellIndex> path(static_cast<size_t>(steps) + 1);
    path[static_cast<size_t>(steps)] = to;
    CellIndex current = to;
    for (int i = 0; i < steps; ++i) {
        const int g = record(current.x, current.y).g;
        for (const auto& d : kNeighbours) {
            const CellIndex next(current.x + d[0], current.y + d[1]);
            // Any reached neighbour whose count is g - 1 is a valid step back; the first one in
            // kNeighbours order is taken.
            if (contains(next) && record(next.x, next.y).g == g - 1) {
                current = next;
                break;
            }
        }
        // Each cell goes into the slot of its own step count, filling the path from the goal's end
        // down to index 0.
        path[static_cast<size_t>(record(current.x, current.y).g)] = current;
    }
    return path;
}

bool CellGrid::reaches(const CellIndex& from, bool teleportsCount) const
{
    if (!contains(from))
        return false;
    const int w = width();
    const int h = height();
    std::vector<CellMask> mask(static_cast<size_t>(w) * static_cast<size_t>(h));
    auto record = [&](const CellIndex& c) -> CellMask& { return mask[static_cast<size_t>(c.x) * h + c.y]; };
    // Cells are marked visited when they are pushed, the start included, so no cell is pushed
    // twice.
    std::vector<CellIndex> stack{from};
    record(from).index = from;
    record(from).visited = true;
    while (!stack.empty()) {
        const CellIndex current = stack.back();
        stack.pop_back();
        const MapCell& cell = at(current.x, current.y);
        // Blocked neighbours are never pushed, so only the start can be blocked here; a blocked
        // start reaches nothing.
        if (cell.blocked)
            continue;
        // Checked when a cell is popped, so the start's own cell counts too.
        if (cell.kind == MapCell::KIND_MONSTER || (teleportsCount && cell.kind == MapCell::KIND_TELEPORT))
            return true;
        for (const auto& d : kNeighbours) {
            const CellIndex next(current.x + d[0], current.y + d[1]);
            if (!contains(next) || record(next).visited || at(next.x, next.y).blocked)
                continue;
            record(next).index = next;
            record(next).visited = true;
            stack.push_back(next);
        }
    }
    return false;
}

bool CellGrid::isMonsterReachable(const CellIndex& from) const { return reaches(from, false); }

bool CellGrid::isTargetReachable(const CellIndex& from) const { return reaches(from, true); }
