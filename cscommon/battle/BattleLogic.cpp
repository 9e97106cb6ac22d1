#include "cscommon/battle/BattleLogic.h"

#include <algorithm>
#include <iterator>

#include "cscommon/battle/BattleArith.h"
#include "cscommon/battle/BattleDefines.h"
#include "cscommon/battle/SkillEffect.h"
#include "cscommon/table/BuffTable.h"
#include "cscommon/table/SkillTable.h"
#include "cscommon/table/TableEnv.h"
#include "platform/base/VeAssert.h"

BattleLogic::BattleLogic()
    : m_pListener(nullptr),
      m_vecHeros(BATTLE_POS_NUM),
      m_vecBattleHerosLeft(BATTLE_HERO_NUM),
      m_vecBattleHerosRight(BATTLE_HERO_NUM),
      m_vecLeftStones(STONE_COUNTER_NUM, 0),
      m_vecRightStones(STONE_COUNTER_NUM, 0),
      m_pLeftGenerator(&m_aiGenerator),
      m_pRightGenerator(&m_aiGenerator) {
    for (int i = 0; i < BATTLE_HERO_NUM; ++i) {
        m_vecBattleHerosLeft[i] = &m_vecHeros[i];
        m_vecBattleHerosRight[i] = &m_vecHeros[i + BATTLE_HERO_NUM];
    }
}

namespace {
// The captain skill of the last fighter of the side marked as captain, as (effect, value).
void captainBonus(const BattleState& state, int first, int& effect, int& value) {
    effect = 0;
    value = 0;
    int skillId = 0;
    for (int i = first; i < first + BATTLE_HERO_NUM; ++i)
        if (state.fighters[i].getIsCaptain()) skillId = state.fighters[i].getCaptainSkill();
    const auto& skills = SkillTable::instance()->m_mapElements;
    const auto skill = skills.find(skillId);
    if (skill == skills.end() || !skill->second.isValidate()) return;
    const auto& buffs = BuffTable::instance()->m_mapElements;
    const auto buff = buffs.find(skill->second.BUFF);
    if (buff == buffs.end() || !buff->second.isValidate()) return;
    effect = buff->second.EFFECT;
    value = buff->second.MUN;
}
}  // namespace

bool BattleLogic::init(const BattleState& state, BattleEvent* listener) {
    std::string reason;
    if (!checkBattleState(state, &reason)) {
        logTableLine("battle refused: " + reason);
        m_bOver = true;
        return false;
    }
    // Only what the battle reads after init is kept: the reserves, the seed and the checkpoint.
    // Fighters and runes are read from the caller's state here.
    m_state.backups = state.backups;
    m_state.seed = state.seed;
    m_state.chapter = state.chapter;
    m_state.section = state.section;
    m_state.star = state.star;
    m_pLeftGenerator = &m_aiGenerator;
    m_pRightGenerator = &m_aiGenerator;
    m_vecLeftRunes.assign(state.runes.begin(), state.runes.begin() + BATTLE_RUNE_NUM);
    m_vecRightRunes.assign(state.runes.begin() + BATTLE_RUNE_NUM, state.runes.end());
    m_vecLeftStones.assign(STONE_COUNTER_NUM, 0);
    m_vecRightStones.assign(STONE_COUNTER_NUM, 0);
    m_leftAiAnswer.valid = false;
    m_rightAiAnswer.valid = false;
    m_bAskCasters = true;
    // Without a listener nothing is told, and nothing is prepared for telling.
    m_pListener = listener;
    m_bOver = false;
    m_bWin = false;
    m_random.setSeed(m_state.seed);
    m_nRound = 0;
    m_nPhase = 0;
    captainBonus(state, 0, m_nLeftCaptainEffect, m_nLeftCaptainValue);
    captainBonus(state, BATTLE_HERO_NUM, m_nRightCaptainEffect, m_nRightCaptainValue);
    for (int i = 0; i < BATTLE_HERO_NUM; ++i) {
        BattleHero& left = m_vecHeros[i];
        BattleHero& right = m_vecHeros[i + BATTLE_HERO_NUM];
        left.init(state.fighters[i], m_pListener);
        right.init(state.fighters[i + BATTLE_HERO_NUM], m_pListener);
        // Only occupied positions take the captain's bonus: an empty one keeps life 0.
        if (left.getIdType() != -1) left.addCaptainBuff(m_nLeftCaptainEffect, m_nLeftCaptainValue);
        if (right.getIdType() != -1) right.addCaptainBuff(m_nRightCaptainEffect, m_nRightCaptainValue);
        left.setPos(i);
        right.setPos(i + BATTLE_HERO_NUM);
        left.setFallFlag(&m_bMayHaveFallen);
        right.setFallFlag(&m_bMayHaveFallen);
        left.setAliveMask(&m_nLeftAlive, 1u << i);
        right.setAliveMask(&m_nRightAlive, 1u << i);
    }
    m_nLeftAlive = SelTargetPolicy::aliveMask(m_vecBattleHerosLeft);
    m_nRightAlive = SelTargetPolicy::aliveMask(m_vecBattleHerosRight);
    m_bMayHaveFallen = true;
    m_vecLeftBak.clear();
    m_vecRightBak.clear();
    for (int i = 0; i < BAK_HERO_NUM; ++i) {
        if (m_state.backups[i].getIdType() != -1) m_vecLeftBak.emplace_back(i, m_state.backups[i].getIdType());
        if (m_state.backups[i + BAK_HERO_NUM].getIdType() != -1)
            m_vecRightBak.emplace_back(i + BAK_HERO_NUM, m_state.backups[i + BAK_HERO_NUM].getIdType());
    }
    return true;
}

bool BattleLogic::step() {
    if (m_bOver) return false;
    for (;;) {
        const int k = m_nPhase++;
        if (k >= 24) return false;
        bool done;
        if (k % 2 == 0) {
            done = m_bAskCasters && gesturePhase();
        } else {
            // 1,3,5 left front; 7,9,11 right front; 13,15,17 left back; 19,21,23 right back.
            static constexpr int kPositions[12] = {0, 1, 2, 6, 7, 8, 3, 4, 5, 9, 10, 11};
            done = heroPhase(kPositions[(k - 1) / 2]);
        }
        if (done) {
            processBakHeros();
            return true;
        }
    }
}

namespace {
// Whether the AI's kept answer for these counters is "no rune": most gesture phases of a
// battle end there, so they are answered before anything else is set up.
bool aiKeptNoRune(const std::vector<int>& stones, const int (&keptStones)[STONE_COUNTER_NUM], bool valid, int index) {
    return valid && index == -1 && std::equal(std::begin(keptStones), std::end(keptStones), stones.begin());
}
}  // namespace

bool BattleLogic::gesturePhase() {
    const bool leftIdle = m_pLeftGenerator == &m_aiGenerator &&
                          aiKeptNoRune(m_vecLeftStones, m_leftAiAnswer.stones, m_leftAiAnswer.valid, m_leftAiAnswer.index);
    const int left = leftIdle ? -1
                              : processGesture({m_pLeftGenerator, m_vecLeftRunes, m_vecLeftStones,
                                                m_vecBattleHerosLeft, m_vecBattleHerosRight, m_nLeftAlive,
                                                m_nRightAlive});
    if (left != -1 && m_pListener) m_pListener->onRuneCast(m_vecLeftRunes[left].SIGN);
    const bool rightIdle = m_pRightGenerator == &m_aiGenerator &&
                           aiKeptNoRune(m_vecRightStones, m_rightAiAnswer.stones, m_rightAiAnswer.valid,
                                        m_rightAiAnswer.index);
    const int right = rightIdle ? -1
                                : processGesture({m_pRightGenerator, m_vecRightRunes, m_vecRightStones,
                                                  m_vecBattleHerosRight, m_vecBattleHerosLeft, m_nRightAlive,
                                                  m_nLeftAlive});
    // Both built-in casters answered "no rune" to the counters as they now stand: until a side
    // gains stones, every gesture phase would end the same way.
    m_bAskCasters = !(m_pLeftGenerator == &m_aiGenerator && m_pRightGenerator == &m_aiGenerator &&
                      aiKeptNoRune(m_vecLeftStones, m_leftAiAnswer.stones, m_leftAiAnswer.valid, m_leftAiAnswer.index) &&
                      aiKeptNoRune(m_vecRightStones, m_rightAiAnswer.stones, m_rightAiAnswer.valid,
                                   m_rightAiAnswer.index));
    return left != -1 || right != -1;
}

int BattleLogic::processGesture(const SideRefs& side) {
    const int index = side.generator == &m_aiGenerator ? aiCastRune(side) : side.generator->castRune(side.stones, side.runes);
    if (index == -1) return -1;
    VE_ASSERT(index >= 0 && index < static_cast<int>(side.runes.size()), "castGesIndex == -1");
    const RuneElement& rune = side.runes[index];
    VE_ASSERT(runeAffordable(side.stones, rune), "false");
    int caster = -1;
    for (int i = 0; i < BATTLE_HERO_NUM && caster == -1; ++i)
        if (!side.own[i]->isDead()) caster = i;
    if (caster == -1) return -1;
    const int type = rune.CONSUME1;
    side.stones[type] = wrapSub(side.stones[type], rune.CONSUME2);
    if (side.stones[type] < 0) {
        side.stones[STONE_END] = wrapAdd(side.stones[STONE_END], side.stones[type]);
        side.stones[type] = 0;
    }
    const SkillInfo& skill = SkillTableUtil::instance()->findSkillInfo(rune.SKILL);
    m_targets = m_policy.select(&m_random, skill.skill.GOAL, caster, side.own, side.enemy, side.ownAlive,
                                side.enemyAlive);
    if (m_targets.empty()) return -1;
    // A rune's skill earns nothing: the stones it would gain go to scratch counters.
    m_vecOwnScratch.assign(STONE_COUNTER_NUM, 0);
    m_vecEnemyScratch.assign(STONE_COUNTER_NUM, 0);
    const SkillTurn turn{&m_random, m_pListener, &m_vecOwnScratch, &m_vecEnemyScratch, m_nRound};
    const bool applied = applySkill(turn, skill, side.own[caster], m_targets, true, false);
    return applied ? index : -1;
}

// The built-in AI keeps no state: its answer depends only on the side's counters and runes,
// and the runes never change within a battle. It is asked 24 times a round while the
// counters change only on stone gains and casts, so its last answer is kept per counters.
int BattleLogic::aiCastRune(const SideRefs& side) {
    AiAnswer& cached = &side.stones == &m_vecLeftStones ? m_leftAiAnswer : m_rightAiAnswer;
    bool same = cached.valid;
    for (int i = 0; i < STONE_COUNTER_NUM && same; ++i) same = side.stones[i] == cached.stones[i];
    if (same) return cached.index;
    cached.index = m_aiGenerator.GestureGeneratorAi::castRune(side.stones, side.runes);
    std::copy(side.stones.begin(), side.stones.end(), std::begin(cached.stones));
    cached.valid = true;
    return cached.index;
}

// A turn is the hottest path of a battle: everything it calls is inlined into it (across files
// in optimised builds), so that the generator's state stays in a register for the whole turn.
__attribute__((flatten)) bool BattleLogic::heroPhase(int position) {
    const bool left = position < BATTLE_HERO_NUM;
    const int index = left ? position : position - BATTLE_HERO_NUM;
    std::vector<BattleHero*>& own = left ? m_vecBattleHerosLeft : m_vecBattleHerosRight;
    std::vector<BattleHero*>& enemy = left ? m_vecBattleHerosRight : m_vecBattleHerosLeft;
    std::vector<int>& ownStones = left ? m_vecLeftStones : m_vecRightStones;
    std::vector<int>& enemyStones = left ? m_vecRightStones : m_vecLeftStones;
    const unsigned& ownAlive = left ? m_nLeftAlive : m_nRightAlive;
    const unsigned& enemyAlive = left ? m_nRightAlive : m_nLeftAlive;
    BattleHero* hero = own[index];
    if (hero->isDead()) return false;
    if (!hero->canAct()) {
        hero->skipTurn();
        return false;
    }
    int firstGoal;
    const SkillInfo& first = hero->chooseSkill(&m_random, &firstGoal);
    // The policy's own list serves as long as no follow-up selects again.
    const TargetList* targets = &m_policy.select(&m_random, firstGoal, index, own, enemy, ownAlive, enemyAlive);
    if (targets->empty()) return false;
    const SkillTurn turn{&m_random, m_pListener, &ownStones, &enemyStones, m_nRound, &m_bAskCasters};
    if (!applySkill(turn, first, hero, *targets, false, false)) return false;
    // Follow-ups: the joined row of SON is the one its `next` points to (no row: none), so
    // the chain is walked without copying rows.
    const SkillInfo* current = &first;
    for (int n = 0; n < 4 && current->skill.SON != -1; ++n) {
        const SkillInfo* next = current->next;
        if (!next || next->skill.ID == -1) break;
        current = next;
        if (next->skill.GOAL != firstGoal) {
            // The new list replaces the current one even when empty: this follow-up is then
            // skipped, and later ones that keep the first GOAL act on nobody.
            m_targets = m_policy.select(&m_random, next->skill.GOAL, index, own, enemy, ownAlive, enemyAlive);
            targets = &m_targets;
            if (m_targets.empty()) continue;
        }
        applySkill(turn, *next, hero, *targets, false, true);
    }
    return true;
}

void BattleLogic::processBakHeros() {
    if (!m_bMayHaveFallen) return;
    m_bMayHaveFallen = false;
    bringReserves(m_vecBattleHerosLeft, m_vecLeftBak, m_nLeftCaptainEffect, m_nLeftCaptainValue);
    bringReserves(m_vecBattleHerosRight, m_vecRightBak, m_nRightCaptainEffect, m_nRightCaptainValue);
    m_nLeftAlive = SelTargetPolicy::aliveMask(m_vecBattleHerosLeft);
    m_nRightAlive = SelTargetPolicy::aliveMask(m_vecBattleHerosRight);
}

void BattleLogic::bringReserves(std::vector<BattleHero*>& side, std::vector<BackServantData>& reserves,
                                int captainEffect, int captainValue) {
    for (int i = 0; i < BATTLE_HERO_NUM && !reserves.empty(); ++i) {
        BattleHero* hero = side[i];
        if (!hero->isDead()) continue;  // the common case, checked first: this runs after every action
        // init refuses id 0, so this holds for every state that runs.
        VE_ASSERT(hero->getIdType() != 0, "m_vecBattleHeros[i]->getIdType() != 0");
        if (hero->getIdType() == -1) continue;
        const BackServantData reserve = reserves.back();
        reserves.pop_back();
        hero->init(m_state.backups[reserve.index], m_pListener);
        hero->addCaptainBuff(captainEffect, captainValue);
        // A reserve may enter without life; the next scan must see it as fallen again.
        m_bMayHaveFallen = true;
        if (m_pListener) m_pListener->onBakHeroEnter(hero->getPos());
    }
}

bool BattleLogic::nextRound() {
    if (m_bOver) return false;
    for (BattleHero& hero : m_vecHeros) hero.onRoundEnd();
    if (m_nLeftAlive == 0) {
        m_bWin = false;
        m_bOver = true;
    }
    if (m_nRightAlive == 0) {
        m_bWin = true;
        m_bOver = true;
    }
    if (m_bOver) return false;
    ++m_nRound;
    m_nPhase = 0;
    if (m_nRound <= MAX_BATTLE_ROUND) return true;
    m_bWin = getLeftTotalLife() >= getRightTotalLife();
    m_bOver = true;
    return false;
}

BattleResult BattleLogic::getResult() const {
    BattleResult result;
    result.win = m_bWin;
    result.chapter = m_state.chapter;
    result.section = m_state.section;
    result.star = m_state.star;
    return result;
}

BattleHero* BattleLogic::getHero(int position) {
    if (position < 0 || position >= BATTLE_POS_NUM) return nullptr;
    return &m_vecHeros[position];
}

std::vector<bool> BattleLogic::getHeroStates(int position) const {
    if (position < 0 || position >= BATTLE_POS_NUM || m_vecHeros[position].isDead())
        return std::vector<bool>(HERO_STATE_NUM, false);
    return m_vecHeros[position].getStateFlags();
}

int BattleLogic::totalLife(const std::vector<BattleHero*>& side, const std::vector<BackServantData>& reserves) const {
    int total = 0;
    for (const BattleHero* hero : side) total = wrapAdd(total, hero->getCurLife());
    for (const BackServantData& reserve : reserves) total = wrapAdd(total, m_state.backups[reserve.index].getLife());
    return total;
}

int BattleLogic::getLeftTotalLife() const { return totalLife(m_vecBattleHerosLeft, m_vecLeftBak); }
int BattleLogic::getRightTotalLife() const { return totalLife(m_vecBattleHerosRight, m_vecRightBak); }
