#pragma once
// Turns a skill's GOAL, the caster's index within its side and the two sides into the list
// of targets, in an order the rules depend on.
#include <vector>

#include "cscommon/battle/BattleHero.h"
#include "cscommon/battle/FixRandom.h"

class SelTargetPolicy {
public:
    using Side = std::vector<BattleHero*>;

    SelTargetPolicy();

    // GOAL outside 1..16 counts as 1. `position` is the caster's index 0..5 in `own`.
    std::vector<BattleHero*> select(FixRandom* generator, int goal, int position, const Side& own, const Side& enemy);

    std::vector<BattleHero*> selRandomEnemy(FixRandom* generator, const Side& enemy) { return selRandom(generator, enemy); }
    std::vector<BattleHero*> selRandomFriend(FixRandom* generator, const Side& own) { return selRandom(generator, own); }
    std::vector<BattleHero*> selAllEnemy(const Side& enemy) { return selAll(enemy); }
    std::vector<BattleHero*> selAllFriend(const Side& own) { return selAll(own); }
    std::vector<BattleHero*> selFrontEnemy(const Side& enemy) { return selFront(enemy); }
    std::vector<BattleHero*> selFrontFriend(const Side& own) { return selFront(own); }
    std::vector<BattleHero*> selBackEnemy(const Side& enemy) { return selBack(enemy); }
    std::vector<BattleHero*> selBackFriend(const Side& own) { return selBack(own); }
    std::vector<BattleHero*> selNearFriend() { m_vecResult.clear(); return m_vecResult; }
    std::vector<BattleHero*> selMinLife(const Side& side);
    std::vector<BattleHero*> selAttacker(int position, const Side& own);

private:
    std::vector<BattleHero*> selSingleEnemy(int position, const Side& enemy);
    std::vector<BattleHero*> selSelf(int position, const Side& own);
    std::vector<BattleHero*> selNearEnemy(int position, const Side& enemy);
    std::vector<BattleHero*> selFarEnemy(int position, const Side& enemy);
    std::vector<BattleHero*> selRandom(FixRandom* generator, const Side& side);
    std::vector<BattleHero*> selAll(const Side& side);
    std::vector<BattleHero*> selFront(const Side& side);
    std::vector<BattleHero*> selBack(const Side& side);
    std::vector<BattleHero*> firstAlive(const int (&row)[6], const Side& side);

    std::vector<BattleHero*> m_vecResult;
    int m_singleOrder[6][6];
    int m_farOrder[6][6];
    int m_nearOrder[6][6];
};
