/*
 * Binds each column name of the vipprerogative table to the VipprerogativeElement field it fills.
 * The singleton table is built from that list and the table name "vipprerogative".
 */
#include "cscommon/table/VipprerogativeTable.h"

namespace {
const TableColumns<VipprerogativeElement>& columnList() {
    // Built on the first call and kept for the rest of the run, so the reference returned stays
    // valid for as long as the table holds it.
    static const TableColumns<VipprerogativeElement> columns = {
        {"VIPID", &VipprerogativeElement::VIPID},
        {"PRICE", &VipprerogativeElement::PRICE},
        {"DIAMOND", &VipprerogativeElement::DIAMOND},
        {"GOLD", &VipprerogativeElement::GOLD},
        {"BUYPOWER", &VipprerogativeElement::BUYPOWER},
        {"BUYGOLD", &VipprerogativeElement::BUYGOLD},
        {"DUNGEON1", &VipprerogativeElement::DUNGEON1},
        {"DUNGEON2", &VipprerogativeElement::DUNGEON2},
        {"TOWER", &VipprerogativeElement::TOWER},
        {"RANDOM", &VipprerogativeElement::RANDOM},
        {"ARENA", &VipprerogativeElement::ARENA},
        {"GROUP", &VipprerogativeElement::GROUP},
    };
    return columns;
}
}  // namespace

VipprerogativeTable::VipprerogativeTable() : TableBase("vipprerogative", columnList()) {}

VipprerogativeTable* VipprerogativeTable::instance() {
    // The lambda builds the table in place on the first call, and every later call returns that
    // same object.
    static const ve::platform::NeverDestroyed<VipprerogativeTable> sInstance([](void* at) { return new (at) VipprerogativeTable(); });
    return sInstance.get();
}
