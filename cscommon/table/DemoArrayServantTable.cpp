/*
 * Maps the ten firstfightservant columns onto DemoArrayServantElement and creates the table that
 * loads them. Each entry pairs a header text with the member it fills. The list lives in a
 * function-local static so the reference given to TableBase stays valid, and instance() builds the
 * table by placement new on its first call only.
 */
#include "cscommon/table/DemoArrayServantTable.h"

namespace {
const TableColumns<DemoArrayServantElement>& columnList() {
    static const TableColumns<DemoArrayServantElement> columns = {
        {"SEAT", &DemoArrayServantElement::SEAT},
        {"INDEXID", &DemoArrayServantElement::INDEXID},
        {"RANDOMSKILL1", &DemoArrayServantElement::RANDOMSKILL1},
        {"RANDOMSKILL2", &DemoArrayServantElement::RANDOMSKILL2},
        {"RANDOMSKILL3", &DemoArrayServantElement::RANDOMSKILL3},
        {"RANDOMSKILL4", &DemoArrayServantElement::RANDOMSKILL4},
        {"GEM", &DemoArrayServantElement::GEM},
        {"ATK", &DemoArrayServantElement::ATK},
        {"DEF", &DemoArrayServantElement::DEF},
        {"HP", &DemoArrayServantElement::HP},
    };
    return columns;
}
}  // namespace

DemoArrayServantTable::DemoArrayServantTable() : TableBase("firstfightservant", columnList()) {}

DemoArrayServantTable* DemoArrayServantTable::instance() {
    static const ve::platform::NeverDestroyed<DemoArrayServantTable> sInstance([](void* at) { return new (at) DemoArrayServantTable(); });
    return sInstance.get();
}
