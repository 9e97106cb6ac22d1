/*
 * Binds the "buff" table's column headings to BuffElement members and gives one shared BuffTable
 * built from that list. BuffTableUtil later reads the SPECIAL, SPECIALTYPE, BLOW and BLOWTYPE
 * members filled here.
 */
#include "cscommon/table/BuffTable.h"

namespace {
const TableColumns<BuffElement>& columnList() {
    // Built once, on the first call; each heading fills the member of the same name.
    static const TableColumns<BuffElement> columns = {
        {"ID", &BuffElement::ID},
        {"TEXT", &BuffElement::TEXT},
        {"LAST", &BuffElement::LAST},
        {"EXCLUSION", &BuffElement::EXCLUSION},
        {"SPECIAL", &BuffElement::SPECIAL},
        {"ATTACKX", &BuffElement::ATTACKX},
        {"ATTACKY", &BuffElement::ATTACKY},
        {"ATTACKTIME", &BuffElement::ATTACKTIME},
        {"SPECIALTYPE", &BuffElement::SPECIALTYPE},
        {"BLOW", &BuffElement::BLOW},
        {"BLOWTYPE", &BuffElement::BLOWTYPE},
        {"BLOWX", &BuffElement::BLOWX},
        {"BLOWY", &BuffElement::BLOWY},
        {"BLOWTIME", &BuffElement::BLOWTIME},
        {"TYPE", &BuffElement::TYPE},
        {"EFFECT", &BuffElement::EFFECT},
        {"MUN", &BuffElement::MUN},
        {"ROUND", &BuffElement::ROUND},
        {"ACT", &BuffElement::ACT},
        {"X", &BuffElement::X},
        {"Y", &BuffElement::Y},
        {"SOLOORNOT", &BuffElement::SOLOORNOT},
        {"BUFFMUSIC", &BuffElement::BUFFMUSIC},
    };
    return columns;
}
}  // namespace

BuffTable::BuffTable() : TableBase("buff", columnList()) {}

BuffTable* BuffTable::instance() {
    // The lambda places the table in the given storage and, being written inside a member, may use
    // the private constructor.
    static const ve::platform::NeverDestroyed<BuffTable> sInstance([](void* at) { return new (at) BuffTable(); });
    return sInstance.get();
}
