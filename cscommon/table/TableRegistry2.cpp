// The registry's entries 8 to 14 of the load order:
// newguide, heroexp, optional, herotrain, magictrain, task, item.
#include "cscommon/table/TableRegistryEntries.h"

#include "cscommon/table/HeroExpTable.h"
#include "cscommon/table/HeroTrainTable.h"
#include "cscommon/table/ItemTable.h"
#include "cscommon/table/MagicTrainTable.h"
#include "cscommon/table/NewGuideTable.h"
#include "cscommon/table/OptionalTable.h"
#include "cscommon/table/TaskTable.h"

namespace table_registry {

// These are appended second, so these seven tables load after those of appendEntries1.
void appendEntries2(std::vector<TableEntry>& entries) {
    // checkLoadedTables reads NewGuideTable's rows and refuses guide module or step values outside
    // their ranges.
    entries.push_back(entryOf<NewGuideTable>("newguide"));
    entries.push_back(entryOf<HeroExpTable>("heroexp"));
    entries.push_back(entryOf<OptionalTable>("optional"));
    entries.push_back(entryOf<HeroTrainTable>("herotrain"));
    entries.push_back(entryOf<MagicTrainTable>("magictrain"));
    entries.push_back(entryOf<TaskTable>("task"));
    // A failing loader here stops loadTables before any later entry is read.
    entries.push_back(entryOf<ItemTable>("item"));
}

}  // namespace table_registry
