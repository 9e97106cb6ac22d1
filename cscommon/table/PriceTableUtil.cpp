/*
 * Reads corps contribution limits from the price table singleton; the price row id is kind + 7, so
 * kind 2 reads row 9.
 */
#include "cscommon/table/PriceTableUtil.h"

#include "cscommon/table/PriceTable.h"

PriceTableUtil* PriceTableUtil::instance() {
    static PriceTableUtil sInstance;
    return &sInstance;
}

int PriceTableUtil::getCorpsContributeLimit(int kind) const {
    if (kind < 1 || kind > 3) return 0;
    const PriceElement price = PriceTable::instance()->getPriceElement(kind + 7);
    return price.isValidate() ? price.LIMIT : 0;
}
