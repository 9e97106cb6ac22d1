/*
 * Lists every hero column, from ID through MONEY, as a header-to-member pair for HeroElement, and
 * constructs the HeroTable singleton over that list. The list sits in an unnamed namespace, so
 * each table's file can define its own columnList without clashing at link time. Construction
 * happens once, on the first instance() call.
 */
#include "cscommon/table/HeroTable.h"

namespace {
const TableColumns<HeroElement>& columnList() {
    // Each entry pairs a header string with a pointer to the HeroElement member it fills; the list
    // mixes int and std::string members.
    static const TableColumns<HeroElement> columns = {
        {"ID", &HeroElement::ID},
        {"MODEL", &HeroElement::MODEL},
        {"NAME", &HeroElement::NAME},
        {"EGG1", &HeroElement::EGG1},
        {"EGG2", &HeroElement::EGG2},
        {"EGG3", &HeroElement::EGG3},
        {"TITLE", &HeroElement::TITLE},
        {"TEXT", &HeroElement::TEXT},
        {"ATTACK", &HeroElement::ATTACK},
        {"SKILL", &HeroElement::SKILL},
        {"CAPTAIN1", &HeroElement::CAPTAIN1},
        {"CAPTAIN2", &HeroElement::CAPTAIN2},
        {"SLOT", &HeroElement::SLOT},
        {"INSLOT1", &HeroElement::INSLOT1},
        {"INSLOT2", &HeroElement::INSLOT2},
        {"GEM1", &HeroElement::GEM1},
        {"GEM2", &HeroElement::GEM2},
        {"GEM3", &HeroElement::GEM3},
        {"GEM4", &HeroElement::GEM4},
        {"EVA1", &HeroElement::EVA1},
        {"EVA2", &HeroElement::EVA2},
        {"EVA3", &HeroElement::EVA3},
        {"EVA4", &HeroElement::EVA4},
        {"EVA5", &HeroElement::EVA5},
        {"HP1", &HeroElement::HP1},
        {"HP2", &HeroElement::HP2},
        {"ATK1", &HeroElement::ATK1},
        {"ATK2", &HeroElement::ATK2},
        {"DEF1", &HeroElement::DEF1},
        {"DEF2", &HeroElement::DEF2},
        {"LVHP1", &HeroElement::LVHP1},
        {"LVHP2", &HeroElement::LVHP2},
        {"LVATK1", &HeroElement::LVATK1},
        {"LVATK2", &HeroElement::LVATK2},
        {"LVDEF1", &HeroElement::LVDEF1},
        {"LVDEF2", &HeroElement::LVDEF2},
        {"FREE", &HeroElement::FREE},
        {"RED", &HeroElement::RED},
        {"BLUE", &HeroElement::BLUE},
        {"YELLOW", &HeroElement::YELLOW},
        {"EXP", &HeroElement::EXP},
        {"MONEY", &HeroElement::MONEY},
    };
    return columns;
}
}  // namespace

HeroTable::HeroTable() : TableBase("hero", columnList()) {}

HeroTable* HeroTable::instance() {
    // The constructor is private, so this lambda is the only place shown that builds a HeroTable.
    // Because it is written inside instance(), it has member access.
    static const ve::platform::NeverDestroyed<HeroTable> sInstance([](void* at) { return new (at) HeroTable(); });
    return sInstance.get();
}
