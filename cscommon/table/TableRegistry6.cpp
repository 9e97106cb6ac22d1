// The registry's entries 36 to 42 of the load order:
// skill, text, train, uitext, firstfightservant, firstfightrune, town.
#include "cscommon/table/TableRegistryEntries.h"

#include "cscommon/table/DemoArrayRuneTable.h"
#include "cscommon/table/DemoArrayServantTable.h"
#include "cscommon/table/SkillTable.h"
#include "cscommon/table/TextTable.h"
#include "cscommon/table/TownTable.h"
#include "cscommon/table/TrainTable.h"
#include "cscommon/table/UITextTable.h"

namespace table_registry {

// This is the last appender, so town is the last file read before
// TableUtil::instance()->initialize() builds the derived indices.
void appendEntries6(std::vector<TableEntry>& entries) {
    entries.push_back(entryOf<SkillTable>("skill"));
    entries.push_back(entryOf<TextTable>("text"));
    entries.push_back(entryOf<TrainTable>("train"));
    entries.push_back(entryOf<UITextTable>("uitext"));
    // Table::instance() is called only when the entry's loader runs, not when the entry is made
    // here.
    entries.push_back(entryOf<DemoArrayServantTable>("firstfightservant"));
    entries.push_back(entryOf<DemoArrayRuneTable>("firstfightrune"));
    entries.push_back(entryOf<TownTable>("town"));
}

}  // namespace table_registry
