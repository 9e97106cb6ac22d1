/*
 * Declares one row of the random-skill table, keyed by HEROID, and the singleton that serves it. A
 * missing HEROID gives a default row whose validity flag is false and whose RANDOMSKILL15 is -1.
 */
#pragma once
#include <string>
#include <vector>

#include "cscommon/table/TableBase.h"

// Row of randomskill.csv / randomskill.bin.
class RandomskillElement {
public:
    // -1 only in a default element. A loaded row holds its key cell here.
    int HEROID = -1;
    int RANDOMSKILL1 = 0;
    int RANDOMSKILL2 = 0;
    int RANDOMSKILL3 = 0;
    int RANDOMSKILL4 = 0;
    int RANDOMSKILL5 = 0;
    int RANDOMSKILL6 = 0;
    int RANDOMSKILL7 = 0;
    int RANDOMSKILL8 = 0;
    int RANDOMSKILL9 = 0;
    int RANDOMSKILL10 = 0;
    int RANDOMSKILL11 = 0;
    int RANDOMSKILL12 = 0;
    int RANDOMSKILL13 = 0;
    int RANDOMSKILL14 = 0;
    // Unlike slots 1..14, this slot defaults to -1, so a row that never sets it keeps -1.
    int RANDOMSKILL15 = -1;
    // Set to true as each row ends during loading. getAllElements filters on it.
    bool m_bIsValidate = false;

    bool isValidate() const { return m_bIsValidate; }
    void setIsValidate(bool valid) { m_bIsValidate = valid; }
};

class RandomskillTable : public TableBase<RandomskillElement, int> {
public:
    static RandomskillTable* instance();

    RandomskillElement getRandomskillElement(int key) const { return getElement(key); }
    const std::vector<RandomskillElement>& getAllRandomskillElement() { return getAllElements(); }
    bool isHasRandomskillElement(int key) const { return isHasElement(key); }

private:
    RandomskillTable();
};
