#pragma once
// The 42 tables in load order, each with its loaders and layout, so that the load
// sequence, the dump and encoder tools and the tests walk one list.
#include <string>
#include <string_view>
#include <vector>

#include "cscommon/table/TableRows.h"

struct TableEntry {
    const char* fileBase = "";
    bool (*loadCsv)(std::string_view content) = nullptr;
    bool (*loadBin)(std::string_view content) = nullptr;
    const TableLayout& (*layout)() = nullptr;
    std::vector<std::string> (*rowsAsText)() = nullptr;
    void (*clear)() = nullptr;
};

const std::vector<TableEntry>& tableEntries();
const TableEntry* findTableEntry(const std::string& fileBase);
