/*
 * Maps the egg columns onto EggElement and creates the single table for them. The list covers ID,
 * NAME, COIN, two MONEY values, five NUMBER/WEIGHT pairs numbered 0 to 4, and two each of REFRESH,
 * EXTRACT and TIME. It is built once in a function-local static, and instance() constructs the
 * table on its first call.
 */
#include "cscommon/table/EggTable.h"

namespace {
const TableColumns<EggElement>& columnList() {
    static const TableColumns<EggElement> columns = {
        {"ID", &EggElement::ID},
        {"NAME", &EggElement::NAME},
        {"COIN", &EggElement::COIN},
        {"MONEY1", &EggElement::MONEY1},
        {"MONEY2", &EggElement::MONEY2},
        {"NUMBER0", &EggElement::NUMBER0},
        {"WEIGHT0", &EggElement::WEIGHT0},
        {"NUMBER1", &EggElement::NUMBER1},
        {"WEIGHT1", &EggElement::WEIGHT1},
        {"NUMBER2", &EggElement::NUMBER2},
        {"WEIGHT2", &EggElement::WEIGHT2},
        {"NUMBER3", &EggElement::NUMBER3},
        {"WEIGHT3", &EggElement::WEIGHT3},
        {"NUMBER4", &EggElement::NUMBER4},
        {"WEIGHT4", &EggElement::WEIGHT4},
        {"REFRESH1", &EggElement::REFRESH1},
        {"REFRESH2", &EggElement::REFRESH2},
        {"EXTRACT1", &EggElement::EXTRACT1},
        {"EXTRACT2", &EggElement::EXTRACT2},
        {"TIME1", &EggElement::TIME1},
        {"TIME2", &EggElement::TIME2},
    };
    return columns;
}
}  // namespace

EggTable::EggTable() : TableBase("egg", columnList()) {}

EggTable* EggTable::instance() {
    static const ve::platform::NeverDestroyed<EggTable> sInstance([](void* at) { return new (at) EggTable(); });
    return sInstance.get();
}
