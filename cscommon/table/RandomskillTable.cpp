/*
 * Binds the randomskill columns to RandomskillElement fields and provides the table's single
 * instance. HEROID comes first, so it is the int key of each row. The other fifteen columns fill
 * RANDOMSKILL1..15 in file order. The list's order decides the layout that the loaders parse
 * against.
 */
#include "cscommon/table/RandomskillTable.h"

namespace {
// Built once, on first use. TableBase keeps its own copy of the list.
const TableColumns<RandomskillElement>& columnList() {
    static const TableColumns<RandomskillElement> columns = {
        {"HEROID", &RandomskillElement::HEROID},
        {"RANDOMSKILL1", &RandomskillElement::RANDOMSKILL1},
        {"RANDOMSKILL2", &RandomskillElement::RANDOMSKILL2},
        {"RANDOMSKILL3", &RandomskillElement::RANDOMSKILL3},
        {"RANDOMSKILL4", &RandomskillElement::RANDOMSKILL4},
        {"RANDOMSKILL5", &RandomskillElement::RANDOMSKILL5},
        {"RANDOMSKILL6", &RandomskillElement::RANDOMSKILL6},
        {"RANDOMSKILL7", &RandomskillElement::RANDOMSKILL7},
        {"RANDOMSKILL8", &RandomskillElement::RANDOMSKILL8},
        {"RANDOMSKILL9", &RandomskillElement::RANDOMSKILL9},
        {"RANDOMSKILL10", &RandomskillElement::RANDOMSKILL10},
        {"RANDOMSKILL11", &RandomskillElement::RANDOMSKILL11},
        {"RANDOMSKILL12", &RandomskillElement::RANDOMSKILL12},
        {"RANDOMSKILL13", &RandomskillElement::RANDOMSKILL13},
        {"RANDOMSKILL14", &RandomskillElement::RANDOMSKILL14},
        {"RANDOMSKILL15", &RandomskillElement::RANDOMSKILL15},
    };
    return columns;
}
}  // namespace

// The base name "randomskill" locates the file for both the text loader and the binary loader.
RandomskillTable::RandomskillTable() : TableBase("randomskill", columnList()) {}

RandomskillTable* RandomskillTable::instance() {
    // The table is placement-constructed once, in storage that NeverDestroyed owns, through the
    // private constructor.
    static const ve::platform::NeverDestroyed<RandomskillTable> sInstance([](void* at) { return new (at) RandomskillTable(); });
    return sInstance.get();
}
