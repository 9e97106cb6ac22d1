/*
 * Declares the player level-up row, two ints and three text lines, and the singleton table that
 * forwards int-key lookups to TableBase.
 */
#pragma once
#include <string>
#include <vector>

#include "cscommon/table/TableBase.h"

// Row of playerlvup.csv / playerlvup.bin.
class PlayerLvUpElement {
public:
    // LVUPID and LV are separate ints; LVUPID defaults to -1 and LV to 0.
    int LVUPID = -1;
    int LV = 0;
    std::string TEXT1;
    std::string TEXT2;
    std::string TEXT3;
    bool m_bIsValidate = false;

    bool isValidate() const { return m_bIsValidate; }
    void setIsValidate(bool valid) { m_bIsValidate = valid; }
};

class PlayerLvUpTable : public TableBase<PlayerLvUpElement, int> {
public:
    static PlayerLvUpTable* instance();

    PlayerLvUpElement getPlayerLvUpElement(int key) const { return getElement(key); }
    const std::vector<PlayerLvUpElement>& getAllPlayerLvUpElement() { return getAllElements(); }
    // Returns only a bool, whereas getPlayerLvUpElement returns a whole row by value.
    bool isHasPlayerLvUpElement(int key) const { return isHasElement(key); }

private:
    PlayerLvUpTable();
};
