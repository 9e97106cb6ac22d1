/*
 * Declares the arena row and the int-keyed table class whose getters forward to TableBase. The
 * row's members default to 0, except ID and FIGHT2, which default to -1. Construction goes only
 * through instance().
 */
#pragma once
#include <string>
#include <vector>

#include "cscommon/table/TableBase.h"

// Row of arena.csv / arena.bin.
class ArenaElement {
public:
    int ID = -1;
    int FIGHT1 = 0;
    int FIGHT2 = -1;
    int ARENA = 0;
    int RING = 0;
    int SCORE1 = 0;
    int PRESTIGE1 = 0;
    int SCORE2 = 0;
    int PRESTIGE2 = 0;
    int SCORE3 = 0;
    int PRESTIGE3 = 0;
    int SCORE4 = 0;
    int PRESTIGE4 = 0;
    int PRESTIGE = 0;
    int TIME = 0;
    int MONEY1 = 0;
    int MONEY2 = 0;
    int SCORE5 = 0;
    bool m_bIsValidate = false;

    bool isValidate() const { return m_bIsValidate; }
    void setIsValidate(bool valid) { m_bIsValidate = valid; }
};

class ArenaTable : public TableBase<ArenaElement, int> {
public:
    static ArenaTable* instance();

    // Returns the row by value, so the caller gets its own copy.
    ArenaElement getArenaElement(int key) const { return getElement(key); }
    const std::vector<ArenaElement>& getAllArenaElement() { return getAllElements(); }
    bool isHasArenaElement(int key) const { return isHasElement(key); }

private:
    ArenaTable();
};
