// .bin table loader on arbitrary bytes. The first byte picks one of the 42 tables; counts
// and lengths in the input must never cause a read past its end or a huge allocation.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/TableFuzz.h"
#include "cscommon/table/TableRegistry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    quietTableEnv();
    const TableEntry& entry = tableEntries()[data[0] % tableEntries().size()];
    entry.clear();
    entry.loadBin(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    entry.clear();
    return 0;
}
