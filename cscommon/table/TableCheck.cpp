#include "cscommon/table/TableCheck.h"

#include "cscommon/table/ArenaTable.h"
#include "cscommon/table/CellMapTable.h"
#include "cscommon/table/CheckpointTable.h"
#include "cscommon/table/CorpsShopTable.h"
#include "cscommon/table/CorpsTable.h"
#include "cscommon/table/HeroTable.h"
#include "cscommon/table/MasterTable.h"
#include "cscommon/table/MonsterTable.h"
#include "cscommon/table/NewGuideTable.h"
#include "cscommon/table/RuneTable.h"
#include "cscommon/table/ScoreShopTable.h"
#include "cscommon/table/TableEnv.h"

std::string tableBadValueMessage(const std::string& fileBase, const std::string& column, long long value,
                                 const std::string& keyColumn, const std::string& key) {
    return fileBase + ".csv中" + column + "的值" + std::to_string(value) + "无效(" + keyColumn + "=" + key + ")";
}

namespace {

bool inRange(long long value, long long low, long long high) { return value >= low && value <= high; }

bool refuse(const char* file, const char* column, long long value, const char* keyColumn, int key) {
    showTableMessage(tableBadValueMessage(file, column, value, keyColumn, std::to_string(key)));
    return false;
}

template <class Map>
bool levelsContiguous(const char* file, const Map& rows) {
    int expected = 1;
    for (const auto& entry : rows) {
        if (entry.first != expected) return refuse(file, "LV", entry.first, "LV", entry.first);
        ++expected;
    }
    return true;
}

}  // namespace

bool checkLoadedTables() {
    // The campaign progress accepts chapters 1..199 and sections 1..15; the section is
    // also a list position of the chapter index.
    for (const auto& [id, row] : CheckpointTable::instance()->m_mapElements) {
        if (!inRange(row.Chapter, 1, 199)) return refuse("checkpoint", "CHAPTER", row.Chapter, "ID", id);
        if (!inRange(row.Section, 1, 15)) return refuse("checkpoint", "POINT", row.Section, "ID", id);
    }
    // Tower levels are grouped as [tower - 1][level - 1].
    for (const auto& [id, row] : CellMapTable::instance()->m_mapElements) {
        if (row.TYPE != 1) continue;
        if (!inRange(row.Chapter, 1, 99)) return refuse("map", "CHAPTER", row.Chapter, "ID", id);
        if (!inRange(row.Section, 1, 99)) return refuse("map", "POINT", row.Section, "ID", id);
    }
    // A cast pays from one of the five stone counters.
    for (const auto& [id, row] : RuneTable::instance()->m_mapElements)
        if (!inRange(row.CONSUME1, 0, 4)) return refuse("magic", "CONSUME1", row.CONSUME1, "ID", id);
    // A fighter is built only from stone types 1..4.
    for (const auto& [id, row] : MonsterTable::instance()->m_mapElements)
        if (!inRange(row.GEM1, 1, 4)) return refuse("singlemonster", "GEM1", row.GEM1, "ID", id);
    // The stone of a new servant is a weighted pick that needs a positive total.
    for (const auto& [id, row] : HeroTable::instance()->m_mapElements) {
        const int weights[] = {row.GEM1, row.GEM2, row.GEM3, row.GEM4};
        const char* names[] = {"GEM1", "GEM2", "GEM3", "GEM4"};
        long long total = 0;
        for (int i = 0; i < 4; ++i) {
            if (weights[i] < 0) return refuse("hero", names[i], weights[i], "ID", id);
            total += weights[i];
        }
        if (total <= 0) return refuse("hero", "GEM1", row.GEM1, "ID", id);
    }
    // The score-shop id is a bit position in a 32-bit mask.
    for (const auto& [id, row] : ScoreShopTable::instance()->m_mapElements)
        if (!inRange(row.ID, 1, 31)) return refuse("jfshop", "ID", row.ID, "ID", id);
    // Divisors of the arena coin rate, the corps and the master experience bars.
    for (const auto& [id, row] : ArenaTable::instance()->m_mapElements)
        if (row.MONEY1 <= 0) return refuse("arena", "MONEY1", row.MONEY1, "ID", id);
    for (const auto& [id, row] : CorpsTable::instance()->m_mapElements)
        if (row.LV1 <= 0) return refuse("legion", "LV1", row.LV1, "LV", id);
    for (const auto& [id, row] : MasterTable::instance()->m_mapElements)
        if (row.EXP <= 0) return refuse("master", "EXP", row.EXP, "LV", id);
    // Screens look up the row of the player's or the corps' level and divide by it, so
    // levels run from 1 without gaps.
    if (!levelsContiguous("master", MasterTable::instance()->m_mapElements)) return false;
    if (!levelsContiguous("legion", CorpsTable::instance()->m_mapElements)) return false;
    // Guide steps are (module 1..256, step 1..255) pairs; the progress store asserts on others.
    for (const auto& [id, row] : NewGuideTable::instance()->m_mapElements) {
        if (!inRange(row.RESULTPARA5, 1, 256)) return refuse("newguide", "RESULTPARA5", row.RESULTPARA5, "GUIDEID", id);
        if (!inRange(row.RESULTPARA6, 1, 255)) return refuse("newguide", "RESULTPARA6", row.RESULTPARA6, "GUIDEID", id);
        if (row.CONDITIONTYPE != 1) continue;
        if (!inRange(row.CONDITIONPARA2, 1, 256))
            return refuse("newguide", "CONDITIONPARA2", row.CONDITIONPARA2, "GUIDEID", id);
        if (!inRange(row.CONDITIONPARA3, 1, 255))
            return refuse("newguide", "CONDITIONPARA3", row.CONDITIONPARA3, "GUIDEID", id);
    }
    // The corps-shop id is a list position.
    for (const auto& [id, row] : CorpsShopTable::instance()->m_mapElements)
        if (!inRange(row.ID, 0, kMaxCorpsShopId)) return refuse("jtshop", "ID", row.ID, "ID", id);
    return true;
}
