/*
 * Derives two results from the loaded corps tables: the largest legion LV and, for each corps-shop
 * row, a list of servant offers stored at the index equal to the row's ID. initialize reads both
 * tables, so it must run after they hold their rows. It appends to the lists without clearing
 * them, and resetForTests empties both results.
 */
#include "cscommon/table/CorpsTableUtil.h"

#include "cscommon/table/CorpsShopTable.h"
#include "cscommon/table/CorpsTable.h"

CorpsTableUtil* CorpsTableUtil::instance() {
    static CorpsTableUtil sInstance;
    return &sInstance;
}

bool CorpsTableUtil::initialize() {
    m_nMaxCorpsLevel = 0;
    for (const CorpsElement& corps : CorpsTable::instance()->getAllCorpsElement())
        if (corps.LV > m_nMaxCorpsLevel) m_nMaxCorpsLevel = corps.LV;
    // IDs are range-checked at load, so the list cannot grow without bound.
    for (const CorpsShopElement& row : CorpsShopTable::instance()->getAllCorpsShopElement()) {
        if (row.ID < 0) continue;
        // Rows with a negative ID are skipped. An ID of 3 on an empty list grows it to four
        // entries, leaving positions 0 to 2 empty unless other rows fill them, and two rows with
        // the same ID add to one list.
        const size_t position = static_cast<size_t>(row.ID);
        if (m_vecShopOffers.size() <= position) m_vecShopOffers.resize(position + 1);
        const int heroes[] = {row.HERO1,  row.HERO2,  row.HERO3,  row.HERO4,  row.HERO5,  row.HERO6,  row.HERO7,
                              row.HERO8,  row.HERO9,  row.HERO10, row.HERO11, row.HERO12, row.HERO13, row.HERO14,
                              row.HERO15, row.HERO16, row.HERO17, row.HERO18, row.HERO19, row.HERO20, row.HERO21,
                              row.HERO22, row.HERO23, row.HERO24, row.HERO25, row.HERO26, row.HERO27, row.HERO28,
                              row.HERO29, row.HERO30, row.HERO31, row.HERO32, row.HERO33, row.HERO34, row.HERO35,
                              row.HERO36, row.HERO37, row.HERO38, row.HERO39, row.HERO40, row.HERO41, row.HERO42};
        for (int hero : heroes) {
            if (hero < 1) continue;
            PBCorpsShopServantWraper offer;
            offer.setServantTypeId(hero);
            offer.setPrice(row.MONEY);
            m_vecShopOffers[position].push_back(offer);
        }
    }
    return true;
}

void CorpsTableUtil::resetForTests() {
    m_nMaxCorpsLevel = 0;
    m_vecShopOffers.clear();
}
