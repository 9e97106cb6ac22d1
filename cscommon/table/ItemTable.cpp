/*
 * Maps the item table's ID, NAME and RESOURCES headers to ItemElement members and creates the one
 * ItemTable instance on demand.
 */
#include "cscommon/table/ItemTable.h"

namespace {
const TableColumns<ItemElement>& columnList() {
    static const TableColumns<ItemElement> columns = {
        {"ID", &ItemElement::ID},
        {"NAME", &ItemElement::NAME},
        {"RESOURCES", &ItemElement::RESOURCES},
    };
    // This is always the same static object, so the returned reference stays valid.
    return columns;
}
}  // namespace

ItemTable::ItemTable() : TableBase("item", columnList()) {}

ItemTable* ItemTable::instance() {
    static const ve::platform::NeverDestroyed<ItemTable> sInstance([](void* at) { return new (at) ItemTable(); });
    return sInstance.get();
}
