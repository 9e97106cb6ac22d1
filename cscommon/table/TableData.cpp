#include "cscommon/table/TableData.h"

#include "cscommon/table/TableEnv.h"
#include "cscommon/table/TableRegistry.h"
#include "cscommon/table/TableUtil.h"
#include "platform/base/VeAssert.h"

TableData* TableData::instance() {
    static TableData sInstance;
    return &sInstance;
}

std::string TableData::loadFileContent(std::string dir, std::string name) {
    VE_ASSERT(!name.empty(), "false");
    std::string content;
    if (!tableEnv().readFile(dir + "/" + name, content)) return std::string();
    return content;
}

bool TableData::loadTables(std::string dir) {
    for (const TableEntry& entry : tableEntries()) {
        const std::string base = entry.fileBase;
        std::string content = loadFileContent(dir, base + ".csv");
        if (!content.empty()) {
            if (!entry.loadCsv(std::move(content))) return false;
            continue;
        }
        content = loadFileContent(dir, base + ".bin");
        if (content.empty()) {
            showTableMessage(tableNotFoundMessage(base));
            return false;
        }
        if (!entry.loadBin(std::move(content))) return false;
    }
    return TableUtil::instance()->initialize();
}

void TableData::resetForTests() {
    for (const TableEntry& entry : tableEntries()) entry.clear();
    TableUtil::resetForTests();
}
