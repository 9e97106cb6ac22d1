#include "cscommon/table/TableCheck.h"

#include "cscommon/table/CellMapTable.h"
#include "cscommon/table/CheckpointTable.h"
#include "cscommon/table/CorpsShopTable.h"
#include "cscommon/table/HeroTable.h"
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
