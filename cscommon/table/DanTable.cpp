/*
 * Maps the dan columns onto DanElement and creates the table that loads them under the name "dan".
 * The column list is a function-local static, so it is built once and the reference handed to
 * TableBase stays valid. instance() constructs the table by placement new inside its static holder
 * on the first call only. DanTableUtil later scans these rows for the largest ID.
 */
#include "cscommon/table/DanTable.h"

namespace {
const TableColumns<DanElement>& columnList() {
    static const TableColumns<DanElement> columns = {
        {"ID", &DanElement::ID},
        {"NAME", &DanElement::NAME},
        {"PICTURE", &DanElement::PICTURE},
        {"LEVEL", &DanElement::LEVEL},
        {"PRESTIGE", &DanElement::PRESTIGE},
        {"GOLD", &DanElement::GOLD},
        {"PASS", &DanElement::PASS},
        {"DEKARON1", &DanElement::DEKARON1},
        {"DEKARON2", &DanElement::DEKARON2},
        {"DEKARON3", &DanElement::DEKARON3},
        {"DEKARON4", &DanElement::DEKARON4},
        {"DEKARON5", &DanElement::DEKARON5},
        {"DEKARON6", &DanElement::DEKARON6},
        {"TIME", &DanElement::TIME},
        {"NUMBER", &DanElement::NUMBER},
        {"PRICE1", &DanElement::PRICE1},
        {"PRICE2", &DanElement::PRICE2},
        {"PRICE3", &DanElement::PRICE3},
        {"LIMIT", &DanElement::LIMIT},
        {"MONEY", &DanElement::MONEY},
        {"JEWEL", &DanElement::JEWEL},
        {"HP", &DanElement::HP},
        {"ATK", &DanElement::ATK},
    };
    return columns;
}
}  // namespace

DanTable::DanTable() : TableBase("dan", columnList()) {}

DanTable* DanTable::instance() {
    static const ve::platform::NeverDestroyed<DanTable> sInstance([](void* at) { return new (at) DanTable(); });
    return sInstance.get();
}
