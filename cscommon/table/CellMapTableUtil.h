#pragma once
// Per map of map.csv, the numbered monster cells read from its tile-map file, and the
// tower levels (rows of TYPE 1) grouped as [tower - 1][level - 1]. A monster's number is
// its bit in the beaten-monster mask, so the numbering (column by column, top to bottom)
// must not change. A map file that cannot be used is logged with its row and leaves only
// that map unavailable: map files can come with a resource update, and one bad file must
// not keep the game from starting.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cscommon/table/CellMapTable.h"

struct MonsterIndex {
    int x = 0;
    int y = 0;
    // x * width + y, kept whole: a wide map with far cells goes beyond 32 bits.
    long long order = 0;
    int id = 0;
};

class CellMapTableUtil {
public:
    static CellMapTableUtil* instance();

    bool initialize();
    bool readMapMonsterInfo();

    MonsterIndex getMonsterIndex(int mapId, int i);
    int findMonsterIndex(int mapId, int x, int y);
    int getMonsterCount(int mapId) const;
    // False for a map whose file was refused (and for an ID map.csv does not list).
    bool isMapAvailable(int mapId) const { return m_mapMonsterIndex.count(mapId) && !m_unavailable.count(mapId); }
    std::vector<std::vector<CellMapElement>> getCellMapGroups() const { return m_vCellMapGroups; }

    // Reads one tile-map file's monster cells; false (with the reason in `error`) when the
    // file breaks the format. A monster's cell comes from its object's x and y alone (its
    // height is not read); the map screen reads the same cell.
    static bool readMapFile(const std::string& content, std::vector<MonsterIndex>& monsters, std::string& error);

    void resetForTests();

    CellMapTableUtil(const CellMapTableUtil&) = delete;
    CellMapTableUtil& operator=(const CellMapTableUtil&) = delete;

private:
    CellMapTableUtil() = default;

    std::vector<std::vector<CellMapElement>> m_vCellMapGroups;
    std::map<int, std::vector<MonsterIndex>> m_mapMonsterIndex;
    std::set<int> m_unavailable;
};
