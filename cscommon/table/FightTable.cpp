/*
 * Maps the three fight columns, ID, NAME and NUM, onto FightElement and creates the table, built
 * on first call, from which FightTableUtil reads its weights.
 */
#include "cscommon/table/FightTable.h"

namespace {
const TableColumns<FightElement>& columnList() {
    static const TableColumns<FightElement> columns = {
        {"ID", &FightElement::ID},
        {"NAME", &FightElement::NAME},
        {"NUM", &FightElement::NUM},
    };
    return columns;
}
}  // namespace

FightTable::FightTable() : TableBase("fight", columnList()) {}

FightTable* FightTable::instance() {
    static const ve::platform::NeverDestroyed<FightTable> sInstance([](void* at) { return new (at) FightTable(); });
    return sInstance.get();
}
