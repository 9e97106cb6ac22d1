/*
 * Binds the "towerdisplay" columns, including six enemy slots, to TowerDisplayElement and builds
 * the table on first call to instance().
 */
#include "cscommon/table/TowerDisplayTable.h"

namespace {
const TableColumns<TowerDisplayElement>& columnList() {
    // The list starts with TOWERDISPLAYID, the field that defaults to -1, in place of an ID
    // column.
    static const TableColumns<TowerDisplayElement> columns = {
        {"TOWERDISPLAYID", &TowerDisplayElement::TOWERDISPLAYID},
        {"MAPID", &TowerDisplayElement::MAPID},
        {"LONGSCENCE", &TowerDisplayElement::LONGSCENCE},
        {"LITTLESCENCE", &TowerDisplayElement::LITTLESCENCE},
        {"ENEMY1", &TowerDisplayElement::ENEMY1},
        {"ENEMY2", &TowerDisplayElement::ENEMY2},
        {"ENEMY3", &TowerDisplayElement::ENEMY3},
        {"ENEMY4", &TowerDisplayElement::ENEMY4},
        {"ENEMY5", &TowerDisplayElement::ENEMY5},
        {"ENEMY6", &TowerDisplayElement::ENEMY6},
    };
    return columns;
}
}  // namespace

TowerDisplayTable::TowerDisplayTable() : TableBase("towerdisplay", columnList()) {}

TowerDisplayTable* TowerDisplayTable::instance() {
    static const ve::platform::NeverDestroyed<TowerDisplayTable> sInstance([](void* at) { return new (at) TowerDisplayTable(); });
    return sInstance.get();
}
