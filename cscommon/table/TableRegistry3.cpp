// The registry's entries 15 to 21 of the load order:
// servantmodel, hero, singlemonster, arena, buff, checkpoint, map.
#include "cscommon/table/TableRegistryEntries.h"

#include "cscommon/table/ArenaTable.h"
#include "cscommon/table/BuffTable.h"
#include "cscommon/table/CellMapTable.h"
#include "cscommon/table/CheckpointTable.h"
#include "cscommon/table/HeroTable.h"
#include "cscommon/table/ModelTable.h"
#include "cscommon/table/MonsterTable.h"

namespace table_registry {

void appendEntries3(std::vector<TableEntry>& entries) {
    entries.push_back(entryOf<ModelTable>("servantmodel"));
    entries.push_back(entryOf<HeroTable>("hero"));
    entries.push_back(entryOf<MonsterTable>("singlemonster"));
    entries.push_back(entryOf<ArenaTable>("arena"));
    entries.push_back(entryOf<BuffTable>("buff"));
    entries.push_back(entryOf<CheckpointTable>("checkpoint"));
    entries.push_back(entryOf<CellMapTable>("map"));
}

}  // namespace table_registry
