/*
 * Binds the "map" table's column headings to CellMapElement members and gives one shared
 * CellMapTable built from that list.
 */
#include "cscommon/table/CellMapTable.h"

namespace {
const TableColumns<CellMapElement>& columnList() {
    // Two headings differ from their members: CHAPTER fills Chapter and POINT fills Section, which
    // CellMapTableUtil groups tower rows by.
    static const TableColumns<CellMapElement> columns = {
        {"ID", &CellMapElement::ID},
        {"TEXT", &CellMapElement::TEXT},
        {"SCENE", &CellMapElement::SCENE},
        {"TYPE", &CellMapElement::TYPE},
        {"CHAPTER", &CellMapElement::Chapter},
        {"POINT", &CellMapElement::Section},
        {"CLASS", &CellMapElement::CLASS},
        {"NAME", &CellMapElement::NAME},
        {"COORDINATE1", &CellMapElement::COORDINATE1},
        {"COORDINATE2", &CellMapElement::COORDINATE2},
        {"PICTURE", &CellMapElement::PICTURE},
        {"FIND", &CellMapElement::FIND},
        {"DATE", &CellMapElement::DATE},
        {"DES", &CellMapElement::DES},
    };
    return columns;
}
}  // namespace

CellMapTable::CellMapTable() : TableBase("map", columnList()) {}

CellMapTable* CellMapTable::instance() {
    // Placement-constructs the table in the given storage on the first call.
    static const ve::platform::NeverDestroyed<CellMapTable> sInstance([](void* at) { return new (at) CellMapTable(); });
    return sInstance.get();
}
