/*
 * Maps the optional table's NUMBER, DES and VALUE headers to OptionalElement and creates the
 * single OptionalTable lazily.
 */
#include "cscommon/table/OptionalTable.h"

namespace {
const TableColumns<OptionalElement>& columnList() {
    static const TableColumns<OptionalElement> columns = {
        {"NUMBER", &OptionalElement::NUMBER},
        {"DES", &OptionalElement::DES},
        {"VALUE", &OptionalElement::VALUE},
    };
    return columns;
}
}  // namespace

OptionalTable::OptionalTable() : TableBase("optional", columnList()) {}

OptionalTable* OptionalTable::instance() {
    // Returns the same pointer on every call after the first.
    static const ve::platform::NeverDestroyed<OptionalTable> sInstance([](void* at) { return new (at) OptionalTable(); });
    return sInstance.get();
}
