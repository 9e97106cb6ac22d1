/*
 * Declares the fight row and its int-keyed table. FightTableUtil reads NUM from rows 1, 2, 3 and
 * 11 to 15 as weights and uses 0 for any row whose isValidate() is false.
 */
#pragma once
#include <string>
#include <vector>

#include "cscommon/table/TableBase.h"

// Row of fight.csv / fight.bin.
class FightElement {
public:
    int ID = -1;
    std::string NAME;
    int NUM = 0;
    bool m_bIsValidate = false;

    bool isValidate() const { return m_bIsValidate; }
    void setIsValidate(bool valid) { m_bIsValidate = valid; }
};

class FightTable : public TableBase<FightElement, int> {
public:
    static FightTable* instance();

    FightElement getFightElement(int key) const { return getElement(key); }
    const std::vector<FightElement>& getAllFightElement() { return getAllElements(); }
    bool isHasFightElement(int key) const { return isHasElement(key); }

private:
    FightTable();
};
