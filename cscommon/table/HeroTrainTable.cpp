/*
 * Binds the NUMBER, JOB, LEVEL, ITEMID and COUNT headers of the herotrain table to
 * HeroTrainElement and builds its singleton on first use.
 */
#include "cscommon/table/HeroTrainTable.h"

namespace {
const TableColumns<HeroTrainElement>& columnList() {
    static const TableColumns<HeroTrainElement> columns = {
        {"NUMBER", &HeroTrainElement::NUMBER},
        {"JOB", &HeroTrainElement::JOB},
        {"LEVEL", &HeroTrainElement::LEVEL},
        {"ITEMID", &HeroTrainElement::ITEMID},
        {"COUNT", &HeroTrainElement::COUNT},
    };
    return columns;
}
}  // namespace

// Hands TableBase the herotrain stem together with the static column list.
HeroTrainTable::HeroTrainTable() : TableBase("herotrain", columnList()) {}

HeroTrainTable* HeroTrainTable::instance() {
    static const ve::platform::NeverDestroyed<HeroTrainTable> sInstance([](void* at) { return new (at) HeroTrainTable(); });
    return sInstance.get();
}
