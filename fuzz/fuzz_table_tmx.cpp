// Map-file reader of the cell-map index on arbitrary bytes: it must refuse bad
// structure without crashing, and numbered monsters stay sorted.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cscommon/table/CellMapTableUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<MonsterIndex> monsters;
    std::string error;
    if (CellMapTableUtil::readMapFile(std::string(reinterpret_cast<const char*>(data), size), monsters, error)) {
        for (size_t i = 1; i < monsters.size(); ++i)
            if (monsters[i - 1].order > monsters[i].order) __builtin_trap();
    }
    return 0;
}
