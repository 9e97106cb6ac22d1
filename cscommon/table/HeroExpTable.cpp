/*
 * Registers the six heroexp columns, LEVEL plus the letter columns D, C, B, A and S, against
 * HeroExpElement members and exposes one lazily built HeroExpTable.
 */
#include "cscommon/table/HeroExpTable.h"

namespace {
const TableColumns<HeroExpElement>& columnList() {
    static const TableColumns<HeroExpElement> columns = {
        {"LEVEL", &HeroExpElement::LEVEL},
        {"D", &HeroExpElement::D},
        {"C", &HeroExpElement::C},
        {"B", &HeroExpElement::B},
        {"A", &HeroExpElement::A},
        {"S", &HeroExpElement::S},
    };
    return columns;
}
}  // namespace

// Passes the same stem as the heroexp.csv / heroexp.bin files named in the header.
HeroExpTable::HeroExpTable() : TableBase("heroexp", columnList()) {}

HeroExpTable* HeroExpTable::instance() {
    static const ve::platform::NeverDestroyed<HeroExpTable> sInstance([](void* at) { return new (at) HeroExpTable(); });
    return sInstance.get();
}
