#include "cscommon/battle/SelTargetPolicy.h"

#include <cstring>

#include "cscommon/battle/BattleDefines.h"
#include "platform/base/VeAssert.h"

namespace {
// Rows 0..2 by the caster's column; a back-row caster uses its column's front row.
constexpr int kSingle[3][6] = {{0, 1, 2, 3, 4, 5}, {1, 0, 2, 4, 3, 5}, {2, 1, 0, 5, 4, 3}};
constexpr int kFar[3][6] = {{3, 4, 5, 0, 1, 2}, {4, 3, 5, 1, 0, 2}, {5, 4, 3, 2, 1, 0}};
constexpr int kNear[3][6] = {{0, 3, 1, 4, 2, 5}, {1, 4, 0, 3, 2, 5}, {2, 5, 1, 4, 0, 3}};

bool alive(const BattleHero* hero) { return hero && !hero->isDead(); }
}  // namespace

SelTargetPolicy::SelTargetPolicy() {
    m_vecResult.reserve(BATTLE_POS_NUM);
    for (int row = 0; row < 6; ++row) {
        std::memcpy(m_singleOrder[row], kSingle[row % 3], sizeof kSingle[0]);
        std::memcpy(m_farOrder[row], kFar[row % 3], sizeof kFar[0]);
        std::memcpy(m_nearOrder[row], kNear[row % 3], sizeof kNear[0]);
    }
}

const std::vector<BattleHero*>& SelTargetPolicy::select(FixRandom* generator, int goal, int position, const Side& own,
                                                 const Side& enemy) {
    switch (goal) {
    case 2: return selSelf(position, own);
    case 3: return selRandomEnemy(generator, enemy);
    case 4: return selRandomFriend(generator, own);
    case 5: return selAllEnemy(enemy);
    case 6: return selAllFriend(own);
    case 7: return selFrontEnemy(enemy);
    case 8: return selFrontFriend(own);
    case 9: return selBackEnemy(enemy);
    case 10: return selBackFriend(own);
    case 11: return selNearEnemy(position, enemy);
    case 12: return selNearFriend();
    case 13: return selFarEnemy(position, enemy);
    case 14: return selMinLife(enemy);
    case 15: return selMinLife(own);
    case 16: return selAttacker(position, own);
    default: return selSingleEnemy(position, enemy);
    }
}

const std::vector<BattleHero*>& SelTargetPolicy::firstAlive(const int (&row)[6], const Side& side) {
    m_vecResult.clear();
    for (int pos : row) {
        if (alive(side[pos])) {
            m_vecResult.push_back(side[pos]);
            break;
        }
    }
    return m_vecResult;
}

const std::vector<BattleHero*>& SelTargetPolicy::selSingleEnemy(int position, const Side& enemy) {
    VE_ASSERT(position >= 0 && position < BATTLE_HERO_NUM, "false");
    return firstAlive(m_singleOrder[position], enemy);
}

const std::vector<BattleHero*>& SelTargetPolicy::selFarEnemy(int position, const Side& enemy) {
    VE_ASSERT(position >= 0 && position < BATTLE_HERO_NUM, "false");
    return firstAlive(m_farOrder[position], enemy);
}

const std::vector<BattleHero*>& SelTargetPolicy::selSelf(int position, const Side& own) {
    VE_ASSERT(position >= 0 && position < BATTLE_HERO_NUM, "false");
    m_vecResult.clear();
    m_vecResult.push_back(own[position]);
    return m_vecResult;
}

const std::vector<BattleHero*>& SelTargetPolicy::selNearEnemy(int position, const Side& enemy) {
    VE_ASSERT(position >= 0 && position < BATTLE_HERO_NUM, "false");
    m_vecResult.clear();
    for (int i = 0; i < 6; ++i) {
        const int pos = m_nearOrder[position][i];
        if (alive(enemy[pos])) m_vecResult.push_back(enemy[pos]);
        if (i % 2 == 1 && !m_vecResult.empty()) break;
    }
    return m_vecResult;
}

const std::vector<BattleHero*>& SelTargetPolicy::selRandom(FixRandom* generator, const Side& side) {
    m_vecResult.clear();
    BattleHero* living[BATTLE_HERO_NUM];
    int count = 0;
    for (BattleHero* hero : side)
        if (alive(hero)) living[count++] = hero;
    if (count > 0) m_vecResult.push_back(living[generator->randomRange(0, count)]);
    return m_vecResult;
}

const std::vector<BattleHero*>& SelTargetPolicy::selAll(const Side& side) {
    m_vecResult.clear();
    for (BattleHero* hero : side)
        if (alive(hero)) m_vecResult.push_back(hero);
    return m_vecResult;
}

const std::vector<BattleHero*>& SelTargetPolicy::selFront(const Side& side) {
    m_vecResult.clear();
    for (int pos = 0; pos < 6; ++pos) {
        if (alive(side[pos])) m_vecResult.push_back(side[pos]);
        if (pos == 2 && !m_vecResult.empty()) break;
    }
    return m_vecResult;
}

const std::vector<BattleHero*>& SelTargetPolicy::selBack(const Side& side) {
    m_vecResult.clear();
    for (int pos = 5; pos >= 0; --pos) {
        if (alive(side[pos])) m_vecResult.push_back(side[pos]);
        if (pos == 3 && !m_vecResult.empty()) break;
    }
    return m_vecResult;
}

const std::vector<BattleHero*>& SelTargetPolicy::selMinLife(const Side& side) {
    m_vecResult.clear();
    BattleHero* best = nullptr;
    int bestLife = 999999;
    for (BattleHero* hero : side) {
        if (!alive(hero)) continue;
        const int life = hero->getCurLife();
        if (life > 0 && life < bestLife) {
            bestLife = life;
            best = hero;
        }
    }
    if (best) m_vecResult.push_back(best);
    return m_vecResult;
}

const std::vector<BattleHero*>& SelTargetPolicy::selAttacker(int position, const Side& own) {
    m_vecResult.clear();
    if (position >= 0 && position < static_cast<int>(own.size()) && own[position] && own[position]->getAttacker())
        m_vecResult.push_back(own[position]->getAttacker());
    return m_vecResult;
}
