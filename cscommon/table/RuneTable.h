/*
 * Declares one rune row and the rune table keyed by ID. Lookups copy the row; a missing ID gives a
 * default row whose isValidate() is false.
 */
#pragma once
#include <string>
#include <vector>

#include "cscommon/table/TableBase.h"

// Row of magic.csv / magic.bin.
class RuneElement {
public:
    // -1 only in a default element; the loader writes the key cell here.
    int ID = -1;
    std::string NAME;
    int CLASS = 0;
    int Level = 0;
    int LIMIT = 0;
    std::string SCRIPT;
    int ATT = 0;
    int SIGN = 0;
    int SKILL = 0;
    int CONSUME1 = 0;
    int CONSUME2 = 0;
    int CD = 0;
    // RuneTableUtil offers a rune for compounding only when this is 2.
    int FORMULA1 = 0;
    int FORMULA2 = 0;
    int FORMULA3 = 0;
    int MONEY1 = 0;
    int MONEY2 = 0;
    int CHANCE = 0;
    // Set at the end of each loaded row, so getAllRuneElement lists only rows that came from the
    // file.
    bool m_bIsValidate = false;

    bool isValidate() const { return m_bIsValidate; }
    void setIsValidate(bool valid) { m_bIsValidate = valid; }
};

class RuneTable : public TableBase<RuneElement, int> {
public:
    static RuneTable* instance();

    RuneElement getRuneElement(int key) const { return getElement(key); }
    const std::vector<RuneElement>& getAllRuneElement() { return getAllElements(); }
    bool isHasRuneElement(int key) const { return isHasElement(key); }

private:
    RuneTable();
};
