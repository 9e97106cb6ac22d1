// CSV table loader on arbitrary bytes. The first byte picks one of the 42 tables.
#include <cstddef>
#include <cstdint>
#include <string>

#include "cscommon/table/StringOpt.h"
#include "fuzz/TableFuzz.h"
#include "cscommon/table/TableRegistry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    quietTableEnv();
    const TableEntry& entry = tableEntries()[data[0] % tableEntries().size()];
    const std::string content(reinterpret_cast<const char*>(data + 1), size - 1);
    entry.clear();
    if (entry.loadCsv(content)) {
        // Never more rows than data lines.
        const size_t lines = splitByDelims(content, "\r\n").size();
        if (entry.rowsAsText().size() + 3 > lines && !entry.rowsAsText().empty()) __builtin_trap();
    }
    entry.clear();
    return 0;
}
