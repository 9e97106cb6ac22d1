/*
 * Binds each ramdonbattlec column to a RamdonbattleElement field and provides the table's single
 * instance. The order of the list sets the column layout that TableBase hands to both loaders. Its
 * first entry, RANDOMBATTLEID, is the int key that every row is stored under, and TableBase's
 * constructor asserts that this key is an int field.
 */
#include "cscommon/table/RamdonbattleTable.h"

namespace {
// The list is a function-local static, so it is built on its first use, whatever order the static
// objects start in.
const TableColumns<RamdonbattleElement>& columnList() {
    static const TableColumns<RamdonbattleElement> columns = {
        {"RANDOMBATTLEID", &RamdonbattleElement::RANDOMBATTLEID},
        {"MAP", &RamdonbattleElement::MAP},
        {"PLAYERGRADE", &RamdonbattleElement::PLAYERGRADE},
        {"NAME", &RamdonbattleElement::NAME},
        {"DES", &RamdonbattleElement::DES},
        {"BG", &RamdonbattleElement::BG},
        {"BATTLEBG", &RamdonbattleElement::BATTLEBG},
        {"MONSTER1", &RamdonbattleElement::MONSTER1},
        {"MONSTER2", &RamdonbattleElement::MONSTER2},
        {"MONSTER3", &RamdonbattleElement::MONSTER3},
        {"MONSTER4", &RamdonbattleElement::MONSTER4},
        {"MONSTER5", &RamdonbattleElement::MONSTER5},
        {"REWORD1", &RamdonbattleElement::REWORD1},
        {"REWORD2", &RamdonbattleElement::REWORD2},
        {"REWORD3", &RamdonbattleElement::REWORD3},
        {"REWORD4", &RamdonbattleElement::REWORD4},
        {"REWORD5", &RamdonbattleElement::REWORD5},
    };
    return columns;
}
}  // namespace

// The file base name goes into the layout that the CSV and binary loaders parse against.
RamdonbattleTable::RamdonbattleTable() : TableBase("ramdonbattlec", columnList()) {}

RamdonbattleTable* RamdonbattleTable::instance() {
    // The lambda constructs the table in the storage that NeverDestroyed supplies; a member
    // function can reach the private constructor.
    static const ve::platform::NeverDestroyed<RamdonbattleTable> sInstance([](void* at) { return new (at) RamdonbattleTable(); });
    return sInstance.get();
}
