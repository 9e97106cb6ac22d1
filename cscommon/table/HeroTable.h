/*
 * Declares the hero row and the int-keyed singleton that wraps TableBase lookups. The row is the
 * widest table here, with stats in numbered pairs such as HP1/HP2 and LVATK1/LVATK2.
 */
#pragma once
#include <string>
#include <vector>

#include "cscommon/table/TableBase.h"

// Row of hero.csv / hero.bin.
class HeroElement {
public:
    int ID = -1;
    int MODEL = 0;
    std::string NAME;
    int EGG1 = 0;
    int EGG2 = 0;
    int EGG3 = 0;
    std::string TITLE;
    std::string TEXT;
    int ATTACK = 0;
    int SKILL = 0;
    int CAPTAIN1 = 0;
    int CAPTAIN2 = 0;
    int SLOT = 0;
    int INSLOT1 = 0;
    int INSLOT2 = 0;
    int GEM1 = 0;
    int GEM2 = 0;
    int GEM3 = 0;
    int GEM4 = 0;
    // EVA1..EVA5 are kept as text, unlike the surrounding numeric columns.
    std::string EVA1;
    std::string EVA2;
    std::string EVA3;
    std::string EVA4;
    std::string EVA5;
    int HP1 = 0;
    int HP2 = 0;
    int ATK1 = 0;
    int ATK2 = 0;
    int DEF1 = 0;
    int DEF2 = 0;
    int LVHP1 = 0;
    int LVHP2 = 0;
    int LVATK1 = 0;
    int LVATK2 = 0;
    int LVDEF1 = 0;
    int LVDEF2 = 0;
    int FREE = 0;
    int RED = 0;
    int BLUE = 0;
    int YELLOW = 0;
    int EXP = 0;
    int MONEY = 0;
    bool m_bIsValidate = false;

    bool isValidate() const { return m_bIsValidate; }
    void setIsValidate(bool valid) { m_bIsValidate = valid; }
};

class HeroTable : public TableBase<HeroElement, int> {
public:
    static HeroTable* instance();

    // Returns a copy of the row; getAllHeroElement instead hands back a reference owned by the
    // table.
    HeroElement getHeroElement(int key) const { return getElement(key); }
    // Not const, unlike the other two accessors, so it needs a non-const HeroTable.
    const std::vector<HeroElement>& getAllHeroElement() { return getAllElements(); }
    bool isHasHeroElement(int key) const { return isHasElement(key); }

private:
    HeroTable();
};
