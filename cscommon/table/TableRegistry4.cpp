// The registry's entries 22 to 28 of the load order:
// dan, egg, fight, guideid, jfshop, jtshop, legion.
#include "cscommon/table/TableRegistryEntries.h"

#include "cscommon/table/CorpsShopTable.h"
#include "cscommon/table/CorpsTable.h"
#include "cscommon/table/DanTable.h"
#include "cscommon/table/EggTable.h"
#include "cscommon/table/FightTable.h"
#include "cscommon/table/GuideTable.h"
#include "cscommon/table/ScoreShopTable.h"

namespace table_registry {

void appendEntries4(std::vector<TableEntry>& entries) {
    entries.push_back(entryOf<DanTable>("dan"));
    entries.push_back(entryOf<EggTable>("egg"));
    entries.push_back(entryOf<FightTable>("fight"));
    entries.push_back(entryOf<GuideTable>("guideid"));
    entries.push_back(entryOf<ScoreShopTable>("jfshop"));
    entries.push_back(entryOf<CorpsShopTable>("jtshop"));
    entries.push_back(entryOf<CorpsTable>("legion"));
}

}  // namespace table_registry
