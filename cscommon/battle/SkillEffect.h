#pragma once
// Carrying out one skill on the targets the policy chose: the effect named by the buff's
// EFFECT, damage through the defenders' passives, and the stones damage earns.
#include <functional>
#include <vector>

#include "cscommon/battle/BattleEvent.h"
#include "cscommon/battle/BattleHero.h"
#include "cscommon/battle/FixRandom.h"
#include "cscommon/battle/SelTargetPolicy.h"

// The rune-guide count g that decides how damage earns stones (the client's "fuwenshu"
// setting; 3 when it is not set). It is read on every damage-by-attack application. The
// client installs a reader; an empty function restores the default of 3.
void setGuideCountReader(std::function<int()> reader);
int readGuideCount();

// What the skills of one turn share: the generator, the listener (null: nobody hears), both
// sides' stone counters and the round being run (round 0 grants the first stone). A gain of
// stones raises `stonesGained` (when given): the engine asks the sides' rune casters again
// only after one.
struct SkillTurn {
    FixRandom* generator;
    BattleEvent* listener;
    std::vector<int>* ownStones;
    std::vector<int>* enemyStones;
    int round;
    bool* stonesGained = nullptr;
};

// One skill on its targets. A turn applies a skill and its follow-ups, so what they share is
// passed once.
bool applySkill(const SkillTurn& turn, const SkillInfo& skill, BattleHero* caster, TargetSpan targets, bool rune,
                bool chained);

// The same with the shared part given piece by piece.
bool applySkill(FixRandom* generator, const SkillInfo& skill, BattleHero* caster, TargetSpan targets,
                BattleEvent* listener, std::vector<int>& ownStones, std::vector<int>& enemyStones, bool rune,
                bool chained, int round);

// What a passive of buff `effect` does to the damage of a hit: for 7 (reduce) the factor of
// the damage the defender still takes, (100 - mun) / 100; for 8 (reflect) the factor sent
// back, mun / 100; both rounded to single precision. 0 for other effects.
float passiveDamageFactor(int effect, int mun);

// The damage the defender takes, and the damage it sends back.
int passiveReduceDamage(FixRandom* generator, BattleHero* defender, int damage);
int passiveReflectDamage(FixRandom* generator, BattleHero* defender, int damage);
