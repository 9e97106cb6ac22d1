/*
 * Maps the legion columns onto CorpsElement and creates the single table that holds them, built on
 * its first instance() call. The columns run LV, then LVn/TOn pairs for 1 to 9, then LV10 followed
 * by TO101 and TO102 in place of a single TO10. CorpsTableUtil reads only LV from these rows.
 */
#include "cscommon/table/CorpsTable.h"

namespace {
const TableColumns<CorpsElement>& columnList() {
    static const TableColumns<CorpsElement> columns = {
        {"LV", &CorpsElement::LV},
        {"LV1", &CorpsElement::LV1},
        {"TO1", &CorpsElement::TO1},
        {"LV2", &CorpsElement::LV2},
        {"TO2", &CorpsElement::TO2},
        {"LV3", &CorpsElement::LV3},
        {"TO3", &CorpsElement::TO3},
        {"LV4", &CorpsElement::LV4},
        {"TO4", &CorpsElement::TO4},
        {"LV5", &CorpsElement::LV5},
        {"TO5", &CorpsElement::TO5},
        {"LV6", &CorpsElement::LV6},
        {"TO6", &CorpsElement::TO6},
        {"LV7", &CorpsElement::LV7},
        {"TO7", &CorpsElement::TO7},
        {"LV8", &CorpsElement::LV8},
        {"TO8", &CorpsElement::TO8},
        {"LV9", &CorpsElement::LV9},
        {"TO9", &CorpsElement::TO9},
        {"LV10", &CorpsElement::LV10},
        {"TO101", &CorpsElement::TO101},
        {"TO102", &CorpsElement::TO102},
    };
    return columns;
}
}  // namespace

CorpsTable::CorpsTable() : TableBase("legion", columnList()) {}

CorpsTable* CorpsTable::instance() {
    static const ve::platform::NeverDestroyed<CorpsTable> sInstance([](void* at) { return new (at) CorpsTable(); });
    return sInstance.get();
}
