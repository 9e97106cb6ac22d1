/*
 * Fills the compound list from the loaded rune table. Each initialize call appends, so a second
 * call without resetForTests lists each rune twice.
 */
#include "cscommon/table/RuneTableUtil.h"

RuneTableUtil* RuneTableUtil::instance() {
    static RuneTableUtil sInstance;
    return &sInstance;
}

bool RuneTableUtil::initialize() {
    for (const RuneElement& rune : RuneTable::instance()->getAllRuneElement())
        if (rune.FORMULA1 == 2) m_vecCompoundRunes.push_back(rune);
    return true;
}
