#pragma once
// Turns a skill's GOAL, the caster's index within its side and the two sides into the list
// of targets, in an order the rules depend on.
#include <cstddef>
#include <vector>

#include "cscommon/battle/BattleDefines.h"
#include "cscommon/battle/BattleHero.h"
#include "cscommon/battle/FixRandom.h"

// The targets of one selection: heroes of one side, at most six, in the order the rules use.
struct TargetList {
    BattleHero* heroes[BATTLE_HERO_NUM] = {};
    size_t count = 0;

    BattleHero* const* begin() const { return heroes; }
    BattleHero* const* end() const { return heroes + count; }
    size_t size() const { return count; }
    bool empty() const { return count == 0; }
};

// A read-only view of targets, from a selection or from any list of heroes.
class TargetSpan {
public:
    TargetSpan(const TargetList& list) : m_begin(list.heroes), m_size(list.count) {}
    TargetSpan(const std::vector<BattleHero*>& list) : m_begin(list.data()), m_size(list.size()) {}

    BattleHero* const* begin() const { return m_begin; }
    BattleHero* const* end() const { return m_begin + m_size; }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

private:
    BattleHero* const* m_begin;
    size_t m_size;
};

class SelTargetPolicy {
public:
    using Side = std::vector<BattleHero*>;

    // Bit i set: hero i of the side is there and alive. The engine keeps these masks as heroes
    // fall and reserves enter, so that choosing targets reads no hero but the chosen ones.
    static unsigned aliveMask(const Side& side);

    // GOAL outside 1..16 counts as 1. `position` is the caster's index 0..5 in `own`; the
    // masks are aliveMask of each side. The list stays valid until the next selection.
    const TargetList& select(FixRandom* generator, int goal, int position, const Side& own, const Side& enemy,
                             unsigned ownAlive, unsigned enemyAlive);
    // The same with the masks worked out from the sides.
    const std::vector<BattleHero*>& select(FixRandom* generator, int goal, int position, const Side& own,
                                           const Side& enemy);

private:
    void add(BattleHero* hero) { m_result.heroes[m_result.count++] = hero; }
    void addAscending(const Side& side, unsigned mask);
    void addDescending(const Side& side, unsigned mask);
    void addRandom(FixRandom* generator, const Side& side, unsigned alive);
    void addNear(int position, const Side& side, unsigned alive);
    void addMinLife(const Side& side, unsigned alive);
    void addAttacker(int position, const Side& own);

    TargetList m_result;
    std::vector<BattleHero*> m_vecResult;
};
