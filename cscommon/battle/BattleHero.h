#pragma once
// One combatant of a running battle, built from a servant record: life, attack, stone,
// the skills sorted for choosing, eight state counters and the hero that hit it last.
// The engine owns twelve and re-initialises a fallen one when a reserve takes its place.
#include <array>
#include <string>
#include <vector>

#include "cscommon/battle/BattleArith.h"
#include "cscommon/battle/BattleDefines.h"
#include "cscommon/battle/BattleEvent.h"
#include "cscommon/battle/FixRandom.h"
#include "cscommon/msg/PlayerRecordWrapers.h"
#include "cscommon/table/ModelTable.h"
#include "cscommon/table/SkillTableUtil.h"

class BattleHero {
public:
    // A null listener hears nothing (a battle run without one).
    bool init(const PBPlayerServantCoreWraper& servant, BattleEvent* listener);

    void setPos(int pos) { m_nPos = pos; }
    int getPos() const { return m_nPos; }
    int getIdType() const { return m_nIdType; }
    // An empty position (idType -1) is always dead.
    bool isDead() const { return m_nIdType <= 0 || m_nCurLife <= 0; }
    int getCurLife() const { return m_nCurLife < 0 ? 0 : m_nCurLife; }
    int getMaxLife() const { return wrapAdd(m_nBaseLife, m_nCaptainLife); }
    int getAttack() const { return wrapAdd(m_nAttack, m_nCaptainAttack); }
    // The stone, 1..4; a hero without a valid stone never reaches the rules (the engine
    // refuses such states).
    int getDiamondType() const;
    bool canAct() const { return !isDead() && m_states[0] <= 0; }

    void skipTurn();
    // Most heroes have no state running: then every counter stays 0 and nothing is told.
    void onRoundEnd() {
        int running = 0;
        for (int i = 1; i < HERO_STATE_NUM; ++i) running |= m_states[i];
        if (running != 0) countDownStates();
    }
    void setState(int source, int index, int value, const SkillInfo& skill);
    void clearState(int index);

    // The skill for this turn; valid until the hero's next init. Both choices are made many
    // times a turn, so they are inline.
    const SkillInfo& chooseSkill(FixRandom* generator) const {
        int goal;
        return chooseSkill(generator, &goal);
    }
    // The same, with the chosen skill's GOAL from the hero's own copy: the engine needs it at
    // once, and the joined rows are wide.
    const SkillInfo& chooseSkill(FixRandom* generator, int* goal) const {
        if (m_nActiveSkills > 0 && m_states[1] <= 0) {
            const FixRandom::PickAndChance draws = generator->peekPickAndChance(m_nActiveSkills);
            const SkillRoll& active = m_activeSkills[draws.pick];
            // A branch, not a select: the generator's next state waits on no row read.
            if (active.id <= 0) {
                generator->skip(1);
            } else {
                generator->skip(2);
                if (draws.chanceDraw < active.odds) {
                    *goal = active.goal;
                    return *active.info;
                }
            }
        }
        *goal = m_nNormalGoal;
        return *m_skills[0];
    }
    // One defensive check against the hero's passives on behalf of buff `effect` (7 reduces
    // the damage, 8 sends part of it back): a passive is picked, then its chance rolled (one
    // with id below 1 never rolls). Whether the passive that acts has that effect, the factor
    // it applies to the damage, and its skill (an invalid one when none acts).
    struct PassiveCheck {
        bool acts;
        float factor;
        const SkillInfo* skill;
    };
    PassiveCheck checkPassive(FixRandom* generator, int effect) const {
        if (m_nPassiveSkills == 0) return {false, 0.0f, &noSkill()};
        const FixRandom::PickAndChance draws = generator->peekPickAndChance(m_nPassiveSkills);
        const SkillRoll& passive = m_passiveSkills[draws.pick];
        if (passive.id < 1) {
            generator->skip(1);
            return {false, 0.0f, &noSkill()};
        }
        generator->skip(2);
        if (draws.chanceDraw >= passive.odds) return {false, 0.0f, &noSkill()};
        return {passive.effect == effect, passive.factor, passive.info};
    }
    // Every hit makes its damage checks (checkPassive for 7, then 8; a double hit one more for
    // 8) against the target in a row, with no other draw between. Most heroes have no passive
    // that reduces or sends back damage: then the checks can change nothing, and their draws
    // (two a check, none without passives) are skipped at once. False when they must be made.
    bool skipDamageChecks(FixRandom* generator, int checks) const {
        if (!m_bDamageChecksInert) return false;
        generator->skip(m_nPassiveSkills != 0 ? 2 * checks : 0);
        return true;
    }
    // A passive skill for one defensive check, or an invalid one: the same draws, whatever the
    // effect asked for.
    const SkillInfo& choosePassiveSkill(FixRandom* generator) const { return *checkPassive(generator, 0).skill; }

    // Every damage of a battle comes here, so it is inline.
    void hurt(int source, int amount, const SkillInfo& skill) {
        if (amount <= 0 || m_nCurLife <= 0) {
            if (__builtin_expect(m_pListener != nullptr, 0)) m_pListener->onDamage(source, m_nPos, amount, skill);
            return;
        }
        m_nCurLife -= amount;  // both positive: cannot overflow
        if (__builtin_expect(m_pListener != nullptr, 0)) m_pListener->onDamage(source, m_nPos, amount, skill);
        if (m_nCurLife <= 0) {
            m_nCurLife = 0;
            if (m_pFallFlag) *m_pFallFlag = true;
            if (m_pAliveMask) *m_pAliveMask &= ~m_nAliveBit;
            if (__builtin_expect(m_pListener != nullptr, 0)) m_pListener->onDie(source, m_nPos, skill);
        }
    }
    void heal(int source, int amount, const SkillInfo& skill);
    void addCaptainBuff(int effect, int value);

    // A flag the hero raises when it falls, so its owner scans for fallen heroes only when
    // one may have fallen.
    void setFallFlag(bool* flag) { m_pFallFlag = flag; }
    // The owner's mask of its side's living heroes: the hero clears `bit` in it when it falls.
    void setAliveMask(unsigned* mask, unsigned bit) {
        m_pAliveMask = mask;
        m_nAliveBit = bit;
    }

    void setAttacker(BattleHero* attacker) { m_pAttacker = attacker; }
    BattleHero* getAttacker() const { return m_pAttacker; }

    // For the display.
    const std::string& getModelName() const { return model().MODEL; }
    int getDirection() const { return model().DIRECTION; }
    int getHeight() const { return model().HEIGHT; }
    std::vector<bool> getStateFlags() const;
    float getAttackHitTime(const SkillInfo& skill, float base, float delayWithDistance, float delayWithout) const;

    const SkillInfo& getNormalSkill() const { return *m_skills[0]; }
    int getActiveSkillCount() const { return m_nActiveSkills; }
    int getPassiveSkillCount() const { return m_nPassiveSkills; }
    int getState(int index) const { return m_states[index]; }

private:
    // An empty slot; also what choosePassiveSkill gives when no passive acts.
    static const SkillInfo& noSkill() { return s_noSkill; }
    static inline const SkillInfo s_noSkill{};
    static const ModelElement& noModel();
    const ModelElement& model() const;
    void countDownStates();

    // What a turn reads of an active or passive skill, copied out of the wide joined row at
    // init so that the draws of a turn touch the hero alone.
    struct SkillRoll {
        const SkillInfo* info = nullptr;
        int id = -1;
        int odds = 0;
        int effect = 0;
        int goal = 0;
        float factor = 0.0f;  // for a passive of effect 7 or 8, what it does to the damage
    };

    int m_nPos = 0;
    int m_nIdType = -1;
    int m_nStone = 0;
    int m_nBaseLife = 0;
    int m_nAttack = 0;
    // Slots 0..4 (slot 0 is the normal skill), the joined rows of the skill utility read in
    // place; the active and passive skills are the valid slots by TIME, in slot order.
    const SkillInfo* m_skills[5] = {&noSkill(), &noSkill(), &noSkill(), &noSkill(), &noSkill()};
    SkillRoll m_activeSkills[5];
    SkillRoll m_passiveSkills[5];
    int m_nNormalGoal = 0;
    int m_nActiveSkills = 0;
    int m_nPassiveSkills = 0;
    // No passive reduces or sends back damage (effect 7 or 8), and every passive check takes
    // both its draws (every passive id is at least 1).
    bool m_bDamageChecksInert = true;
    int m_nCurLife = 0;
    std::array<int, HERO_STATE_NUM> m_states{};
    BattleEvent* m_pListener = nullptr;
    // The model row read in place, null until first asked for; an empty position keeps the
    // one it had.
    int m_nModelIdType = -1;
    mutable const ModelElement* m_pModel = &noModel();
    int m_nCaptainLife = 0;
    int m_nCaptainAttack = 0;
    BattleHero* m_pAttacker = nullptr;
    bool* m_pFallFlag = nullptr;
    unsigned* m_pAliveMask = nullptr;
    unsigned m_nAliveBit = 0;
};
