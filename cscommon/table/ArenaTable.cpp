/*
 * Binds the "arena" table's column headings to ArenaElement members and gives one shared
 * ArenaTable built from that list.
 */
#include "cscommon/table/ArenaTable.h"

namespace {
const TableColumns<ArenaElement>& columnList() {
    // A local static, built once on the first call; each heading fills the member of the same
    // name.
    static const TableColumns<ArenaElement> columns = {
        {"ID", &ArenaElement::ID},
        {"FIGHT1", &ArenaElement::FIGHT1},
        {"FIGHT2", &ArenaElement::FIGHT2},
        {"ARENA", &ArenaElement::ARENA},
        {"RING", &ArenaElement::RING},
        {"SCORE1", &ArenaElement::SCORE1},
        {"PRESTIGE1", &ArenaElement::PRESTIGE1},
        {"SCORE2", &ArenaElement::SCORE2},
        {"PRESTIGE2", &ArenaElement::PRESTIGE2},
        {"SCORE3", &ArenaElement::SCORE3},
        {"PRESTIGE3", &ArenaElement::PRESTIGE3},
        {"SCORE4", &ArenaElement::SCORE4},
        {"PRESTIGE4", &ArenaElement::PRESTIGE4},
        {"PRESTIGE", &ArenaElement::PRESTIGE},
        {"TIME", &ArenaElement::TIME},
        {"MONEY1", &ArenaElement::MONEY1},
        {"MONEY2", &ArenaElement::MONEY2},
        {"SCORE5", &ArenaElement::SCORE5},
    };
    return columns;
}
}  // namespace

ArenaTable::ArenaTable() : TableBase("arena", columnList()) {}

ArenaTable* ArenaTable::instance() {
    // The lambda builds the table in the storage it is given; because it is written inside a
    // member, it may call the private constructor.
    static const ve::platform::NeverDestroyed<ArenaTable> sInstance([](void* at) { return new (at) ArenaTable(); });
    return sInstance.get();
}
