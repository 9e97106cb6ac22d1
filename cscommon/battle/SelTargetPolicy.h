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
    // Every policy refills one result list and returns it: the list stays valid until the
    // next selection (a battle selects hundreds of times, so nothing is allocated per call).
    const std::vector<BattleHero*>& select(FixRandom* generator, int goal, int position, const Side& own, const Side& enemy);

    const std::vector<BattleHero*>& selRandomEnemy(FixRandom* generator, const Side& enemy) { return selRandom(generator, enemy); }
    const std::vector<BattleHero*>& selRandomFriend(FixRandom* generator, const Side& own) { return selRandom(generator, own); }
    const std::vector<BattleHero*>& selAllEnemy(const Side& enemy) { return selAll(enemy); }
    const std::vector<BattleHero*>& selAllFriend(const Side& own) { return selAll(own); }
    const std::vector<BattleHero*>& selFrontEnemy(const Side& enemy) { return selFront(enemy); }
    const std::vector<BattleHero*>& selFrontFriend(const Side& own) { return selFront(own); }
    const std::vector<BattleHero*>& selBackEnemy(const Side& enemy) { return selBack(enemy); }
    const std::vector<BattleHero*>& selBackFriend(const Side& own) { return selBack(own); }
    const std::vector<BattleHero*>& selNearFriend() { m_vecResult.clear(); return m_vecResult; }
    const std::vector<BattleHero*>& selMinLife(const Side& side);
    const std::vector<BattleHero*>& selAttacker(int position, const Side& own);

private:
    const std::vector<BattleHero*>& selSingleEnemy(int position, const Side& enemy);
    const std::vector<BattleHero*>& selSelf(int position, const Side& own);
    const std::vector<BattleHero*>& selNearEnemy(int position, const Side& enemy);
    const std::vector<BattleHero*>& selFarEnemy(int position, const Side& enemy);
    const std::vector<BattleHero*>& selRandom(FixRandom* generator, const Side& side);
    const std::vector<BattleHero*>& selAll(const Side& side);
    const std::vector<BattleHero*>& selFront(const Side& side);
    const std::vector<BattleHero*>& selBack(const Side& side);
    const std::vector<BattleHero*>& firstAlive(const int (&row)[6], const Side& side);

    std::vector<BattleHero*> m_vecResult;
    int m_singleOrder[6][6];
    int m_farOrder[6][6];
    int m_nearOrder[6][6];
};
