/*
 * Lists the master table's columns for MasterElement, from LV through GIVEPHY, and builds the
 * MasterTable singleton over them.
 */
#include "cscommon/table/MasterTable.h"

namespace {
const TableColumns<MasterElement>& columnList() {
    // There are fourteen entries, in MasterElement's field order. Header strings and member names
    // are separate, so a member can carry a name other than its header.
    static const TableColumns<MasterElement> columns = {
        {"LV", &MasterElement::LV},
        {"EXP", &MasterElement::EXP},
        {"PHY", &MasterElement::PHY},
        {"REPLY1", &MasterElement::REPLY1},
        {"REPLY2", &MasterElement::REPLY2},
        {"NUM", &MasterElement::NUM},
        {"DEP", &MasterElement::DEP},
        {"ALT", &MasterElement::ALT},
        {"SKILL", &MasterElement::SKILL},
        {"SIGN", &MasterElement::SIGN},
        {"FIREND", &MasterElement::FIREND},
        {"FETCHPHY", &MasterElement::FETCHPHY},
        {"GIVEPHY", &MasterElement::GIVEPHY},
        {"PHY", &MasterElement::PHY2},
    };
    return columns;
}
}  // namespace

// The stem passed here matches the master.csv / master.bin name in the header comment.
MasterTable::MasterTable() : TableBase("master", columnList()) {}

MasterTable* MasterTable::instance() {
    static const ve::platform::NeverDestroyed<MasterTable> sInstance([](void* at) { return new (at) MasterTable(); });
    return sInstance.get();
}
