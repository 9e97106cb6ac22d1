#pragma once
// The sample tables, loaded once for the whole run: several benchmarks need them, and a table
// must be empty when it is loaded. False when they did not load.
#include <string>

#include "cscommon/table/TableData.h"
#include "cscommon/table/TableEnv.h"

inline bool sampleTablesLoaded()
{
    static const bool loaded = [] {
        tableEnv().searchRoot = std::string(VELM_TABLE_ASSETS);
        return TableData::instance()->loadTables("table");
    }();
    return loaded;
}
