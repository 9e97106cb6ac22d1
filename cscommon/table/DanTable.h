/*
 * Declares the dan row and its int-keyed table; the private constructor leaves instance() as the
 * entry point for callers.
 */
#pragma once
#include <string>
#include <vector>

#include "cscommon/table/TableBase.h"

// Row of dan.csv / dan.bin.
class DanElement {
public:
    // Defaults to -1, below the starting value of 1 that DanTableUtil uses when it looks for the
    // largest ID, so such a row never changes that result.
    int ID = -1;
    std::string NAME;
    std::string PICTURE;
    int LEVEL = 0;
    int PRESTIGE = 0;
    int GOLD = 0;
    int PASS = 0;
    int DEKARON1 = 0;
    int DEKARON2 = 0;
    int DEKARON3 = 0;
    int DEKARON4 = 0;
    int DEKARON5 = 0;
    int DEKARON6 = 0;
    int TIME = 0;
    int NUMBER = 0;
    int PRICE1 = 0;
    int PRICE2 = 0;
    int PRICE3 = 0;
    int LIMIT = 0;
    int MONEY = 0;
    int JEWEL = 0;
    int HP = 0;
    int ATK = 0;
    bool m_bIsValidate = false;

    bool isValidate() const { return m_bIsValidate; }
    void setIsValidate(bool valid) { m_bIsValidate = valid; }
};

class DanTable : public TableBase<DanElement, int> {
public:
    static DanTable* instance();

    DanElement getDanElement(int key) const { return getElement(key); }
    const std::vector<DanElement>& getAllDanElement() { return getAllElements(); }
    bool isHasDanElement(int key) const { return isHasElement(key); }

private:
    DanTable();
};
