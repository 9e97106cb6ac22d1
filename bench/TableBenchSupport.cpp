#include "bench/TableBenchSupport.h"

#include <cstdint>
#include <cstdlib>

#include "cscommon/table/TableBinReader.h"
#include "cscommon/table/TableEnv.h"
#include "cscommon/table/TableRegistry.h"

void clearTables()
{
    for (const TableEntry& entry : tableEntries()) entry.clear();
    // The texts just freed wait in malloc's fast lists until the next request of a kilobyte or
    // more merges them (glibc); that is the emptying's work, so one such request is made here
    // and the next load is timed without it.
    void* volatile block = std::malloc(4096);
    std::free(block);
}

bool loadTableFiles(const std::string& dir, bool csv)
{
    std::string content;
    for (const TableEntry& entry : tableEntries()) {
        if (!readFileBytes(dir + "/" + entry.fileBase + (csv ? ".csv" : ".bin"), content)) return false;
        if (!(csv ? entry.loadCsv(content) : entry.loadBin(content))) return false;
    }
    return true;
}

unsigned long long decodeTableFilesLimit(const std::string& dir)
{
    unsigned long long sum = 1;
    std::string content;
    for (const TableEntry& entry : tableEntries()) {
        if (!readFileBytes(dir + "/" + entry.fileBase + ".bin", content)) return 0;
        const uint8_t* p = reinterpret_cast<const uint8_t*>(content.data());
        const uint8_t* const end = p + content.size();
        int columns = 0, rows = 0, value = 0;
        p = readBinInt(&columns, p, end);
        p = readBinInt(&rows, p, end);
        for (int c = 0; p && c < columns; ++c) {
            p = readBinInt(&value, p, end);
            if (p) p += value;  // the name's bytes
            p = readBinInt(&value, p, end);
        }
        const auto& columnsOf = entry.layout().columns;
        for (int r = 0; p && r < rows; ++r) {
            for (const auto& column : columnsOf) {
                p = readBinInt(&value, p, end);
                if (!p) break;
                if (column.isString) {
                    if (value < 0 || value > end - p) return 0;
                    p += value;
                }
                sum += static_cast<unsigned>(value);
            }
        }
        if (!p) return 0;
    }
    return sum;
}
