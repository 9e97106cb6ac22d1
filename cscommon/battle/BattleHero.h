#pragma once
// One combatant of a running battle, built from a servant record: life, attack, stone,
// the skills sorted for choosing, eight state counters and the hero that hit it last.
// The engine owns twelve and re-initialises a fallen one when a reserve takes its place.
#include <string>
#include <vector>

#include "cscommon/battle/BattleEvent.h"
#include "cscommon/battle/FixRandom.h"
#include "cscommon/msg/PlayerRecordWrapers.h"
#include "cscommon/table/ModelTable.h"
#include "cscommon/table/SkillTableUtil.h"

class BattleHero {
public:
    bool init(const PBPlayerServantCoreWraper& servant, BattleEvent* listener);

    void setPos(int pos) { m_nPos = pos; }
    int getPos() const { return m_nPos; }
    int getIdType() const { return m_nIdType; }
    // An empty position (idType -1) is always dead.
    bool isDead() const { return m_nIdType <= 0 || m_nCurLife <= 0; }
    int getCurLife() const { return m_nCurLife < 0 ? 0 : m_nCurLife; }
    int getMaxLife() const;
    int getAttack() const;
    // The stone, 1..4; a hero without a valid stone never reaches the rules (the engine
    // refuses such states).
    int getDiamondType() const;
    bool canAct() const { return !isDead() && m_vecStates[0] <= 0; }

    void skipTurn();
    void onRoundEnd();
    void setState(int source, int index, int value, const SkillInfo& skill);
    void clearState(int index);

    // The skill for this turn; a reference into the hero, valid until its next init.
    const SkillInfo& chooseSkill(FixRandom* generator) const;
    // A passive skill for one defensive check, or an invalid one.
    const SkillInfo& choosePassiveSkill(FixRandom* generator) const;

    void hurt(int source, int amount, const SkillInfo& skill);
    void heal(int source, int amount, const SkillInfo& skill);
    void addCaptainBuff(int effect, int value);

    // A flag the hero raises when it falls, so its owner scans for fallen heroes only when
    // one may have fallen.
    void setFallFlag(bool* flag) { m_pFallFlag = flag; }

    void setAttacker(BattleHero* attacker) { m_pAttacker = attacker; }
    BattleHero* getAttacker() const { return m_pAttacker; }

    // For the display.
    const std::string& getModelName() const { return m_strModelName; }
    int getDirection() const { return m_nDirection; }
    int getHeight() const { return m_model.HEIGHT; }
    std::vector<bool> getStateFlags() const;
    float getAttackHitTime(const SkillInfo& skill, float base, float delayWithDistance, float delayWithout) const;

    const SkillInfo& getNormalSkill() const { return m_vecSkills[0]; }
    int getActiveSkillCount() const { return static_cast<int>(m_vecActiveSlots.size()); }
    int getPassiveSkillCount() const { return static_cast<int>(m_vecPassiveSlots.size()); }
    int getState(int index) const { return m_vecStates[index]; }

private:
    int m_nPos = 0;
    int m_nIdType = -1;
    std::string m_strModelName;
    int m_nDirection = 0;
    int m_nStone = 0;
    int m_nBaseLife = 0;
    int m_nAttack = 0;
    // Slots 0..4; slot 0 is the normal skill. The active and passive skills are the valid
    // slots by TIME, kept as slot indexes so that a hero copies each joined row once.
    std::vector<SkillInfo> m_vecSkills = std::vector<SkillInfo>(5);
    std::vector<int> m_vecActiveSlots;
    std::vector<int> m_vecPassiveSlots;
    int m_nCurLife = 0;
    std::vector<int> m_vecStates = std::vector<int>(8, 0);
    BattleEvent* m_pListener = nullptr;
    ModelElement m_model;
    int m_nCaptainLife = 0;
    int m_nCaptainAttack = 0;
    BattleHero* m_pAttacker = nullptr;
    bool* m_pFallFlag = nullptr;
};
