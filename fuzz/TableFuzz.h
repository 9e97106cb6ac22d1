#pragma once
// Shared set-up of the table fuzz targets: messages and log lines are dropped, so a run
// measures the loaders, not stderr.
#include "cscommon/table/TableEnv.h"

#include <string>

inline void quietTableEnv()
{
    static const bool quiet = [] {
        tableEnv().messageBox = [](const std::string&, const std::string&) {};
        tableEnv().log = [](const std::string&) {};
        return true;
    }();
    (void)quiet;
}
