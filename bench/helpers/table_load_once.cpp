// velm_table_load_once csv|bin|limit <dir>: one table load in a fresh process, for the
// benchmarks that time start-up as the program meets it. Exit status 1 when loading fails.
#include <cstdio>
#include <cstring>
#include <string>

#include "bench/TableBenchSupport.h"
#include "cscommon/table/TableEnv.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: velm_table_load_once csv|bin|limit <dir>\n");
        return 2;
    }
    tableEnv().log = [](const std::string&) {};
    const std::string mode = argv[1];
    if (mode == "limit") return decodeTableFilesLimit(argv[2]) != 0 ? 0 : 1;
    if (mode != "csv" && mode != "bin") return 2;
    return loadTableFiles(argv[2], mode == "csv") ? 0 : 1;
}
