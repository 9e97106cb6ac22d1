/*
 * Binds the "vip" columns to VIPElement and builds the single VIPTable in place on first use.
 */
#include "cscommon/table/VIPTable.h"

namespace {
const TableColumns<VIPElement>& columnList() {
    // After VIPID, the columns run PRICE through GROUP in the same order as kinds 1 to 13 in
    // TableUtil::getVipValue.
    static const TableColumns<VIPElement> columns = {
        {"VIPID", &VIPElement::VIPID},
        {"PRICE", &VIPElement::PRICE},
        {"PASS", &VIPElement::PASS},
        {"SWEEP", &VIPElement::SWEEP},
        {"DIAMOND", &VIPElement::DIAMOND},
        {"GOLD", &VIPElement::GOLD},
        {"BUYPOWER", &VIPElement::BUYPOWER},
        {"BUYGOLD", &VIPElement::BUYGOLD},
        {"DUNGEON1", &VIPElement::DUNGEON1},
        {"DUNGEON2", &VIPElement::DUNGEON2},
        {"TOWER", &VIPElement::TOWER},
        {"RANDOM", &VIPElement::RANDOM},
        {"ARENA", &VIPElement::ARENA},
        {"GROUP", &VIPElement::GROUP},
    };
    return columns;
}
}  // namespace

VIPTable::VIPTable() : TableBase("vip", columnList()) {}

VIPTable* VIPTable::instance() {
    static const ve::platform::NeverDestroyed<VIPTable> sInstance([](void* at) { return new (at) VIPTable(); });
    return sInstance.get();
}
