// table_check [--res-root DIR] <table dir>
// Loads a table set and checks that every id one table names in another exists.
// Prints one line per problem; exit status 1 when loading fails or a problem is found.
#include <cstdio>
#include <string>

#include "cscommon/table/TableData.h"
#include "cscommon/table/TableEnv.h"
#include "tools/tablecodec/TableConsistency.h"

int main(int argc, char** argv) {
    std::string dir;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--res-root" && i + 1 < argc)
            tableEnv().searchRoot = argv[++i];
        else
            dir = arg;
    }
    if (dir.empty()) {
        std::fprintf(stderr, "usage: table_check [--res-root DIR] <table dir>\n");
        return 2;
    }
    if (!TableData::instance()->loadTables(dir)) {
        std::fprintf(stderr, "table_check: loading %s failed\n", dir.c_str());
        return 1;
    }
    const auto problems = checkTableConsistency();
    for (const std::string& problem : problems) std::printf("%s\n", problem.c_str());
    return problems.empty() ? 0 : 1;
}
