// table_csv2bin <table.csv> <table.bin>   encodes one table (its name from the file name)
// table_csv2bin --dir <csv dir> <bin dir>  encodes every table found in a directory
#include <cstdio>
#include <string>

#include "cscommon/table/TableRegistry.h"
#include "tools/tablecodec/TableCodec.h"

int main(int argc, char** argv) {
    // The directory form needs exactly four arguments. Anything else falls through to the
    // single-file form or to the usage message.
    if (argc == 4 && std::string(argv[1]) == "--dir") {
        std::string error;
        if (!encodeTableDir(argv[2], argv[3], error)) {
            std::fprintf(stderr, "table_csv2bin: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: table_csv2bin <table.csv> <table.bin> | --dir <csv dir> <bin dir>\n");
        return 2;
    }
    std::string path = argv[1];
    // With no '/', npos + 1 wraps to 0 and the whole path is kept. For example, "data/hero.csv"
    // gives "hero.csv".
    std::string base = path.substr(path.find_last_of('/') + 1);
    // Strips ".csv" only when something remains before it, so "hero.csv" becomes "hero" and ".csv"
    // stays as it is.
    if (base.size() > 4 && base.compare(base.size() - 4, 4, ".csv") == 0) base.resize(base.size() - 4);
    const TableEntry* entry = findTableEntry(base);
    if (entry == nullptr) {
        std::fprintf(stderr, "table_csv2bin: %s is not a known table\n", base.c_str());
        return 1;
    }
    std::string csv, bin, error;
    if (!readWholeFile(path, csv)) {
        std::fprintf(stderr, "table_csv2bin: cannot read %s\n", path.c_str());
        return 1;
    }
    // Writing is attempted only after encoding succeeds, and writeWholeFile leaves nothing behind
    // on failure.
    if (!encodeCsvTable(entry->layout(), csv, bin, error) || !writeWholeFile(argv[2], bin)) {
        // An empty error means encoding succeeded and the write failed, since writeWholeFile gives
        // no reason.
        std::fprintf(stderr, "table_csv2bin: %s\n", error.empty() ? "cannot write output" : error.c_str());
        return 1;
    }
    return 0;
}
