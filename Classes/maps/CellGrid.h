#pragma once
// The cells of an exploration map: what blocks each one and what stands on it, and the three
// questions the checkpoint map asks of them. Every walk over the grid visits the four
// neighbours of a cell in one fixed order (x - 1, x + 1, y - 1, y + 1); the path search's
// answers, ties included, depend on that order.
#include <vector>

namespace ve {
class VeNode;
}

// A cell: column x, row y counted from the top of the map.
struct CellIndex {
    int x = -1;
    int y = -1;

    CellIndex() = default;
    CellIndex(int column, int row) : x(column), y(row) {}
    bool operator==(const CellIndex& other) const { return x == other.x && y == other.y; }
    bool operator!=(const CellIndex& other) const { return !(*this == other); }
};

struct MapCell {
    static constexpr int KIND_EMPTY = 0;
    static constexpr int KIND_MONSTER = 1;
    static constexpr int KIND_TELEPORT = 2;

    CellIndex index;
    int kind = KIND_EMPTY;
    int data = 0;           // the monster-group or teleport id on the cell; -1 when none
    bool blocked = false;
    ve::VeNode* node = nullptr;  // what the map shows on the cell (held by the map's holder)
};

class CellGrid {
public:
    // Every cell empty, unblocked, without data or node.
    void init(int width, int height);

    int width() const { return static_cast<int>(m_cells.size()); }
    int height() const { return m_cells.empty() ? 0 : static_cast<int>(m_cells[0].size()); }
    bool contains(const CellIndex& cell) const
    {
        return cell.x >= 0 && cell.y >= 0 && cell.x < width() && cell.y < height();
    }

    // Callers pass a cell inside the grid.
    MapCell& at(int x, int y);
    const MapCell& at(int x, int y) const;

    // The cells from `from` to `to`, both included, over unblocked cells in 4-neighbour steps;
    // empty when `to` cannot be reached (or either end lies outside the grid). A best-first
    // search by steps plus Manhattan distance, earliest-added first among equals, where a
    // cell's step count is fixed when it is first reached: not always the shortest route, and
    // the map's routes are meant to be exactly these.
    std::vector<CellIndex> findPath(const CellIndex& from, const CellIndex& to) const;
    // Whether a monster stands on a cell reachable from `from` (itself included).
    bool isMonsterReachable(const CellIndex& from) const;
    // Whether a monster or a teleport stands on a cell reachable from `from`.
    bool isTargetReachable(const CellIndex& from) const;

private:
    bool reaches(const CellIndex& from, bool teleportsCount) const;

    std::vector<std::vector<MapCell>> m_cells;  // [column][row]
};
