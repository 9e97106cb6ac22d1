#include "cscommon/battle/SelTargetPolicy.h"

#include "platform/base/VeAssert.h"

namespace {
// Rows 0..2 by the caster's column; a back-row caster uses its column's front row.
constexpr int kSingle[3][6] = {{0, 1, 2, 3, 4, 5}, {1, 0, 2, 4, 3, 5}, {2, 1, 0, 5, 4, 3}};
constexpr int kFar[3][6] = {{3, 4, 5, 0, 1, 2}, {4, 3, 5, 1, 0, 2}, {5, 4, 3, 2, 1, 0}};
constexpr unsigned kAllPositions = (1u << BATTLE_HERO_NUM) - 1;
constexpr unsigned kFrontRow = 0x07;
constexpr unsigned kBackRow = 0x38;

// For each row of an order and each mask of the living, the first living position in that
// order (-1: nobody), so that a single target costs one look-up.
struct FirstAlive {
    signed char position[3][kAllPositions + 1];
};
constexpr FirstAlive firstAliveTable(const int (&order)[3][6]) {
    FirstAlive table{};
    for (int row = 0; row < 3; ++row) {
        for (unsigned mask = 0; mask <= kAllPositions; ++mask) {
            table.position[row][mask] = -1;
            for (int i = 5; i >= 0; --i)
                if (mask & (1u << order[row][i])) table.position[row][mask] = static_cast<signed char>(order[row][i]);
        }
    }
    return table;
}
constexpr FirstAlive kFirstSingle = firstAliveTable(kSingle);
constexpr FirstAlive kFirstFar = firstAliveTable(kFar);

int lowestBit(unsigned mask) { return __builtin_ctz(mask); }
int highestBit(unsigned mask) { return 31 - __builtin_clz(mask); }
}  // namespace

unsigned SelTargetPolicy::aliveMask(const Side& side) {
    unsigned mask = 0;
    for (size_t i = 0; i < side.size() && i < BATTLE_HERO_NUM; ++i)
        if (side[i] && !side[i]->isDead()) mask |= 1u << i;
    return mask;
}

const std::vector<BattleHero*>& SelTargetPolicy::select(FixRandom* generator, int goal, int position, const Side& own,
                                                        const Side& enemy) {
    const TargetList& list = select(generator, goal, position, own, enemy, aliveMask(own), aliveMask(enemy));
    m_vecResult.assign(list.begin(), list.end());
    return m_vecResult;
}

const TargetList& SelTargetPolicy::select(FixRandom* generator, int goal, int position, const Side& own,
                                          const Side& enemy, unsigned ownAlive, unsigned enemyAlive) {
    m_result.count = 0;
    ownAlive &= kAllPositions;
    enemyAlive &= kAllPositions;
    switch (goal) {
    case 2:  // self, even fallen
        VE_ASSERT(position >= 0 && position < BATTLE_HERO_NUM, "false");
        add(own[position]);
        break;
    case 3: addRandom(generator, enemy, enemyAlive); break;
    case 4: addRandom(generator, own, ownAlive); break;
    case 5: addAscending(enemy, enemyAlive); break;
    case 6: addAscending(own, ownAlive); break;
    // Front: the living of the front row, or else of the back row; back: the back row from
    // 5 down, or else the front row from 2 down.
    case 7: addAscending(enemy, (enemyAlive & kFrontRow) ? enemyAlive & kFrontRow : enemyAlive); break;
    case 8: addAscending(own, (ownAlive & kFrontRow) ? ownAlive & kFrontRow : ownAlive); break;
    case 9: addDescending(enemy, (enemyAlive & kBackRow) ? enemyAlive & kBackRow : enemyAlive); break;
    case 10: addDescending(own, (ownAlive & kBackRow) ? ownAlive & kBackRow : ownAlive); break;
    case 11: addNear(position, enemy, enemyAlive); break;
    case 12: break;  // near friends: nobody
    case 13: {
        VE_ASSERT(position >= 0 && position < BATTLE_HERO_NUM, "false");
        const int target = kFirstFar.position[position % 3][enemyAlive];
        if (target >= 0) add(enemy[target]);
        break;
    }
    case 14: addMinLife(enemy, enemyAlive); break;
    case 15: addMinLife(own, ownAlive); break;
    case 16: addAttacker(position, own); break;
    default: {
        VE_ASSERT(position >= 0 && position < BATTLE_HERO_NUM, "false");
        const int target = kFirstSingle.position[position % 3][enemyAlive];
        if (target >= 0) add(enemy[target]);
        break;
    }
    }
    return m_result;
}

void SelTargetPolicy::addAscending(const Side& side, unsigned mask) {
    for (; mask != 0; mask &= mask - 1) add(side[lowestBit(mask)]);
}

void SelTargetPolicy::addDescending(const Side& side, unsigned mask) {
    for (; mask != 0; mask &= ~(1u << highestBit(mask))) add(side[highestBit(mask)]);
}

// One of the living, in side order, by one draw; no draw when nobody lives.
void SelTargetPolicy::addRandom(FixRandom* generator, const Side& side, unsigned alive) {
    if (alive == 0) return;
    for (int skip = generator->randomRange(0, __builtin_popcount(alive)); skip > 0; --skip) alive &= alive - 1;
    add(side[lowestBit(alive)]);
}

// The living of the first column, in the caster's column order, that has any; front first.
void SelTargetPolicy::addNear(int position, const Side& side, unsigned alive) {
    VE_ASSERT(position >= 0 && position < BATTLE_HERO_NUM, "false");
    for (int i = 0; i < 3; ++i) {
        const int column = kSingle[position % 3][i];
        const unsigned living = alive & ((1u << column) | (1u << (column + 3)));
        if (living != 0) {
            addAscending(side, living);
            return;
        }
    }
}

// The first living hero of the lowest life; a life of 999999 or more is never chosen.
void SelTargetPolicy::addMinLife(const Side& side, unsigned alive) {
    BattleHero* best = nullptr;
    int bestLife = 999999;
    for (; alive != 0; alive &= alive - 1) {
        BattleHero* hero = side[lowestBit(alive)];
        const int life = hero->getCurLife();
        if (life > 0 && life < bestLife) {
            bestLife = life;
            best = hero;
        }
    }
    if (best) add(best);
}

// The hero that last damaged the caster, fallen or not.
void SelTargetPolicy::addAttacker(int position, const Side& own) {
    if (position >= 0 && position < static_cast<int>(own.size()) && own[position] && own[position]->getAttacker())
        add(own[position]->getAttacker());
}
