// The registry's entries 1 to 7 of the load order:
// functionopen, vipprerogative, vip, playerlvup, towerdisplay, charge, ramdonbattlec.
#include "cscommon/table/TableRegistryEntries.h"

#include "cscommon/table/ChargeTable.h"
#include "cscommon/table/FunctionopenTable.h"
#include "cscommon/table/PlayerLvUpTable.h"
#include "cscommon/table/RamdonbattleTable.h"
#include "cscommon/table/TowerDisplayTable.h"
#include "cscommon/table/VIPTable.h"
#include "cscommon/table/VipprerogativeTable.h"

namespace table_registry {

// loadTables walks the entries in this order, so moving a line changes the order in which the
// files are read.
void appendEntries1(std::vector<TableEntry>& entries) {
    // The string is the file base: loading tries functionopen.csv first, then functionopen.bin.
    entries.push_back(entryOf<FunctionopenTable>("functionopen"));
    entries.push_back(entryOf<VipprerogativeTable>("vipprerogative"));
    entries.push_back(entryOf<VIPTable>("vip"));
    entries.push_back(entryOf<PlayerLvUpTable>("playerlvup"));
    entries.push_back(entryOf<TowerDisplayTable>("towerdisplay"));
    entries.push_back(entryOf<ChargeTable>("charge"));
    // A lookup through findTableEntry needs this exact base, not the type's name.
    entries.push_back(entryOf<RamdonbattleTable>("ramdonbattlec"));
}

}  // namespace table_registry
