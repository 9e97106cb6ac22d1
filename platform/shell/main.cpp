// velm: the desktop shell of the game client. It grows with the engine; for now it
// brings up the engine core and exits cleanly.
#include <cstdio>
#include <cstring>
#include <string>

#include "cscommon/table/TableData.h"
#include "cscommon/table/TableEnv.h"

int main(int argc, char** argv)
{
    std::string resDir = "assets";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::printf("usage: velm [--res-dir DIR] [--window]\n");
            return 0;
        }
        if (std::strcmp(argv[i], "--res-dir") == 0 && i + 1 < argc) resDir = argv[++i];
    }
    // Static data first: a table that cannot be loaded is fatal, and its message (file,
    // column, key) has already been shown and logged.
    tableEnv().searchRoot = resDir;
    if (!TableData::instance()->loadTables("table")) {
        std::fprintf(stderr, "velm: loading the tables from %s/table failed\n", resDir.c_str());
        return 1;
    }
    std::printf("velm: engine core ready\n");
    return 0;
}
