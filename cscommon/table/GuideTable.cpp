/*
 * Maps the guideid table's column headers to GuideElement members and builds the single GuideTable
 * from them.
 */
#include "cscommon/table/GuideTable.h"

namespace {
const TableColumns<GuideElement>& columnList() {
    static const TableColumns<GuideElement> columns = {
        {"ID", &GuideElement::ID},
        {"SENTENCE", &GuideElement::SENTENCE},
        {"MODEL", &GuideElement::MODEL},
        {"SOUND", &GuideElement::SOUND},
    };
    return columns;
}
}  // namespace

GuideTable::GuideTable() : TableBase("guideid", columnList()) {}

GuideTable* GuideTable::instance() {
    // Built once, on the first call; the lambda placement-news the table into the storage it is
    // handed.
    static const ve::platform::NeverDestroyed<GuideTable> sInstance([](void* at) { return new (at) GuideTable(); });
    return sInstance.get();
}
