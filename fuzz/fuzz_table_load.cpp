// The whole table load sequence (all 42 tables, the load checks and every derived index,
// map files included) over files cut from the input. Pieces are separated by 0x1E; the
// first byte of a piece picks the file: a table (as .csv, or as .bin when its high bit is
// set) or the map file that every map row names. Tables the input leaves out are header-only
// CSV files. Files are served from memory so a run stays fast.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "cscommon/table/TableData.h"
#include "cscommon/table/TableRegistry.h"
#include "fuzz/TableFuzz.h"

namespace {

std::map<std::string, std::string> headerOnlySet() {
    std::map<std::string, std::string> files;
    for (const TableEntry& entry : tableEntries()) {
        std::string header;
        for (const TableColumnSpec& column : entry.layout().columns) header += (header.empty() ? "" : ",") + column.name;
        files["t/" + std::string(entry.fileBase) + ".csv"] = header + "\nt\nn\n";
    }
    return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quietTableEnv();
    static const std::map<std::string, std::string> base = headerOnlySet();
    std::map<std::string, std::string> files = base;
    std::string mapFile;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t tables = tableEntries().size();
    for (size_t start = 0; start < input.size();) {
        size_t stop = input.find('\x1e', start);
        if (stop == std::string::npos) stop = input.size();
        if (stop > start) {
            const unsigned char pick = static_cast<unsigned char>(input[start]);
            const std::string body = input.substr(start + 1, stop - start - 1);
            const size_t index = (pick & 0x7F) % (tables + 1);
            if (index == tables) {
                mapFile = body;
            } else {
                const std::string name = "t/" + std::string(tableEntries()[index].fileBase);
                if (pick & 0x80) {
                    files[name + ".csv"].clear();
                    files[name + ".bin"] = body;
                } else {
                    files[name + ".csv"] = body;
                }
            }
        }
        start = stop + 1;
    }
    tableEnv().readFile = [&](const std::string& path, std::string& content) {
        auto it = files.find(path);
        if (it != files.end()) {
            content = it->second;
            return true;
        }
        if (path.rfind("t/", 0) == 0) return false;
        content = mapFile;
        return true;
    };
    tableEnv().fileExists = [](const std::string&) { return true; };
    TableData::resetForTests();
    TableData::instance()->loadTables("t");
    TableData::resetForTests();
    return 0;
}
