// The registry's entries 29 to 35 of the load order:
// magic, master, money, monster, name, portal, randomskill.
#include "cscommon/table/TableRegistryEntries.h"

#include "cscommon/table/MasterTable.h"
#include "cscommon/table/MonsterGroupTable.h"
#include "cscommon/table/NameGeneratorTable.h"
#include "cscommon/table/PriceTable.h"
#include "cscommon/table/RandomskillTable.h"
#include "cscommon/table/RuneTable.h"
#include "cscommon/table/TeleportTable.h"

namespace table_registry {

// The base names need not match the types: RuneTable loads magic, PriceTable money and
// MonsterGroupTable monster.
void appendEntries5(std::vector<TableEntry>& entries) {
    // checkLoadedTables requires this table's CONSUME1 to be within 0..4.
    entries.push_back(entryOf<RuneTable>("magic"));
    entries.push_back(entryOf<MasterTable>("master"));
    entries.push_back(entryOf<PriceTable>("money"));
    // "monster" is MonsterGroupTable, while "singlemonster" in appendEntries3 is MonsterTable.
    entries.push_back(entryOf<MonsterGroupTable>("monster"));
    entries.push_back(entryOf<NameGeneratorTable>("name"));
    entries.push_back(entryOf<TeleportTable>("portal"));
    entries.push_back(entryOf<RandomskillTable>("randomskill"));
}

}  // namespace table_registry
