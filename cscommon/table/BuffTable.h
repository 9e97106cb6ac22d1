/*
 * Declares the buff row and the int-keyed table class whose getters forward to TableBase. Integer
 * members default to 0, ID to -1, and text members start empty.
 */
#pragma once
#include <string>
#include <vector>

#include "cscommon/table/TableBase.h"

// Row of buff.csv / buff.bin.
class BuffElement {
public:
    int ID = -1;
    std::string TEXT;
    int LAST = 0;
    int EXCLUSION = 0;
    // Effect name checked at start-up by BuffTableUtil in the way SPECIALTYPE picks; "nil" means
    // there is no effect.
    std::string SPECIAL;
    int ATTACKX = 0;
    int ATTACKY = 0;
    int ATTACKTIME = 0;
    int SPECIALTYPE = 0;
    // Effect name checked the same way, by BLOWTYPE.
    std::string BLOW;
    int BLOWTYPE = 0;
    int BLOWX = 0;
    int BLOWY = 0;
    int BLOWTIME = 0;
    int TYPE = 0;
    int EFFECT = 0;
    int MUN = 0;
    int ROUND = 0;
    int ACT = 0;
    int X = 0;
    int Y = 0;
    int SOLOORNOT = 0;
    std::string BUFFMUSIC;
    bool m_bIsValidate = false;

    bool isValidate() const { return m_bIsValidate; }
    void setIsValidate(bool valid) { m_bIsValidate = valid; }
};

class BuffTable : public TableBase<BuffElement, int> {
public:
    static BuffTable* instance();

    BuffElement getBuffElement(int key) const { return getElement(key); }
    const std::vector<BuffElement>& getAllBuffElement() { return getAllElements(); }
    bool isHasBuffElement(int key) const { return isHasElement(key); }

private:
    BuffTable();
};
