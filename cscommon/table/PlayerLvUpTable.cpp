/*
 * Registers the playerlvup columns LVUPID, LV and TEXT1..TEXT3 for PlayerLvUpElement and builds
 * the PlayerLvUpTable singleton on the first call.
 */
#include "cscommon/table/PlayerLvUpTable.h"

namespace {
const TableColumns<PlayerLvUpElement>& columnList() {
    static const TableColumns<PlayerLvUpElement> columns = {
        {"LVUPID", &PlayerLvUpElement::LVUPID},
        {"LV", &PlayerLvUpElement::LV},
        {"TEXT1", &PlayerLvUpElement::TEXT1},
        {"TEXT2", &PlayerLvUpElement::TEXT2},
        {"TEXT3", &PlayerLvUpElement::TEXT3},
    };
    return columns;
}
}  // namespace

PlayerLvUpTable::PlayerLvUpTable() : TableBase("playerlvup", columnList()) {}

PlayerLvUpTable* PlayerLvUpTable::instance() {
    // Placement-new into the wrapper's storage. The private constructor is reachable here because
    // the lambda sits inside a member function.
    static const ve::platform::NeverDestroyed<PlayerLvUpTable> sInstance([](void* at) { return new (at) PlayerLvUpTable(); });
    return sInstance.get();
}
