/*
 * Builds one combatant from a servant record and keeps its life, states and display model. init
 * copies stone, life and attack, resolves five skill slots through SkillTableUtil and sorts the
 * valid ones into active rolls (TIME non-zero) and passive rolls, in slot order. model() looks the
 * model up lazily, through the hero table, then the monster table, then the model table, and
 * caches the row. skipTurn counts down the stun counter and countDownStates counts down the rest,
 * telling the listener when one reaches exactly 0. heal and addCaptainBuff cap life at base plus
 * captain life.
 */
#include "cscommon/battle/BattleHero.h"

#include "cscommon/battle/BattleArith.h"
#include "cscommon/battle/BattleDefines.h"
#include "cscommon/battle/SkillEffect.h"
#include "cscommon/table/HeroTable.h"
#include "cscommon/table/MonsterTable.h"
#include "platform/base/VeAssert.h"

// A function-local static, so every missing model row refers to one shared default.
const ModelElement& BattleHero::noModel() {
    static const ModelElement kNone;
    return kNone;
}

bool BattleHero::init(const PBPlayerServantCoreWraper& servant, BattleEvent* listener) {
    // Captain bonuses and the last attacker are cleared, so a re-initialised hero keeps nothing of
    // its previous occupant.
    m_nCaptainLife = 0;
    m_nCaptainAttack = 0;
    m_pAttacker = nullptr;
    m_nIdType = servant.getIdType();
    // The model is only for the display: it is looked up when first asked for, not for every
    // hero of every battle. An empty position keeps the one it had.
    if (m_nIdType != -1) {
        m_nModelIdType = m_nIdType;
        m_pModel = nullptr;
    }
    m_nStone = servant.getStone();
    m_nBaseLife = servant.getLife();
    m_nAttack = servant.getAtk();
    const SkillTableUtil* skills = SkillTableUtil::instance();
    m_nActiveSkills = 0;
    m_nPassiveSkills = 0;
    // Starts true and is ANDed with each passive, so a hero without passives stays inert.
    m_bDamageChecksInert = true;
    for (int i = 0; i < 5; ++i) {
        const SkillInfo& slot = skills->findSkillInfo(servant.getSkillId(i));
        m_skills[i] = &slot;
        // Invalid slots stay in m_skills but join neither list.
        if (slot.skill.ID == -1) continue;
        const SkillRoll roll{&slot, slot.skill.ID, slot.skill.ODDS, slot.buff.EFFECT, slot.skill.GOAL,
                             passiveDamageFactor(slot.buff.EFFECT, slot.buff.MUN)};
        if (slot.skill.TIME != 0) {
            m_activeSkills[m_nActiveSkills++] = roll;
            continue;
        }
        m_passiveSkills[m_nPassiveSkills++] = roll;
        // A passive of effect 7 or 8 makes the checks matter. A passive with id below 1 takes one
        // draw instead of two, which skipDamageChecks does not expect.
        m_bDamageChecksInert = m_bDamageChecksInert && roll.effect != 7 && roll.effect != 8 && roll.id >= 1;
    }
    // Taken from slot 0 whether or not that slot holds a valid skill.
    m_nNormalGoal = m_skills[0]->skill.GOAL;
    // An empty position keeps life 0 whatever its record holds, so it adds nothing to a
    // side's total.
    m_nCurLife = m_nIdType == -1 ? 0 : m_nBaseLife;
    m_states.fill(0);
    m_pListener = listener;
    return true;
}

const ModelElement& BattleHero::model() const {
    if (m_pModel) return *m_pModel;
    // Rows are read in place: copying the wide hero rows would cost more than the lookup.
    const auto& heroes = HeroTable::instance()->m_mapElements;
    const auto hero = heroes.find(m_nModelIdType);
    int modelId = 0;
    if (hero != heroes.end()) {
        modelId = hero->second.MODEL;
    } else {
        const auto& monsters = MonsterTable::instance()->m_mapElements;
        const auto monster = monsters.find(m_nModelIdType);
        // When neither table has the id, the MODEL of a default-constructed MonsterElement is
        // used.
        modelId = monster != monsters.end() ? monster->second.MODEL : MonsterElement().MODEL;
    }
    const auto& models = ModelTable::instance()->m_mapElements;
    const auto found = models.find(modelId);
    // The default row is cached too, so a missing model is looked up only once per init.
    m_pModel = found != models.end() ? &found->second : &noModel();
    return *m_pModel;
}

int BattleHero::getDiamondType() const {
    VE_ASSERT(m_nStone >= STONE_BEGIN && m_nStone <= STONE_END, "m_nStone >= STONE_BEGIN && m_nStone <= STONE_END");
    return m_nStone;
}

void BattleHero::skipTurn() {
    // For example 2 becomes 1 and the stun goes on; 1 becomes 0, which clears it and tells the
    // listener; 0 becomes -1, which is reset to 0 silently.
    m_states[0] -= 1;
    if (m_states[0] == 0)
        clearState(0);
    else if (m_states[0] < 0)
        m_states[0] = 0;
}

void BattleHero::countDownStates() {
    // Starts at 1: the stun counter at index 0 is counted down only by skipTurn.
    for (int i = 1; i < HERO_STATE_NUM; ++i) {
        m_states[i] -= 1;
        if (m_states[i] == 0)
            clearState(i);
        else if (m_states[i] < 0)
            m_states[i] = 0;
    }
}

void BattleHero::setState(int source, int index, int value, const SkillInfo& skill) {
    m_states[index] = value;
    if (m_pListener) m_pListener->onStateChange(source, m_nPos, skill);
}

void BattleHero::clearState(int index) {
    m_states[index] = 0;
    if (m_pListener) m_pListener->onStateEnd(m_nPos);
}

void BattleHero::heal(int source, int amount, const SkillInfo& skill) {
    // The sum is taken in long long so it cannot overflow before the cap. For example life 90, max
    // 100 and heal 30 gives 100, and the listener still hears 30.
    if (amount < 0 || m_nCurLife <= 0) return;
    const long long healed = static_cast<long long>(m_nCurLife) + amount;
    const int maxLife = getMaxLife();
    m_nCurLife = healed > maxLife ? maxLife : static_cast<int>(healed);
    if (__builtin_expect(m_pListener != nullptr, 0)) m_pListener->onHeal(source, m_nPos, amount, skill);
}

void BattleHero::addCaptainBuff(int effect, int value) {
    // The value replaces any earlier buff. Effect 15 raises max life and current life, 16 raises
    // attack, and other effects do nothing.
    if (value < 0) return;
    if (effect == 15) {
        m_nCaptainLife = value;
        const long long life = static_cast<long long>(m_nCurLife) + value;
        const int maxLife = getMaxLife();
        m_nCurLife = life > maxLife ? maxLife : static_cast<int>(life);
    } else if (effect == 16) {
        m_nCaptainAttack = value;
    }
}

std::vector<bool> BattleHero::getStateFlags() const {
    std::vector<bool> flags(HERO_STATE_NUM);
    for (int i = 0; i < HERO_STATE_NUM; ++i) flags[i] = m_states[i] >= 1;
    return flags;
}

float BattleHero::getAttackHitTime(const SkillInfo& skill, float base, float delayWithDistance,
                                   float delayWithout) const {
    // The model's start time is scaled by 1/1000, then the delay chosen by whether the skill has a
    // DISTANCE is added.
    const float d = static_cast<float>(skill.skill.ACT == "attack2" ? model().STARTATTACKTIME2 : model().STARTATTACKTIME1);
    return base + (d / 1000.0f + (skill.skill.DISTANCE != 0 ? delayWithDistance : delayWithout));
}
