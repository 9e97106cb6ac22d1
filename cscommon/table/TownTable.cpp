/*
 * Maps the four "town" columns onto TownElement and builds the single TownTable in place on first
 * use.
 */
#include "cscommon/table/TownTable.h"

namespace {
const TableColumns<TownElement>& columnList() {
    static const TableColumns<TownElement> columns = {
        {"ID", &TownElement::ID},
        {"TEXT", &TownElement::TEXT},
        {"PICTURECLOSED", &TownElement::PICTURECLOSED},
        {"PICTUREOPEN", &TownElement::PICTUREOPEN},
    };
    return columns;
}
}  // namespace

TownTable::TownTable() : TableBase("town", columnList()) {}

TownTable* TownTable::instance() {
    static const ve::platform::NeverDestroyed<TownTable> sInstance([](void* at) { return new (at) TownTable(); });
    return sInstance.get();
}
