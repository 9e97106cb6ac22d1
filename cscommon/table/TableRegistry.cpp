/*
 * Builds the ordered table list once and looks up entries in it by file base.
 */
#include "cscommon/table/TableRegistry.h"

#include "cscommon/table/TableRegistryEntries.h"

const std::vector<TableEntry>& tableEntries() {
    // A static local filled by the lambda on the first call; the reserve matches six appenders of
    // seven entries each.
    static const std::vector<TableEntry> entries = [] {
        std::vector<TableEntry> all;
        all.reserve(42);
        table_registry::appendEntries1(all);
        table_registry::appendEntries2(all);
        table_registry::appendEntries3(all);
        table_registry::appendEntries4(all);
        table_registry::appendEntries5(all);
        table_registry::appendEntries6(all);
        return all;
    }();
    return entries;
}

const TableEntry* findTableEntry(const std::string& fileBase) {
    // A linear scan by string compare; the first match wins, and an unknown base gives nullptr.
    for (const TableEntry& entry : tableEntries())
        if (fileBase == entry.fileBase) return &entry;
    return nullptr;
}
