/*
 * Registers the monster table's 33 columns against MonsterGroupElement: the group's identity, ten
 * formation slots, four signs, the PHY, EXP and MONEY values, and four reward triples. The table
 * stem is monster, while single monsters live in the separate singlemonster table.
 * MonsterGroupTableUtil later reads the FORMATION and SIGN fields of these rows.
 */
#include "cscommon/table/MonsterGroupTable.h"

namespace {
const TableColumns<MonsterGroupElement>& columnList() {
    // The ID header fills the member Id, whose spelling differs from the ID member the other
    // tables use.
    static const TableColumns<MonsterGroupElement> columns = {
        {"ID", &MonsterGroupElement::Id},
        {"NAME", &MonsterGroupElement::NAME},
        {"CLASS", &MonsterGroupElement::CLASS},
        {"MONSTER", &MonsterGroupElement::MONSTER},
        {"FORMATION1", &MonsterGroupElement::FORMATION1},
        {"FORMATION2", &MonsterGroupElement::FORMATION2},
        {"FORMATION3", &MonsterGroupElement::FORMATION3},
        {"FORMATION4", &MonsterGroupElement::FORMATION4},
        {"FORMATION5", &MonsterGroupElement::FORMATION5},
        {"FORMATION6", &MonsterGroupElement::FORMATION6},
        {"FORMATION7", &MonsterGroupElement::FORMATION7},
        {"FORMATION8", &MonsterGroupElement::FORMATION8},
        {"FORMATION9", &MonsterGroupElement::FORMATION9},
        {"FORMATION10", &MonsterGroupElement::FORMATION10},
        {"SIGN1", &MonsterGroupElement::SIGN1},
        {"SIGN2", &MonsterGroupElement::SIGN2},
        {"SIGN3", &MonsterGroupElement::SIGN3},
        {"SIGN4", &MonsterGroupElement::SIGN4},
        {"PHY", &MonsterGroupElement::PHY},
        {"EXP", &MonsterGroupElement::EXP},
        {"MONEY", &MonsterGroupElement::MONEY},
        {"REWARD1", &MonsterGroupElement::REWARD1},
        {"REWARDNUM1", &MonsterGroupElement::REWARDNUM1},
        {"REWARDRATE1", &MonsterGroupElement::REWARDRATE1},
        {"REWARD2", &MonsterGroupElement::REWARD2},
        {"REWARDNUM2", &MonsterGroupElement::REWARDNUM2},
        {"REWARDRATE2", &MonsterGroupElement::REWARDRATE2},
        {"REWARD3", &MonsterGroupElement::REWARD3},
        {"REWARDNUM3", &MonsterGroupElement::REWARDNUM3},
        {"REWARDRATE3", &MonsterGroupElement::REWARDRATE3},
        {"REWARD4", &MonsterGroupElement::REWARD4},
        {"REWARDNUM4", &MonsterGroupElement::REWARDNUM4},
        {"REWARDRATE4", &MonsterGroupElement::REWARDRATE4},
    };
    return columns;
}
}  // namespace

// Uses the monster stem. The class name and the stem differ, so trace the data by the stem.
MonsterGroupTable::MonsterGroupTable() : TableBase("monster", columnList()) {}

MonsterGroupTable* MonsterGroupTable::instance() {
    static const ve::platform::NeverDestroyed<MonsterGroupTable> sInstance([](void* at) { return new (at) MonsterGroupTable(); });
    return sInstance.get();
}
