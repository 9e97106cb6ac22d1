#pragma once
// The registry's entries are made in six files of seven tables each, in load order: each
// entry instantiates both loaders of its table, and one file of all 42 was the slowest
// compile of the project.
#include <vector>

#include "cscommon/table/TableRegistry.h"

namespace table_registry {

template <class Table>
TableEntry entryOf(const char* fileBase) {
    TableEntry entry;
    entry.fileBase = fileBase;
    entry.loadCsv = [](std::string_view content) { return Table::instance()->loadDataCsv(content); };
    entry.loadBin = [](std::string_view content) { return Table::instance()->loadData(content); };
    entry.layout = []() -> const TableLayout& { return Table::instance()->layout(); };
    entry.rowsAsText = []() { return Table::instance()->rowsAsText(); };
    entry.clear = []() { Table::instance()->clearForTests(); };
    return entry;
}

// Each appends its seven entries, in load order.
void appendEntries1(std::vector<TableEntry>& entries);
void appendEntries2(std::vector<TableEntry>& entries);
void appendEntries3(std::vector<TableEntry>& entries);
void appendEntries4(std::vector<TableEntry>& entries);
void appendEntries5(std::vector<TableEntry>& entries);
void appendEntries6(std::vector<TableEntry>& entries);

}  // namespace table_registry
