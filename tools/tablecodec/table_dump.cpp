// table_dump [--res-root DIR] [--summary] <table dir>
// Loads the 42 tables (and the map files they name, below the resource root) and prints,
// per table, its rows and a checksum. Exit status 1 when loading fails.
#include <cstdio>
#include <string>

#include "cscommon/table/TableData.h"
#include "cscommon/table/TableEnv.h"
#include "tools/tablecodec/TableCodec.h"

int main(int argc, char** argv) {
    std::string dir;
    bool withRows = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--res-root" && i + 1 < argc) {
            tableEnv().searchRoot = argv[++i];
        } else if (arg == "--summary") {
            withRows = false;
        } else {
            dir = arg;
        }
    }
    if (dir.empty()) {
        std::fprintf(stderr, "usage: table_dump [--res-root DIR] [--summary] <table dir>\n");
        return 2;
    }
    if (!TableData::instance()->loadTables(dir)) {
        std::fprintf(stderr, "table_dump: loading %s failed\n", dir.c_str());
        return 1;
    }
    std::fputs(dumpLoadedTables(withRows).c_str(), stdout);
    return 0;
}
