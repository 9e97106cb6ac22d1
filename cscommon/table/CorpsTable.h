/*
 * Declares the legion row and its int-keyed table, reached through instance() because the
 * constructor is private.
 */
#pragma once
#include <string>
#include <vector>

#include "cscommon/table/TableBase.h"

// Row of legion.csv / legion.bin.
class CorpsElement {
public:
    // Defaults to -1; CorpsTableUtil takes the largest LV starting from 0, so a row whose LV stays
    // at -1 never raises the maximum corps level.
    int LV = -1;
    int LV1 = 0;
    int TO1 = 0;
    int LV2 = 0;
    int TO2 = 0;
    int LV3 = 0;
    int TO3 = 0;
    int LV4 = 0;
    int TO4 = 0;
    int LV5 = 0;
    int TO5 = 0;
    int LV6 = 0;
    int TO6 = 0;
    int LV7 = 0;
    int TO7 = 0;
    int LV8 = 0;
    int TO8 = 0;
    int LV9 = 0;
    int TO9 = 0;
    int LV10 = 0;
    int TO101 = 0;
    int TO102 = 0;
    bool m_bIsValidate = false;

    bool isValidate() const { return m_bIsValidate; }
    void setIsValidate(bool valid) { m_bIsValidate = valid; }
};

class CorpsTable : public TableBase<CorpsElement, int> {
public:
    static CorpsTable* instance();

    CorpsElement getCorpsElement(int key) const { return getElement(key); }
    const std::vector<CorpsElement>& getAllCorpsElement() { return getAllElements(); }
    bool isHasCorpsElement(int key) const { return isHasElement(key); }

private:
    CorpsTable();
};
