/*
 * Maps the five firstfightrune columns onto DemoArrayRuneElement and creates the single table for
 * them. The column list is built once, on first use, and instance() constructs the table on its
 * first call.
 */
#include "cscommon/table/DemoArrayRuneTable.h"

namespace {
const TableColumns<DemoArrayRuneElement>& columnList() {
    static const TableColumns<DemoArrayRuneElement> columns = {
        {"ID", &DemoArrayRuneElement::ID},
        {"MAGIC1", &DemoArrayRuneElement::MAGIC1},
        {"MAGIC2", &DemoArrayRuneElement::MAGIC2},
        {"MAGIC3", &DemoArrayRuneElement::MAGIC3},
        {"MAGIC4", &DemoArrayRuneElement::MAGIC4},
    };
    return columns;
}
}  // namespace

DemoArrayRuneTable::DemoArrayRuneTable() : TableBase("firstfightrune", columnList()) {}

DemoArrayRuneTable* DemoArrayRuneTable::instance() {
    static const ve::platform::NeverDestroyed<DemoArrayRuneTable> sInstance([](void* at) { return new (at) DemoArrayRuneTable(); });
    return sInstance.get();
}
