/*
 * Declares the monster group row, 32 int columns plus a NAME, and the int-keyed MonsterGroupTable
 * singleton whose accessors forward to TableBase.
 */
#pragma once
#include <string>
#include <vector>

#include "cscommon/table/TableBase.h"

// Row of monster.csv / monster.bin.
class MonsterGroupElement {
public:
    int Id = -1;
    std::string NAME;
    int CLASS = 0;
    int MONSTER = 0;
    // FORMATION1..FORMATION10 hold one id each. MonsterGroupTableUtil::getMonsterServants turns
    // each one, in order, into a servant, so all ten slots are read even when empty.
    int FORMATION1 = 0;
    int FORMATION2 = 0;
    int FORMATION3 = 0;
    int FORMATION4 = 0;
    int FORMATION5 = 0;
    int FORMATION6 = 0;
    int FORMATION7 = 0;
    int FORMATION8 = 0;
    int FORMATION9 = 0;
    int FORMATION10 = 0;
    // SIGN1..SIGN4 are returned unchanged, in this order, by
    // MonsterGroupTableUtil::getMonsterGestures.
    int SIGN1 = 0;
    int SIGN2 = 0;
    int SIGN3 = 0;
    int SIGN4 = 0;
    int PHY = 0;
    int EXP = 0;
    int MONEY = 0;
    // Rewards come in triples: REWARDn with its REWARDNUMn and REWARDRATEn, for n from 1 to 4.
    int REWARD1 = 0;
    int REWARDNUM1 = 0;
    int REWARDRATE1 = 0;
    int REWARD2 = 0;
    int REWARDNUM2 = 0;
    int REWARDRATE2 = 0;
    int REWARD3 = 0;
    int REWARDNUM3 = 0;
    int REWARDRATE3 = 0;
    int REWARD4 = 0;
    int REWARDNUM4 = 0;
    int REWARDRATE4 = 0;
    bool m_bIsValidate = false;

    bool isValidate() const { return m_bIsValidate; }
    void setIsValidate(bool valid) { m_bIsValidate = valid; }
};

class MonsterGroupTable : public TableBase<MonsterGroupElement, int> {
public:
    static MonsterGroupTable* instance();

    MonsterGroupElement getMonsterGroupElement(int key) const { return getElement(key); }
    const std::vector<MonsterGroupElement>& getAllMonsterGroupElement() { return getAllElements(); }
    bool isHasMonsterGroupElement(int key) const { return isHasElement(key); }

private:
    MonsterGroupTable();
};
