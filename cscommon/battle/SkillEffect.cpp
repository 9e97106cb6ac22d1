#include "cscommon/battle/SkillEffect.h"

#include "cscommon/battle/BattleArith.h"
#include "cscommon/battle/BattleDefines.h"

namespace {

std::function<int()>& guideReader() {
    static std::function<int()> reader;
    return reader;
}
// Whether a reader is installed, read first on every application: without one (a battle run
// for its result alone) the count is 3 with no call. Constant-initialised, so it holds before
// any reader can be installed.
bool s_bGuideReaderSet = false;

struct Application {
    const SkillTurn& turn;
    const SkillInfo& skill;
    BattleHero* caster;
    TargetSpan targets;
};

// Both sides gain one stone of the caster's type.
void gainStones(const Application& app, BattleHero* target) {
    const int type = app.caster->getDiamondType();
    const int from = app.caster->getPos();
    (*app.turn.ownStones)[type] = wrapAdd((*app.turn.ownStones)[type], 1);
    if (app.turn.listener) app.turn.listener->onStoneGain(from, from, 1, type, app.skill);
    (*app.turn.enemyStones)[type] = wrapAdd((*app.turn.enemyStones)[type], 1);
    if (app.turn.listener) app.turn.listener->onStoneGain(from, target->getPos(), 1, type, app.skill);
    if (app.turn.stonesGained) *app.turn.stonesGained = true;
}

void hurtCaster(const Application& app, int reflected) {
    if (reflected > 0) app.caster->hurt(app.caster->getPos(), reflected, app.skill);
}

// (single-precision d × f) truncated toward zero; f is rounded to single precision from
// the double quotient first. Both steps in float matter: doing them in double gives other
// results (100 against 42 is 58 here, 57 in double).
int scaleBy(int d, float f) {
    if (f < 0.0f) f = 0.0f;
    const float product = static_cast<float>(d) * f;
    // Saturate instead of overflowing the conversion: only absurd table values get here.
    if (product >= 2147483647.0f) return 2147483647;
    if (product <= -2147483648.0f) return -2147483647 - 1;
    return static_cast<int>(product);
}

// The passive checks of one hit, inline in the damage loops: every hit of a battle takes both.
inline int reduceByPassive(FixRandom* generator, const BattleHero* defender, int damage) {
    const BattleHero::PassiveCheck p = defender->checkPassive(generator, 7);
    // Whether the passive acts cannot be foreseen: both outcomes are worked out and one kept,
    // rather than betting on a branch.
    const int reduced = scaleBy(damage, p.factor);
    return p.acts ? reduced : damage;
}

inline int reflectByPassive(FixRandom* generator, const BattleHero* defender, int damage) {
    const BattleHero::PassiveCheck p = defender->checkPassive(generator, 8);
    const int reflected = scaleBy(damage, p.factor);
    return p.acts ? reflected : 0;
}

void damageByAttack(const Application& app, bool doubleHit) {
    int d = wrapDiv(wrapMul(app.caster->getAttack(), app.skill.buff.MUN), 100);
    const size_t count = app.targets.size();
    if (count >= 2) d = static_cast<int>(static_cast<uint32_t>(d) / static_cast<uint32_t>(count));
    const int g = readGuideCount();
    const int from = app.caster->getPos();
    if (g != 0 && app.turn.round == 0 && (*app.turn.ownStones)[1] == 0) {
        (*app.turn.ownStones)[1] = 1;
        if (app.turn.stonesGained) *app.turn.stonesGained = true;
        if (app.turn.listener) app.turn.listener->onStoneGain(from, from, 1, 1, app.skill);
    }
    int reflected = 0;
    for (BattleHero* t : app.targets) {
        if (g == 0 && app.turn.generator->randomChance(100)) gainStones(app, t);
        // Hurting draws nothing, so the target's checks may all be skipped before it is hurt.
        const bool checked = !t->skipDamageChecks(app.turn.generator, doubleHit ? 3 : 2);
        if (checked) {
            d = reduceByPassive(app.turn.generator, t, d);
            reflected = wrapAdd(reflected, reflectByPassive(app.turn.generator, t, d));
        }
        t->setAttacker(app.caster);
        t->hurt(from, d, app.skill);
        if (doubleHit) {
            t->hurt(from, d, app.skill);
            if (checked) reflected = wrapAdd(reflected, reflectByPassive(app.turn.generator, t, d));
        }
    }
    hurtCaster(app, reflected);
}

void damageByMaxLife(const Application& app) {
    int reflected = 0;
    const int from = app.caster->getPos();
    for (BattleHero* t : app.targets) {
        int d = wrapDiv(wrapMul(t->getMaxLife(), app.skill.buff.MUN), 100);
        if (app.turn.generator->randomChance(10)) gainStones(app, t);
        if (!t->skipDamageChecks(app.turn.generator, 2)) {
            d = reduceByPassive(app.turn.generator, t, d);
            reflected = wrapAdd(reflected, reflectByPassive(app.turn.generator, t, d));
        }
        t->setAttacker(app.caster);
        t->hurt(from, d, app.skill);
    }
    hurtCaster(app, reflected);
}

void setStates(const Application& app, int index) {
    for (BattleHero* t : app.targets) {
        if (!app.turn.generator->randomChance(wrapMul(app.skill.buff.MUN, 10)) || app.skill.buff.ROUND <= 0) break;
        t->setState(app.caster->getPos(), index, app.skill.buff.ROUND, app.skill);
    }
}

}  // namespace

void setGuideCountReader(std::function<int()> reader) {
    guideReader() = std::move(reader);
    s_bGuideReaderSet = static_cast<bool>(guideReader());
}

int readGuideCount() { return s_bGuideReaderSet ? guideReader()() : 3; }

// Rounded to single precision from the double quotient, as scaleBy takes it. Worked out once
// per passive, when its hero is built.
float passiveDamageFactor(int effect, int mun) {
    if (effect == 7) return static_cast<float>((100.0 - mun) / 100.0);
    if (effect == 8) return static_cast<float>(mun / 100.0);
    return 0.0f;
}

int passiveReduceDamage(FixRandom* generator, BattleHero* defender, int damage) {
    return reduceByPassive(generator, defender, damage);
}

int passiveReflectDamage(FixRandom* generator, BattleHero* defender, int damage) {
    return reflectByPassive(generator, defender, damage);
}

bool applySkill(FixRandom* generator, const SkillInfo& skill, BattleHero* caster, TargetSpan targets,
                BattleEvent* listener, std::vector<int>& ownStones, std::vector<int>& enemyStones, bool rune,
                bool chained, int round) {
    const SkillTurn turn{generator, listener, &ownStones, &enemyStones, round};
    return applySkill(turn, skill, caster, targets, rune, chained);
}

bool applySkill(const SkillTurn& turn, const SkillInfo& skill, BattleHero* caster, TargetSpan targets, bool rune,
                bool chained) {
    BattleEvent* const listener = turn.listener;
    if (__builtin_expect(!chained && listener, 0)) {
        // Reused between calls: announcing a skill allocates nothing once warmed up.
        thread_local std::vector<int> positions;
        positions.clear();
        for (const BattleHero* t : targets) positions.push_back(t->getPos());
        listener->onSkill(rune ? -1 : caster->getPos(), positions, skill);
    }
    const Application app{turn, skill, caster, targets};
    const int mun = skill.buff.MUN;
    switch (skill.buff.EFFECT) {
    case 1: damageByAttack(app, false); break;
    case 13: damageByAttack(app, true); break;
    case 3: damageByMaxLife(app); break;
    case 2: {
        const int amount = wrapDiv(wrapMul(mun, caster->getAttack()), 100);
        for (BattleHero* t : targets) t->heal(caster->getPos(), amount, skill);
        break;
    }
    case 4:
        for (BattleHero* t : targets) t->heal(caster->getPos(), wrapDiv(wrapMul(mun, t->getMaxLife()), 100), skill);
        break;
    case 5: setStates(app, 0); break;
    case 6: setStates(app, 1); break;
    case 11:
        for (BattleHero* t : targets) {
            t->setAttacker(caster);
            t->hurt(caster->getPos(), mun, skill);
        }
        break;
    case 12:
        for (BattleHero* t : targets) t->heal(caster->getPos(), mun, skill);
        break;
    default: break;  // 7, 8 act only as passives; others have no effect but count as applied
    }
    return true;
}
