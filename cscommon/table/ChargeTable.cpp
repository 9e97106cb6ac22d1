/*
 * Binds the "charge" table's column headings to ChargeElement members and gives one shared
 * ChargeTable, built from that list on the first instance() call.
 */
#include "cscommon/table/ChargeTable.h"

namespace {
const TableColumns<ChargeElement>& columnList() {
    // Each heading fills the member of the same name; the list is built once.
    static const TableColumns<ChargeElement> columns = {
        {"CHARGEID", &ChargeElement::CHARGEID},
        {"POSITION", &ChargeElement::POSITION},
        {"RMB", &ChargeElement::RMB},
        {"DIAMOND", &ChargeElement::DIAMOND},
        {"LISTNAME", &ChargeElement::LISTNAME},
        {"ICON", &ChargeElement::ICON},
        {"LISTDES", &ChargeElement::LISTDES},
        {"TYPE", &ChargeElement::TYPE},
        {"REALDIAMOND", &ChargeElement::REALDIAMOND},
        {"DIAMOND1", &ChargeElement::DIAMOND1},
        {"LISTDES1", &ChargeElement::LISTDES1},
    };
    return columns;
}
}  // namespace

ChargeTable::ChargeTable() : TableBase("charge", columnList()) {}

ChargeTable* ChargeTable::instance() {
    // The lambda places the table in the given storage.
    static const ve::platform::NeverDestroyed<ChargeTable> sInstance([](void* at) { return new (at) ChargeTable(); });
    return sInstance.get();
}
