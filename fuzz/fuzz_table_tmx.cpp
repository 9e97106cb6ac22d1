// Map-file reader of the cell-map index on arbitrary bytes: it must refuse bad
// structure without crashing, and numbered monsters stay sorted.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cscommon/table/CellMapTableUtil.h"
#include "cscommon/table/TableEnv.h"
#include "cscommon/table/TeleportTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool portals = [] {
        tableEnv().log = [](const std::string&) {};
        return TeleportTable::instance()->loadDataCsv(
            "ID,MAP,TARGET,COORDINATE1,COORDINATE2,PICTURE\nt\nn\n800001,1,2,0,0,p\n800002,2,2,3,2,p\n800003,3,1,0,0,p\n");
    }();
    (void)portals;
    std::vector<MonsterIndex> monsters;
    std::string error;
    if (CellMapTableUtil::readMapFile(std::string(reinterpret_cast<const char*>(data), size), monsters, error)) {
        for (size_t i = 1; i < monsters.size(); ++i)
            if (monsters[i - 1].order > monsters[i].order) __builtin_trap();
    }
    return 0;
}
