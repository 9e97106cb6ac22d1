/*
 * Maps the singlemonster table's columns to MonsterElement and builds the MonsterTable singleton.
 * The monster stem belongs to MonsterGroupTable instead.
 */
#include "cscommon/table/MonsterTable.h"

namespace {
const TableColumns<MonsterElement>& columnList() {
    // There are nineteen entries: identity and model, attack and skill ids, captain and slot
    // values, four random skills, ATK, HP, one gem and the four colour-named columns FREE, RED,
    // BLUE and YELLOW.
    static const TableColumns<MonsterElement> columns = {
        {"ID", &MonsterElement::ID},
        {"NAME", &MonsterElement::NAME},
        {"MODEL", &MonsterElement::MODEL},
        {"ATTACK", &MonsterElement::ATTACK},
        {"SKILL", &MonsterElement::SKILL},
        {"CAPTAIN1", &MonsterElement::CAPTAIN1},
        {"CAPTAIN2", &MonsterElement::CAPTAIN2},
        {"SLOT", &MonsterElement::SLOT},
        {"RANDOMSKILL1", &MonsterElement::RANDOMSKILL1},
        {"RANDOMSKILL2", &MonsterElement::RANDOMSKILL2},
        {"RANDOMSKILL3", &MonsterElement::RANDOMSKILL3},
        {"RANDOMSKILL4", &MonsterElement::RANDOMSKILL4},
        {"ATK", &MonsterElement::ATK},
        {"HP", &MonsterElement::HP},
        {"GEM1", &MonsterElement::GEM1},
        {"FREE", &MonsterElement::FREE},
        {"RED", &MonsterElement::RED},
        {"BLUE", &MonsterElement::BLUE},
        {"YELLOW", &MonsterElement::YELLOW},
    };
    return columns;
}
}  // namespace

MonsterTable::MonsterTable() : TableBase("singlemonster", columnList()) {}

MonsterTable* MonsterTable::instance() {
    static const ve::platform::NeverDestroyed<MonsterTable> sInstance([](void* at) { return new (at) MonsterTable(); });
    return sInstance.get();
}
