#include "cscommon/table/TableData.h"

#include "cscommon/table/TableEnv.h"
#include "cscommon/table/TableRegistry.h"
#include "cscommon/table/TableUtil.h"
#include "platform/base/VeAssert.h"

TableData* TableData::instance() {
    static TableData sInstance;
    return &sInstance;
}

namespace {
// `<dir>/<name>` into `content`; false when it cannot be read or is empty.
bool readTableFile(const std::string& dir, const std::string& name, std::string& content) {
    VE_ASSERT(!name.empty(), "false");
    return tableEnv().readFile(dir + "/" + name, content) && !content.empty();
}
}  // namespace

std::string TableData::loadFileContent(std::string dir, std::string name) {
    std::string content;
    if (!readTableFile(dir, name, content)) return std::string();
    return content;
}

bool TableData::loadTables(std::string dir) {
    // One buffer serves every file: tables are parsed out of it, so it only grows to the
    // largest file instead of being allocated (and its pages touched) once per table.
    std::string content;
    for (const TableEntry& entry : tableEntries()) {
        const std::string base = entry.fileBase;
        if (readTableFile(dir, base + ".csv", content)) {
            if (!entry.loadCsv(content)) return false;
            continue;
        }
        if (!readTableFile(dir, base + ".bin", content)) {
            showTableMessage(tableNotFoundMessage(base));
            return false;
        }
        if (!entry.loadBin(content)) return false;
    }
    return TableUtil::instance()->initialize();
}

void TableData::resetForTests() {
    for (const TableEntry& entry : tableEntries()) entry.clear();
    TableUtil::resetForTests();
}
