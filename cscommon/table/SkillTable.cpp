/*
 * Binds the skill table's columns to SkillElement fields and provides its single instance. ID
 * comes first and is the int key. SkillTableUtil joins these rows with buff rows after loading.
 */
#include "cscommon/table/SkillTable.h"

namespace {
const TableColumns<SkillElement>& columnList() {
    static const TableColumns<SkillElement> columns = {
        {"ID", &SkillElement::ID},
        {"NAME", &SkillElement::NAME},
        {"TEXT", &SkillElement::TEXT},
        {"CLASS", &SkillElement::CLASS},
        {"LV", &SkillElement::LV},
        {"ICON", &SkillElement::ICON},
        {"RANDOM", &SkillElement::RANDOM},
        {"EXCLUSION", &SkillElement::EXCLUSION},
        {"DISTANCE", &SkillElement::DISTANCE},
        {"TONE", &SkillElement::TONE},
        {"GOAL", &SkillElement::GOAL},
        {"BUFF", &SkillElement::BUFF},
        {"TIME", &SkillElement::TIME},
        {"ODDS", &SkillElement::ODDS},
        {"ACT", &SkillElement::ACT},
        {"SON", &SkillElement::SON},
        {"DISPLAY", &SkillElement::DISPLAY},
    };
    return columns;
}
}  // namespace

// "skill" is the file base name for both the CSV loader and the binary loader.
SkillTable::SkillTable() : TableBase("skill", columnList()) {}

SkillTable* SkillTable::instance() {
    static const ve::platform::NeverDestroyed<SkillTable> sInstance([](void* at) { return new (at) SkillTable(); });
    return sInstance.get();
}
