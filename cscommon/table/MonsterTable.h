/*
 * Declares a single monster row, mostly ints with NAME and CAPTAIN1 as text, and the int-keyed
 * MonsterTable singleton over it.
 */
#pragma once
#include <string>
#include <vector>

#include "cscommon/table/TableBase.h"

// Row of singlemonster.csv / singlemonster.bin.
class MonsterElement {
public:
    int ID = -1;
    std::string NAME;
    int MODEL = 0;
    int ATTACK = 0;
    int SKILL = 0;
    // A std::string here, though HeroElement::CAPTAIN1 and this row's own CAPTAIN2 are ints.
    std::string CAPTAIN1;
    int CAPTAIN2 = 0;
    int SLOT = 0;
    int RANDOMSKILL1 = 0;
    int RANDOMSKILL2 = 0;
    int RANDOMSKILL3 = 0;
    int RANDOMSKILL4 = 0;
    int ATK = 0;
    int HP = 0;
    // Only one gem column, where HeroElement has four.
    int GEM1 = 0;
    int FREE = 0;
    int RED = 0;
    int BLUE = 0;
    int YELLOW = 0;
    bool m_bIsValidate = false;

    bool isValidate() const { return m_bIsValidate; }
    void setIsValidate(bool valid) { m_bIsValidate = valid; }
};

class MonsterTable : public TableBase<MonsterElement, int> {
public:
    static MonsterTable* instance();

    MonsterElement getMonsterElement(int key) const { return getElement(key); }
    const std::vector<MonsterElement>& getAllMonsterElement() { return getAllElements(); }
    bool isHasMonsterElement(int key) const { return isHasElement(key); }

private:
    MonsterTable();
};
