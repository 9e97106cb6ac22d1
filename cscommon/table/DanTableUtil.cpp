/*
 * Records the largest dan ID; because the scan starts from 1, an empty table or only smaller IDs
 * still yield 1.
 */
#include "cscommon/table/DanTableUtil.h"

#include "cscommon/table/DanTable.h"

DanTableUtil* DanTableUtil::instance() {
    static DanTableUtil sInstance;
    return &sInstance;
}

bool DanTableUtil::initialize() {
    m_nMaxDanId = 1;
    for (const DanElement& dan : DanTable::instance()->getAllDanElement())
        if (dan.ID > m_nMaxDanId) m_nMaxDanId = dan.ID;
    return true;
}
