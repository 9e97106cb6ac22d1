/*
 * Runs one battle on screen. init hands the state to the battle module's shared logic, with this
 * layer as its listener, and then builds the background, HUD, role display, rune armature and
 * track layer in that order, because the role display takes its places from the HUD. update runs
 * only between onEnter and onExit. Each frame it serves the rune tutorial first, then the freeze
 * left by onRuneCast, then the step timer that gates the logic. The event callbacks pass each
 * battle event to the role display unless the HUD is in skip mode.
 */
#include "Classes/battle/BattleFieldLayer.h"

#include <cstdlib>

#include "Classes/battle/BattleRoleLayer.h"
#include "Classes/battle/RazerTrackLayer.h"
#include "Classes/battle/UIBattleLayer.h"
#include "Classes/battle/UIFuwenLayer.h"
#include "Classes/core/GameLogLayer.h"
#include "Classes/core/SaveData.h"
#include "Classes/modules/BattleModule.h"
#include "cscommon/battle/BattleLogic.h"
#include "cscommon/table/TableUtil.h"
#include "engine/actions/VeActionInterval.h"
#include "engine/actions/VeActionProperty.h"
#include "engine/actions/VePointArray.h"
#include "engine/armature/VeArmature.h"
#include "engine/armature/VeArmatureAnimation.h"
#include "engine/armature/VeArmatureDataManager.h"
#include "engine/render/VeSprite.h"

namespace {
// Save-data key of the tutorial counter. While the counter is nonzero, the battle runs the rune
// tutorial, and finishing it stores the counter less one.
constexpr const char* kGuideKey = "fuwenshu";
constexpr float kFirstStepDelay = 3.0f;
constexpr float kEndDelay = 1.0f;
constexpr float kRuneFreeze = 0.84f;
// Set as the step timer at the end so that it does not run out again; m_bFinished already makes
// update return early.
constexpr float kFinished = 100000000.0f;
// The centre of the field, where the background and the rune armature sit.
const ve::VePoint kCentre(512, 307);

// Only the first `count` entries of `points` belong to the family.
struct GuideFamily {
    int count;
    ve::VePoint points[4];
};
// Family k div 10 of a rune id 600000 + k.
const GuideFamily kGuideFamilies[6] = {
    {2, {{350, 307}, {674, 307}}},
    {3, {{350, 145}, {674, 145}, {674, 469}}},
    {3, {{350, 469}, {674, 469}, {674, 145}}},
    {4, {{350, 307}, {674, 307}, {512, 469}, {512, 145}}},
    {4, {{350, 469}, {674, 469}, {350, 145}, {674, 145}}},
    {4, {{350, 307}, {674, 307}, {512, 145}, {512, 469}}},
};
} // namespace

// On success the layer is autoreleased; on failure it is released here, so a null return leaves
// nothing behind.
BattleFieldLayer* BattleFieldLayer::create(BattleState state)
{
    auto* layer = new BattleFieldLayer();
    if (layer->init(std::move(state))) {
        layer->autorelease();
        return layer;
    }
    layer->release();
    return nullptr;
}

bool BattleFieldLayer::init(BattleState state)
{
    if (!ve::VeLayer::init())
        return false;
    m_nGuideCount = 0;
    const std::string saved = SaveData::instance().getValue(kGuideKey);
    // No saved value means three tutorials. Text that atoi cannot read gives 0, which turns the
    // tutorial off.
    m_nGuideCount = saved.empty() ? 3 : std::atoi(saved.c_str());
    m_bGuideShowing = false;
    m_pLogic = BattleModule::instance().getBattleLogic();
    if (!m_pLogic->init(state, this)) {
        GAME_LOG("battle field: the battle state was refused");
        return false;
    }
    // A chapter or section below 1 uses the default picture instead of the checkpoint table's
    // scene.
    if (state.chapter < 1 || state.section < 1) {
        m_pBackground = ve::VeSprite::create("battle/bg01.png");
    } else {
        const std::string scene = TableUtil::instance()->getCheckpoint(state.chapter, state.section).SCENCE;
        m_pBackground = ve::VeSprite::create(scene.c_str());
        // A missing scene picture is only logged; the battle goes on without a background.
        if (!m_pBackground)
            GAME_LOG("battle field: no background %s for checkpoint %d-%d", scene.c_str(), state.chapter,
                     state.section);
    }
    if (m_pBackground) {
        addChild(m_pBackground);
        m_pBackground->setPosition(kCentre);
    }
    m_pHud = UIBattleLayer::create();
    if (!m_pHud)
        return false;
    // The HUD must exist before the role display, because its left and right positions place the
    // roles.
    m_pRoleLayer = BattleRoleLayer::create(m_pHud->getLeftPositions(), m_pHud->getRightPositions(), this);
    if (!m_pRoleLayer)
        return false;
    addChild(m_pRoleLayer, 10);
    addChild(m_pHud, 10);
    if (GestureGenerator* runeBar = m_pHud->getGestureGenerator())
        m_pLogic->setLeftGestureGenerator(runeBar);
    // The logic takes no step until this first delay has passed.
    m_fStepTimer = kFirstStepDelay;
    m_bRolesPaused = false;
    m_bFinished = false;
    ve::extension::VeArmatureDataManager::instance()->addArmatureFile("runeani/lingzhouxiaoy.ExportJson");
    m_pRuneArmature = ve::extension::VeArmature::create("lingzhouxiaoy");
    if (m_pRuneArmature) {
        // Scale 0 keeps the rune armature invisible until onRuneCast enlarges it.
        m_pRuneArmature->setScale(0);
        m_pRuneArmature->setPosition(kCentre);
        addChild(m_pRuneArmature, 10);
    }
    m_pTrackLayer = RazerTrackLayer::create();
    // At z 15 the tutorial's finger track draws above the roles and the HUD, which are at z 10.
    if (m_pTrackLayer)
        addChild(m_pTrackLayer, 15);
    return true;
}

void BattleFieldLayer::setBackground(std::string file)
{
    // Only a background that is still attached is removed. After a failed load m_pBackground is
    // null, so a later call just adds the new picture.
    if (m_pBackground && m_pBackground->getParent())
        m_pBackground->removeFromParentAndCleanup(true);
    m_pBackground = ve::VeSprite::create(file.c_str());
    if (!m_pBackground) {
        GAME_LOG("battle field: no background %s", file.c_str());
        return;
    }
    // At z 9 a replacement draws under the roles and the HUD at z 10 but above children at the
    // default z.
    addChild(m_pBackground, 9);
    m_pBackground->setPosition(kCentre);
}

void BattleFieldLayer::onEnter()
{
    ve::VeLayer::onEnter();
    // update is scheduled only while the layer is on stage, so nothing steps after onExit.
    scheduleUpdate();
}

void BattleFieldLayer::onExit()
{
    unscheduleUpdate();
    ve::VeLayer::onExit();
}

// Without a HUD there is no skip mode.
bool BattleFieldLayer::isSkip() const { return m_pHud && m_pHud->isSkip(); }

ve::VePointArray* BattleFieldLayer::guidePath(int runeId)
{
    // Rune ids 600000 to 600054 whose last digit is 0 to 4 map to a family. For example, 600031
    // gives k 31 and family 3 with four points, while 600045 (last digit 5) and 600060 (k above
    // 54) give null.
    if (runeId >= 600070)
        return nullptr;
    const int k = runeId - 600000;
    if (k < 0 || k > 54 || k % 10 > 4)
        return nullptr;
    const GuideFamily& family = kGuideFamilies[k / 10];
    ve::VePointArray* points = ve::VePointArray::create();
    for (int i = 0; i < family.count; ++i)
        points->addControlPoint(family.points[i]);
    return points;
}

void BattleFieldLayer::stepOnce(float endDelay)
{
    // When the step has nothing left and no next round starts, the timer is set to endDelay.
    // Otherwise the timer stays expired and update may step again next frame. With endDelay 1,
    // update finds the logic over one second later and ends the battle.
    if (!m_pLogic->step() && !m_pLogic->nextRound())
        m_fStepTimer = endDelay;
}

bool BattleFieldLayer::updateGuide()
{
    // Copies of the left side's runes and stones are taken each frame.
    const std::vector<RuneElement> runes = m_pLogic->getLeftRunes();
    const std::vector<int> stones = m_pLogic->getLeftStones();
    UIFuwenLayer* runeBar = m_pHud->getRuneBar();
    for (int i = 0; i < BATTLE_RUNE_NUM && i < static_cast<int>(runes.size()); ++i) {
        const RuneElement& rune = runes[i];
        if (rune.ID < 1)
            continue;
        const bool affordable = runeAffordable(stones, rune);
        // While the finger path shows, the first filled slot ends the frame with true, so the
        // battle halts until the rune bar reports a matched gesture. The frame with the match ends
        // the tutorial for this battle and takes one step.
        if (m_bGuideShowing) {
            if (runeBar && runeBar->m_bGestureMatched) {
                m_bGuideShowing = false;
                if (m_pTrackLayer) {
                    m_pTrackLayer->removeFromParentAndCleanup(true);
                    m_pTrackLayer = nullptr;
                }
                // Storing the counter less one and then zeroing it means the next battle runs one
                // tutorial fewer and this battle runs none again. For example, a saved 3 becomes
                // 2.
                SaveData::instance().setValue(kGuideKey, m_nGuideCount - 1);
                SaveData::instance().save();
                m_nGuideCount = 0;
                m_pHud->setGuideVisible(false);
                stepOnce(kEndDelay);
            }
            return true;
        }
        // Only a rune that the stones can pay for starts the tutorial. The HUD's guide shows even
        // when no path is drawn.
        if (!affordable)
            continue;
        m_pHud->setGuideVisible(true);
        if (ve::VePointArray* path = guidePath(rune.ID)) {
            // m_bGuideShowing becomes true only when a path exists and the track layer shows it. A
            // later filled slot in this same loop then takes the branch above.
            if (m_pTrackLayer && m_pTrackLayer->showTrack(path))
                m_bGuideShowing = true;
        }
    }
    return false;
}

void BattleFieldLayer::update(float dt)
{
    if (m_bFinished)
        return;
    // The tutorial check comes before the timers, so neither the freeze nor the step timer runs
    // down while the tutorial halts the battle.
    if (m_nGuideCount != 0 && updateGuide())
        return;
    m_fResumeTimer -= dt;
    // The role display, paused by onRuneCast, resumes once the freeze time has run down.
    if (m_fResumeTimer < 0 && m_bRolesPaused) {
        m_pRoleLayer->resumeSchedulerAndActions();
        m_bRolesPaused = false;
    }
    m_fStepTimer -= dt;
    if (m_fStepTimer > 0)
        return;
    if (m_pLogic->isOver()) {
        m_fStepTimer = kFinished;
        m_bFinished = true;
        return;
    }
    // Skip mode steps every frame with no end delay. Otherwise a step waits until the role display
    // reports that it is ready and that its display is done.
    if (isSkip())
        stepOnce(0);
    else if (m_pRoleLayer->isReady() && m_pRoleLayer->isDisplayDone())
        stepOnce(kEndDelay);
}

// -- battle events --------------------------------------------------------------------------

void BattleFieldLayer::onSkill(int casterPos, const std::vector<int>& targets, const SkillInfo& skill)
{
    // In skip mode every event is dropped, so nothing is queued for display.
    if (!isSkip())
        m_pRoleLayer->onSkill(casterPos, targets, skill);
}

void BattleFieldLayer::onPauseRoles(std::vector<int> positions)
{
    if (!isSkip())
        m_pRoleLayer->pauseRoles(std::move(positions));
}

void BattleFieldLayer::onResumeRoles()
{
    if (!isSkip())
        m_pRoleLayer->resumeRoles();
}

void BattleFieldLayer::onDamage(int sourcePos, int targetPos, int damage, const SkillInfo& skill)
{
    if (!isSkip())
        m_pRoleLayer->onDamage(sourcePos, targetPos, damage, skill);
}

void BattleFieldLayer::onStateEnd(int pos)
{
    if (!isSkip())
        m_pRoleLayer->onStateEnd(pos);
}

void BattleFieldLayer::onStateChange(int sourcePos, int targetPos, const SkillInfo& skill)
{
    if (!isSkip())
        m_pRoleLayer->doStateChange(sourcePos, targetPos, skill);
}

void BattleFieldLayer::onHeal(int sourcePos, int targetPos, int amount, const SkillInfo& skill)
{
    if (!isSkip())
        m_pRoleLayer->onHeal(sourcePos, targetPos, amount, skill);
}

// This event is ignored.
void BattleFieldLayer::onReserved(int, int, bool, float) {}

void BattleFieldLayer::onDie(int sourcePos, int targetPos, const SkillInfo& skill)
{
    if (!isSkip())
        m_pRoleLayer->onDie(sourcePos, targetPos, skill);
}

void BattleFieldLayer::onBakHeroEnter(int pos)
{
    if (!isSkip())
        m_pRoleLayer->onBakHeroEnter(pos);
}

void BattleFieldLayer::onStoneGain(int fromPos, int toPos, int count, int stoneType, const SkillInfo& skill)
{
    if (!isSkip())
        m_pRoleLayer->onGainStone(fromPos, toPos, count, stoneType, skill);
}

void BattleFieldLayer::onRuneCast(int sign)
{
    // This is not gated by skip mode: the whole role display freezes for kRuneFreeze, and update
    // resumes it.
    m_pRoleLayer->pauseSchedulerAndActions();
    m_fResumeTimer = kRuneFreeze;
    m_bRolesPaused = true;
    if (!m_pRuneArmature)
        return;
    m_pRuneArmature->setScale(1.0f);
    // The movement is named by the sign number. The sequence below shrinks the armature back to
    // scale 0 once the freeze ends.
    m_pRuneArmature->getAnimation()->play(std::to_string(sign).c_str(), -1, -1, 0, 2);
    m_pRuneArmature->runAction(
        ve::VeSequence::create(ve::VeDelayTime::create(kRuneFreeze), ve::VeScaleTo::create(0, 0), nullptr));
}
