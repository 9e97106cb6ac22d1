/*
 * Shows the hero of every field position and what happens to it. One RoleShowData per position
 * holds a root whose opacity cascades to its figure armature, shadow, blood bar and three state
 * marks. The battle field forwards the logic's events, and each handler takes its timing from the
 * logic's hero, usually its attack hit time for the skill. A handler either starts delayed actions
 * at once or queues damage numbers, effects, figure movements, sounds and backup entrances, which
 * update counts down and shows when due. m_fDisplayTime is raised by skills, counted down by
 * update and used to time backup entrances. m_bReady becomes true when an entrance burst ends.
 */
#include "Classes/battle/BattleRoleLayer.h"

#include <algorithm>
#include <cmath>

#include "Classes/battle/BulletImage.h"
#include "Classes/battle/UIRoleBloodLayer.h"
#include "Classes/common/UIUtil.h"
#include "Classes/core/GameLogLayer.h"
#include "Classes/core/SoundMgr.h"
#include "Classes/modules/BattleModule.h"
#include "cscommon/battle/BattleLogic.h"
#include "cscommon/table/SysRandom.h"
#include "engine/actions/VeActionInstant.h"
#include "engine/actions/VeActionInterval.h"
#include "engine/actions/VeActionMove.h"
#include "engine/actions/VeActionProperty.h"
#include "engine/actions/VeAnimate.h"
#include "engine/armature/VeArmature.h"
#include "engine/armature/VeArmatureAnimation.h"
#include "engine/armature/VeArmatureDataManager.h"
#include "engine/armature/VeBone.h"
#include "engine/armature/VeDatas.h"
#include "engine/armature/VeDisplayManager.h"
#include "engine/armature/VeSkin.h"
#include "engine/core/VeArray.h"
#include "engine/core/VeDictionary.h"
#include "engine/label/VeLabelBMFont.h"
#include "engine/label/VeLabelTTF.h"
#include "engine/render/VeSprite.h"
#include "engine/sprites/VeAnimation.h"
#include "engine/sprites/VeAnimationCache.h"
#include "engine/sprites/VeSpriteFrame.h"
#include "engine/sprites/VeSpriteFrameCache.h"

namespace {
// Tag of the shadow sprite in a role's root; playEntrance finds the shadow by it.
constexpr int kShaderTag = 789;
// Parking point for nodes that must not be seen until their first move.
constexpr float kOffscreen = 2048;

// Table fields use an empty text or "nil" for no value.
bool isNil(const std::string& text) { return text.empty() || text == "nil"; }

ve::VePoint plusX(const ve::VePoint& p, float dx) { return ve::VePoint(p.x + dx, p.y); }

// Removes `node` from its parent with clean-up once `seconds` have passed.
void removeAfter(ve::VeNode* node, float seconds)
{
    // A negative time is clamped to 0, so the node is still removed through the action rather than
    // at once.
    node->runAction(ve::VeSequence::create(ve::VeDelayTime::create(std::max(0.0f, seconds)),
                                           ve::VeRemoveSelf::create(), nullptr));
}

// Sprite frames of `names`, in order, skipping any the cache does not hold.
ve::VeArray* framesNamed(const std::vector<std::string>& names)
{
    ve::VeArray* frames = ve::VeArray::create();
    ve::VeSpriteFrameCache* cache = ve::VeSpriteFrameCache::instance();
    for (const std::string& name : names) {
        if (ve::VeSpriteFrame* frame = cache->getSpriteFrameByName(name.c_str()))
            frames->addObject(frame);
    }
    return frames;
}

// A timed action that plays the frames once at 0.1 s each, or waits as long when none exist.
ve::VeFiniteTimeAction* playFrames(const std::vector<std::string>& names, float fallback)
{
    // When no frames are found, a plain wait of `fallback` seconds keeps the surrounding
    // sequence's timing. Ten frames give a 1 s animation.
    ve::VeArray* frames = framesNamed(names);
    if (frames->count() == 0)
        return ve::VeDelayTime::create(fallback);
    return ve::VeAnimate::create(ve::VeAnimation::createWithSpriteFrames(frames, 0.1f));
}

// The turn of a moving effect along its flight, in degrees.
float flightAngle(const ve::VePoint& from, const ve::VePoint& to)
{
    const float dx = to.x - from.x;
    // Within 1 px horizontally the angle is 0, which avoids a near-zero divisor. Otherwise the
    // angle is the atan of the slope with y negated, turned into degrees at 57.29578 per radian.
    // For example, (0,0) to (100,100) gives -45.
    if (std::fabs(dx) <= 1)
        return 0;
    return std::atan(-(to.y - from.y) / dx) * 57.29578f;
}

// An RGBA node whose children fade with it.
ve::VeNode* fadingHolder()
{
    auto* holder = new ve::VeNodeRGBA();
    if (!holder->init()) {
        holder->release();
        return nullptr;
    }
    holder->autorelease();
    // Cascade opacity makes a fade of the holder fade every child: figure, shadow, bar and marks.
    holder->setCascadeOpacityEnabled(true);
    return holder;
}

// Plays an armature's first movement; an export without movements (a broken file) plays
// nothing rather than stopping the game.
void playFirstMovement(ve::extension::VeArmature* armature, int loop)
{
    ve::extension::VeArmatureAnimation* animation = armature->getAnimation();
    ve::extension::VeAnimationData* data = animation->getAnimationData();
    if (!data || data->movementNames.empty()) {
        GAME_LOG("armature %s has no movement to play", armature->getName().c_str());
        return;
    }
    // Index 0 is the first movement, and the check above guarantees it exists.
    animation->playWithIndex(0, -1, -1, loop, 10000);
}

// A figure may carry its name on a bone of its own: mirrored with the figure, that bone's
// pictures are mirrored back in place, so the name still reads from left to right.
void keepNameReadable(ve::extension::VeArmature* figure)
{
    ve::extension::VeBone* bone = figure->getBone(BattleRoleLayer::NAME_BONE);
    if (!bone)
        return;
    ve::extension::VeDisplayManager* displays = bone->getDisplayManager();
    // The display manager returns null past its last display, which ends the loop.
    for (int i = 0; ve::extension::VeDecorativeDisplay* display = displays->getDecorativeDisplayByIndex(i); ++i) {
        if (auto* skin = dynamic_cast<ve::extension::VeSkin*>(display->getDisplay())) {
            ve::extension::VeBaseData data;
            data = skin->getSkinData();
            // Negating the skin's x scale cancels the figure's mirroring for this bone only.
            data.scaleX = -data.scaleX;
            skin->setSkinData(data);
        }
    }
}

float lifeRatio(const BattleHero& hero)
{
    // A hero without a positive maximum life shows an empty bar instead of dividing by zero. For
    // example, 300 of 1200 gives 0.25.
    const int maxLife = hero.getMaxLife();
    return maxLife > 0 ? static_cast<float>(hero.getCurLife()) / static_cast<float>(maxLife) : 0.0f;
}
} // namespace

BattleRoleLayer* BattleRoleLayer::create(std::vector<ve::VePoint> left, std::vector<ve::VePoint> right,
                                         ve::VeNode* fieldLayer)
{
    // Autoreleased on success, released on failure.
    auto* layer = new BattleRoleLayer();
    if (layer->init(std::move(left), std::move(right), fieldLayer)) {
        layer->autorelease();
        return layer;
    }
    layer->release();
    return nullptr;
}

bool BattleRoleLayer::init(std::vector<ve::VePoint> left, std::vector<ve::VePoint> right, ve::VeNode* fieldLayer)
{
    m_fDisplayTime = 0;
    if (!ve::VeLayer::init())
        return false;
    m_bReady = false;
    m_pLogic = BattleModule::instance().getBattleLogic();
    // Every field position gets a slot. Positions beyond the given lists keep a default point.
    m_vRoles.assign(BATTLE_POS_NUM, RoleShowData());
    for (int i = 0; i < BATTLE_HERO_NUM; ++i) {
        // Left points fill positions 0 to BATTLE_HERO_NUM-1, and right points fill the positions
        // after them.
        if (i < static_cast<int>(left.size()))
            m_vRoles[i].position = left[i];
        if (i < static_cast<int>(right.size()))
            m_vRoles[BATTLE_HERO_NUM + i].position = right[i];
    }
    for (int p = 0; p < BATTLE_POS_NUM; ++p) {
        // The lane is the z-order of the root: 100, 200 or 300 by p mod 3, so position 4 gets 200.
        // Labels drawn over a role use lane+1.
        m_vRoles[p].lane = 100 * (p % 3 + 1);
        m_vRoles[p].index = p;
        // createRole starts from a copy of the slot, so position, lane and index must be set
        // first.
        m_vRoles[p] = createRole(p, true);
    }
    scheduleUpdate();
    // createRole does not use the field layer; onSkill later shakes it.
    m_pFieldLayer = fieldLayer;
    return true;
}

ve::extension::VeArmature* BattleRoleLayer::createStateArmature(const std::string& name)
{
    // Loads effect/<name>.ExportJson before creating the armature. A missing armature gives null,
    // which createRole replaces with an empty node.
    ve::extension::VeArmatureDataManager::instance()->addArmatureFile(("effect/" + name + ".ExportJson").c_str());
    ve::extension::VeArmature* armature = ve::extension::VeArmature::create(name.c_str());
    if (!armature)
        return nullptr;
    playFirstMovement(armature, 1);
    // createRole overwrites this scale and position: it hides each mark at scale 0 at (30,
    // height).
    armature->setScale(0.2f);
    armature->setPosition(ve::VePoint(100, 200));
    return armature;
}

BattleRoleLayer::RoleShowData BattleRoleLayer::createRole(int pos, bool initial)
{
    // The copy keeps position, lane and index, and everything shown is rebuilt. The old root is
    // not removed here; runBackupEntrance does that before calling.
    RoleShowData role = m_vRoles[pos];
    role.root = fadingHolder();
    if (role.root)
        addChild(role.root, role.lane);
    role.armature = nullptr;
    role.bloodBar = nullptr;
    role.stateNodes.clear();
    role.stateIndex = -1;
    BattleHero* hero = m_pLogic->getHero(pos);
    // Without a hero or a root the role shows nothing, and later handlers skip it through their
    // null checks.
    if (!hero || !role.root)
        return role;
    // This is a snapshot of the hero. The bar is later refreshed from the logic's live hero.
    role.hero = *hero;
    const std::string& model = role.hero.getModelName();
    // An id type of -1 or an empty model name leaves a bare root with no figure, shadow, bar or
    // marks.
    if (role.hero.getIdType() == -1 || model.empty())
        return role;
    ve::extension::VeArmatureDataManager::instance()->addArmatureFile(("char/" + model + ".ExportJson").c_str());
    role.armature = ve::extension::VeArmature::create(model.c_str());
    if (!role.armature) {
        GAME_LOG("battle role %d: no armature %s", pos, model.c_str());
        return role;
    }
    // Every figure starts in a looping "stand"; update also returns a figure to "stand" whenever
    // it has no movement.
    role.armature->getAnimation()->play("stand", -1, -1, -1, 10000);
    role.armature->setScale(0.5f);
    role.root->addChild(role.armature);
    if (ve::VeSprite* shadow = ve::VeSprite::create("battle/shader.png")) {
        shadow->setScale(0.5f);
        // playEntrance later finds the shadow by kShaderTag.
        role.root->addChild(shadow, 0, kShaderTag);
    }
    // DIRECTION 0 faces +x; the two sides face each other.
    const int direction = role.hero.getDirection();
    // For example, a right-side hero with direction 0 would face away from the left side, so it is
    // turned by 180 degrees.
    if ((pos >= BATTLE_HERO_NUM && direction == 0) || (pos < BATTLE_HERO_NUM && direction != 0)) {
        role.armature->setRotationY(180);
        keepNameReadable(role.armature);
    }
    role.root->setPosition(role.position);
    const float height = static_cast<float>(role.hero.getHeight());
    role.bloodBar = UIRoleBloodLayer::create();
    if (role.bloodBar) {
        role.bloodBar->showFor(0, 0);
        ve::VeNode* holder = ve::VeNode::create();
        holder->addChild(role.bloodBar);
        // The holder is scaled 0.5, so a bar placed at twice the height sits at the height in the
        // root. A height of 80 gives 160 in the holder and 80 on screen.
        role.bloodBar->setPosition(ve::VePoint(0, 2 * height));
        holder->setScale(0.5f);
        role.root->addChild(holder);
        role.bloodBar->setBloodRatio(lifeRatio(role.hero));
    }
    // Initial roles get their burst after 1 s. A backup passes 0, so playEntrance does nothing and
    // the backup's figure stays visible.
    playEntrance(role, initial ? 1.0f : 0.0f);
    // Marks are indexed by the kinds 0, 1 and 2 that doStateChange computes. Kind 2 gets a bare
    // node and therefore shows nothing.
    ve::VeNode* marks[3] = {createStateArmature("tongyongxuanyun"), createStateArmature("tongyongjinmo"),
                            ve::VeNode::create()};
    for (ve::VeNode* mark : marks) {
        // A missing mark armature still holds its place, so kinds keep their indices.
        if (!mark)
            mark = ve::VeNode::create();
        role.root->addChild(mark);
        mark->setPosition(ve::VePoint(30, height));
        mark->setScale(0);
        role.stateNodes.push_back(mark);
    }
    return role;
}

void BattleRoleLayer::playEntrance(RoleShowData& role, float delay)
{
    // A zero delay means no entrance at all.
    if (!role.root || delay == 0)
        return;
    ve::VeSpriteFrameCache::instance()->addSpriteFramesWithTextureFile("battle/outani/outani.plist",
                                                                       "battle/outani/outani.png");
    ve::VeSprite* burst = ve::VeSprite::createEmpty();
    burst->setAnchorPoint(ve::VePoint(0.5f, 0.2f));
    // The tag carries the position to onEntranceDone.
    burst->setTag(role.index);
    role.root->addChild(burst);
    std::vector<std::string> names;
    for (int k = 1; k <= 10; ++k)
        names.push_back("charout" + std::to_string(k) + ".png");
    // The callback comes before the removal: removing the sprite stops its actions.
    burst->runAction(ve::VeSequence::create(
        ve::VeFadeOut::create(0), ve::VeDelayTime::create(delay), ve::VeFadeIn::create(0), playFrames(names, 1.0f),
        ve::VeCallFuncN::create(this, callfuncN_selector(BattleRoleLayer::onEntranceDone)), ve::VeRemoveSelf::create(),
        nullptr));
    // The figure stays invisible until the burst's callback, while the shadow fades in over 3 s
    // from the start.
    if (role.armature)
        role.armature->setOpacity(0);
    if (ve::VeNode* shadow = role.root->getChildByTag(kShaderTag)) {
        if (auto* rgba = dynamic_cast<ve::VeNodeRGBA*>(shadow)) {
            rgba->setOpacity(0);
            rgba->runAction(ve::VeFadeIn::create(3.0f));
        }
    }
}

void BattleRoleLayer::onEntranceDone(ve::VeNode* sprite)
{
    const int pos = sprite->getTag();
    // Only the figure of the tagged position is shown again; an invalid tag still sets ready.
    if (validPos(pos) && m_vRoles[pos].armature)
        m_vRoles[pos].armature->setOpacity(255);
    // Any finished burst sets ready, and nothing here clears it.
    m_bReady = true;
}

void BattleRoleLayer::update(float dt)
{
    m_fDisplayTime -= dt;
    // Each entry is taken out of its queue before it is shown; the rest keep their order.
    for (size_t i = 0; i < m_vDamageQueue.size();) {
        m_vDamageQueue[i].time -= dt;
        // Damage and effect entries fire only below zero, while action and sound entries also fire
        // at zero.
        if (m_vDamageQueue[i].time < 0) {
            // The entry is copied before the erase, which would invalidate a reference to it.
            const DamageProcess entry = m_vDamageQueue[i];
            m_vDamageQueue.erase(m_vDamageQueue.begin() + static_cast<long>(i));
            showDamage(entry);
        } else {
            ++i;
        }
    }
    for (size_t i = 0; i < m_vEffectQueue.size();) {
        m_vEffectQueue[i].time -= dt;
        if (m_vEffectQueue[i].time < 0) {
            const EffectProcess entry = m_vEffectQueue[i];
            m_vEffectQueue.erase(m_vEffectQueue.begin() + static_cast<long>(i));
            showEffect(entry);
        } else {
            ++i;
        }
    }
    for (size_t i = 0; i < m_vActionQueue.size();) {
        m_vActionQueue[i].time -= dt;
        if (m_vActionQueue[i].time <= 0) {
            const EffectRoleAction entry = m_vActionQueue[i];
            m_vActionQueue.erase(m_vActionQueue.begin() + static_cast<long>(i));
            if (validPos(entry.pos) && m_vRoles[entry.pos].armature)
                m_vRoles[entry.pos].armature->getAnimation()->play(entry.action.c_str(), -1, -1, 0, -1);
        } else {
            ++i;
        }
    }
    for (RoleShowData& role : m_vRoles) {
        // A figure with no current movement is put back into "stand".
        if (role.armature && role.armature->getAnimation()->getCurrentMovementID().empty())
            role.armature->getAnimation()->play("stand", -1, -1, 0, -1);
    }
    for (size_t i = 0; i < m_vAudioQueue.size();) {
        m_vAudioQueue[i].time -= dt;
        if (m_vAudioQueue[i].time <= 0) {
            const EffectAudio entry = m_vAudioQueue[i];
            m_vAudioQueue.erase(m_vAudioQueue.begin() + static_cast<long>(i));
            SoundMgr::instance().playEffect(entry.name);
        } else {
            ++i;
        }
    }
    for (size_t i = 0; i < m_vChangeHeroQueue.size();) {
        m_vChangeHeroQueue[i].time -= dt;
        if (m_vChangeHeroQueue[i].time < 0) {
            const ChangeHeroAction entry = m_vChangeHeroQueue[i];
            m_vChangeHeroQueue.erase(m_vChangeHeroQueue.begin() + static_cast<long>(i));
            runBackupEntrance(entry.pos);
        } else {
            ++i;
        }
    }
}

void BattleRoleLayer::pauseRoles(std::vector<int> positions)
{
    // Only listed, valid positions with figures are paused, while resumeRoles resumes every
    // figure.
    for (int pos : positions) {
        if (validPos(pos) && m_vRoles[pos].armature)
            m_vRoles[pos].armature->pauseSchedulerAndActions();
    }
}

void BattleRoleLayer::resumeRoles()
{
    for (RoleShowData& role : m_vRoles) {
        if (role.armature)
            role.armature->resumeSchedulerAndActions();
    }
}

void BattleRoleLayer::onBakHeroEnter(int pos)
{
    if (!validPos(pos))
        return;
    // A backup waits until 0.5 s before the display time ends, or comes at once when less is left.
    // For example, a display time of 1.5 queues it 1.0 s ahead.
    m_vChangeHeroQueue.push_back({m_fDisplayTime - 0.5f > 0 ? m_fDisplayTime - 0.5f : 0.0f, pos});
}

void BattleRoleLayer::runBackupEntrance(int pos)
{
    RoleShowData& old = m_vRoles[pos];
    // A root with a figure fades out over 0.5 s and removes itself. The new root is built at once,
    // so both show during the fade.
    if (old.armature && old.root) {
        old.root->runAction(ve::VeSequence::create(ve::VeFadeOut::create(0.5f), ve::VeRemoveSelf::create(), nullptr));
    } else if (old.root) {
        // A root that showed nothing has nothing to fade; it would only pile up.
        old.root->removeFromParentAndCleanup(true);
    }
    old.root = nullptr;
    old.armature = nullptr;
    old.bloodBar = nullptr;
    m_vRoles[pos] = createRole(pos, false);
    RoleShowData& role = m_vRoles[pos];
    if (!role.root)
        return;
    // The new root starts off the field on its own side (x 1152 for the right, -128 for the left)
    // at its own height and slides in over 0.5 s.
    role.root->setPosition(ve::VePoint(pos >= BATTLE_HERO_NUM ? 1152.0f : -128.0f, role.position.y));
    role.root->runAction(ve::VeMoveTo::create(0.5f, role.position));
}

float BattleRoleLayer::heroHitTime(int pos, const SkillInfo& skill, float ranged, float melee, float fallback)
{
    // The fallback covers an invalid position or one whose hero the logic lacks. Otherwise the
    // result is the hero's attack hit time for the skill, with the ranged and melee defaults
    // passed on.
    BattleHero* hero = validPos(pos) ? m_pLogic->getHero(pos) : nullptr;
    return hero ? hero->getAttackHitTime(skill, 0, ranged, melee) : fallback;
}

float BattleRoleLayer::skillHitTime(int casterPos, const SkillInfo& skill)
{
    // No caster hero, shown by a negative position, means the default 0.3 s.
    if (casterPos < 0)
        return 0.3f;
    return heroHitTime(casterPos, skill, 0.4f, 0.3f, 0.3f);
}

void BattleRoleLayer::onDie(int sourcePos, int targetPos, const SkillInfo& skill)
{
    if (!validPos(targetPos))
        return;
    RoleShowData& role = m_vRoles[targetPos];
    if (!role.armature || !role.root)
        return;
    // For example, with t 0.3 the figure fades from 1.1 s to 1.3 s and the root is parked off the
    // field at 1.3 s. The root is not removed, so the position keeps it.
    const float t = heroHitTime(sourcePos, skill, 0.3f, 0.3f, 0.3f);
    role.armature->runAction(
        ve::VeSequence::create(ve::VeDelayTime::create(t + 0.8f), ve::VeFadeOut::create(0.2f), nullptr));
    // The tag lets onDeathDone find the position.
    role.root->setTag(targetPos);
    role.root->runAction(ve::VeSequence::create(
        ve::VeDelayTime::create(t + 1.0f), ve::VeMoveTo::create(0, ve::VePoint(kOffscreen, kOffscreen)),
        ve::VeCallFuncN::create(this, callfuncN_selector(BattleRoleLayer::onDeathDone)), nullptr));
}

void BattleRoleLayer::onDeathDone(ve::VeNode* root)
{
    const int pos = root->getTag();
    // A backup may already stand in this place; its bar is not the fallen role's.
    if (!validPos(pos) || m_vRoles[pos].root != root)
        return;
    if (m_vRoles[pos].bloodBar) {
        // The fallen role's bar drops to empty and its pointer is cleared, so later damage or
        // healing at this position no longer updates it.
        m_vRoles[pos].bloodBar->setBloodRatio(0);
        m_vRoles[pos].bloodBar = nullptr;
    }
}

void BattleRoleLayer::doStateChange(int sourcePos, int targetPos, const SkillInfo& skill)
{
    if (!validPos(targetPos))
        return;
    RoleShowData& role = m_vRoles[targetPos];
    // Roles built without figures have no marks and show no state.
    if (role.stateNodes.size() < 3)
        return;
    int kind;
    // Buff effects 5, 6 and 8 map to mark kinds 0, 1 and 2; any other effect shows no mark.
    switch (skill.buff.EFFECT) {
    case 5:
        kind = 0;
        break;
    case 6:
        kind = 1;
        break;
    case 8:
        kind = 2;
        break;
    default:
        return;  // the logic raises state changes for stun and silence only
    }
    // The lower kind has priority; an equal kind keeps its mark.
    if (role.stateIndex >= 0 && kind >= role.stateIndex)
        return;
    // Without a source the delay is 0.3 s. The old mark shrinks and the new one grows to 0.2 at
    // the moment of the hit. For example, with kind 1 showing, an arriving kind 0 replaces it, and
    // a later kind 1 is then ignored.
    const float delay = sourcePos < 0 ? 0.3f : heroHitTime(sourcePos, skill, 0.4f, 0.3f, 0.3f);
    if (role.stateIndex >= 0) {
        // Its own way in, if still pending, must not bring it back.
        role.stateNodes[role.stateIndex]->stopAllActions();
        role.stateNodes[role.stateIndex]->runAction(
            ve::VeSequence::create(ve::VeDelayTime::create(delay), ve::VeScaleTo::create(0.1f, 0), nullptr));
    }
    role.stateIndex = kind;
    role.stateNodes[kind]->runAction(
        ve::VeSequence::create(ve::VeDelayTime::create(delay), ve::VeScaleTo::create(0.1f, 0.2f), nullptr));
}

void BattleRoleLayer::onStateEnd(int pos)
{
    if (!validPos(pos))
        return;
    RoleShowData& role = m_vRoles[pos];
    if (role.stateNodes.size() < 3)
        return;
    // The logic's flag for each kind decides what remains. The lowest flagged kind is shown at
    // once, without animation; flags false, true, false show kind 1.
    const std::vector<bool> flags = m_pLogic->getHeroStates(pos);
    for (ve::VeNode* mark : role.stateNodes) {
        // A mark still on its way in must not reappear after the state has ended.
        mark->stopAllActions();
        mark->setScale(0);
    }
    role.stateIndex = -1;
    for (int k = 0; k < 3 && k < static_cast<int>(flags.size()); ++k) {
        if (flags[k]) {
            role.stateIndex = k;
            role.stateNodes[k]->setScale(0.2f);
            break;
        }
    }
}

// -- skills -----------------------------------------------------------------------------------

ve::VePoint BattleRoleLayer::casterActionPoint(int casterPos, const std::vector<int>& targets, const SkillInfo& skill,
                                              const std::vector<ve::VePoint>& places)
{
    // Positions outside `places` give the default point.
    auto at = [&places](int pos) {
        return pos >= 0 && pos < static_cast<int>(places.size()) ? places[pos] : ve::VePoint();
    };
    const bool leftCaster = casterPos < BATTLE_HERO_NUM;
    // Ranged casters step 100 px toward the enemy from a slot on their own side. With goal 5 that
    // slot is position 1 (position 7 for right casters); otherwise it is the own side's slot in
    // the caster's lane, which is casterPos mod 3.
    if (skill.skill.DISTANCE != 0) {
        if (skill.skill.GOAL == 5)
            return leftCaster ? plusX(at(1), 100) : plusX(at(7), -100);
        const int lane = casterPos % 3;
        return leftCaster ? plusX(at(lane), 100) : plusX(at(BATTLE_HERO_NUM + lane), -100);
    }
    if (targets.empty())
        return ve::VePoint();
    const int first = targets[0];
    const bool rightTargets = first >= BATTLE_HERO_NUM;
    // Melee casters stand 100 px from the targets on the attacker's side of them: to the left of
    // right-side targets and to the right of left-side targets.
    const float offset = rightTargets ? -100.0f : 100.0f;
    if (targets.size() == 1)
        return plusX(at(first), offset);
    bool rows[2] = {false, false};
    bool lanes[3] = {false, false, false};
    for (int t : targets) {
        // Each target is reduced to its slot within a side of six. Slots 0 to 2 form one row and 3
        // to 5 the other, and a target's lane is its slot mod 3. The double modulo keeps negative
        // numbers in range.
        const int u = ((t % 6) + 6) % 6;
        rows[u < 3 ? 0 : 1] = true;
        lanes[u % 3] = true;
    }
    const int rowCount = (rows[0] ? 1 : 0) + (rows[1] ? 1 : 0);
    const int laneCount = (lanes[0] ? 1 : 0) + (lanes[1] ? 1 : 0) + (lanes[2] ? 1 : 0);
    if (rowCount == 1) {
        // The middle of that row on the first target's side.
        const int middle = first < 3 ? 1 : first < 6 ? 4 : first < 9 ? 7 : 10;
        return plusX(at(middle), offset);
    }
    // Targets in two rows across more than one lane send the caster in front of the fixed position
    // 7 or 1.
    if (laneCount != 1)
        return rightTargets ? plusX(at(7), -100) : plusX(at(1), 100);
    // Targets in two rows of one lane, such as 7 and 10 (lane 1), send the caster in front of that
    // lane's slot on the targets' side.
    const int lane = lanes[0] ? 0 : lanes[1] ? 1 : 2;
    return rightTargets ? plusX(at(BATTLE_HERO_NUM + lane), -100) : plusX(at(lane), 100);
}

void BattleRoleLayer::moveCaster(int caster, const ve::VePoint& point, float delay, float moveTime, float actionTime,
                                 const std::string& action)
{
    RoleShowData& role = m_vRoles[caster];
    if (!role.armature || !role.root)
        return;
    // The root waits, moves, holds at the point for 1.5 s and returns in 0.1 s. The named movement
    // is queued to start after actionTime.
    role.root->runAction(ve::VeSequence::create(ve::VeDelayTime::create(delay), ve::VeMoveTo::create(moveTime, point),
                                                ve::VeDelayTime::create(1.5f),
                                                ve::VeMoveTo::create(0.1f, role.position), nullptr));
    m_vActionQueue.push_back({actionTime, caster, action});
}

void BattleRoleLayer::onSkill(int casterPos, std::vector<int> targets, const SkillInfo& skill)
{
    // Targets outside the field have nothing to show.
    targets.erase(std::remove_if(targets.begin(), targets.end(), [this](int t) { return !validPos(t); }),
                  targets.end());
    if (targets.empty())
        return;
    // Only a valid caster with an ACT movement moves; otherwise actionPoint keeps its default
    // value.
    const bool caster = validPos(casterPos);
    const bool ranged = skill.skill.DISTANCE != 0;
    ve::VePoint actionPoint;
    if (caster && !isNil(skill.skill.ACT)) {
        std::vector<ve::VePoint> places;
        for (const RoleShowData& role : m_vRoles)
            places.push_back(role.position);
        actionPoint = casterActionPoint(casterPos, targets, skill, places);
        if (ranged) {
            moveCaster(casterPos, actionPoint, 0, 0.1f, 0.1f, skill.skill.ACT);
        } else {
            moveCaster(casterPos, actionPoint, 0, 0.3f, 0.3f, skill.skill.ACT);
            // A melee skill holds the display for at least the 0.3 s approach.
            m_fDisplayTime = std::max(m_fDisplayTime, 0.3f);
        }
    }
    const float h = caster ? skillHitTime(casterPos, skill) : 0.3f;
    // Ranged casters start effects 0.3 s early, which is a bullet's flight time. For example, h
    // 0.4 gives 0.1, and a bullet fired after 0.1 s for 0.3 s lands at 0.4.
    const float effectTime = caster && ranged ? h - 0.3f : h;
    const BuffElement& buff = skill.buff;
    if (!isNil(buff.SPECIAL)) {
        // Special types 4 and 5 fire one bullet per target, straight or curved. Each bullet flies
        // from 70 px above the action point to 50 px above the target, with its control point at x
        // 512 and 100 or 150 px above the higher end.
        if (buff.SPECIALTYPE == 4 || buff.SPECIALTYPE == 5) {
            const bool curved = buff.SPECIALTYPE == 5;
            for (int t : targets) {
                BulletImage* bullet = BulletImage::create();
                if (!bullet)
                    continue;
                bullet->loadTexture(buff.SPECIAL.c_str());
                addChild(bullet, 400);
                const ve::VePoint start(actionPoint.x, actionPoint.y + 70);
                const ve::VePoint end(m_vRoles[t].position.x, m_vRoles[t].position.y + 50);
                bullet->setPosition(start);
                bullet->setTargetPoint(end);
                bullet->setFlyType(curved ? 1 : 0);
                bullet->setDelay(std::max(0.0f, h - 0.3f));
                bullet->setDuration(0.3f);
                bullet->setControlPoint(ve::VePoint(512, std::max(start.y, end.y) + (curved ? 150.0f : 100.0f)));
                bullet->fire();
            }
        } else if (!caster || buff.SOLOORNOT == 1) {
            // Without a caster, or with SOLOORNOT set to 1, one effect covers the group; otherwise
            // each target gets its own.
            addGroupEffect(targets, skill, effectTime);
        } else {
            for (int t : targets)
                addTargetEffect(t, skill, effectTime);
        }
    }
    // Buff type 0 makes each target play "hit", holds the display until the hit and shakes the
    // field below.
    if (buff.TYPE == 0) {
        for (int t : targets)
            addHitAction(t, h);
        m_fDisplayTime = std::max(m_fDisplayTime, h);
    }
    if (!isNil(buff.BLOW)) {
        // Blow effects start 0.067 s before the hit, but never before 0.
        const float b = std::max(h - 0.067f, 0.0f);
        for (int t : targets)
            addBlowEffect(t, skill, b);
    }
    if (caster && skill.skill.DISPLAY == 1)
        showSkillName(casterPos, skill.skill.NAME, 0);
    // The buff's sound plays 0.1 s after the hit.
    if (!isNil(buff.BUFFMUSIC))
        m_vAudioQueue.push_back({h + 0.1f, buff.BUFFMUSIC});
    if (buff.TYPE == 0)
        runShakeAction(m_pFieldLayer, h, ve::VePoint(0, 0), 30);
    // A display time under 1 s becomes 1.5 s. For example, a melee skill that leaves 0.3 is raised
    // to 1.5, while 1.2 stays as it is.
    if (m_fDisplayTime < 1.0f)
        m_fDisplayTime = 1.5f;
}

void BattleRoleLayer::addGroupEffect(const std::vector<int>& targets, const SkillInfo& skill, float time)
{
    // The side is taken from the first target.
    const bool rightSide = targets[0] >= BATTLE_HERO_NUM;
    const ve::VePoint& a = m_vRoles[rightSide ? 7 : 1].position;
    const ve::VePoint& b = m_vRoles[rightSide ? 10 : 4].position;
    // The anchor is the midpoint of positions 1 and 4 (7 and 10 on the right), shifted by ATTACKX
    // and ATTACKY.
    const ve::VePoint anchor((a.x + b.x) / 2 + skill.buff.ATTACKX, (a.y + b.y) / 2 + skill.buff.ATTACKY);
    // Queues a moving effect that starts and ends at the anchor. It is due BLOWTIME seconds after
    // `time`, lasts 0.5 s for ranged skills and 0 otherwise, is flipped for left targets and is
    // tied to no position (-1).
    m_vEffectQueue.push_back({static_cast<float>(skill.buff.BLOWTIME) + time, true, skill.buff.SPECIALTYPE, anchor,
                              anchor, skill.skill.DISTANCE != 0 ? 0.5f : 0.0f, skill.buff.SPECIAL, !rightSide, -1});
}

void BattleRoleLayer::addTargetEffect(int target, const SkillInfo& skill, float time)
{
    const ve::VePoint& p = m_vRoles[target].position;
    const ve::VePoint at(p.x + skill.buff.ATTACKX, p.y + skill.buff.ATTACKY);
    // Queues the same kind of entry for one target at its position plus the attack offset, due
    // ATTACKTIME seconds after `time`.
    m_vEffectQueue.push_back({static_cast<float>(skill.buff.ATTACKTIME) + time, true, skill.buff.SPECIALTYPE, at, at,
                              skill.skill.DISTANCE != 0 ? 0.5f : 0.0f, skill.buff.SPECIAL,
                              target < BATTLE_HERO_NUM, target});
}

void BattleRoleLayer::addBlowEffect(int target, const SkillInfo& skill, float time)
{
    const bool rightSide = target >= BATTLE_HERO_NUM;
    // This is a non-moving effect that showEffect adds to the target's root, so BLOWX and BLOWY
    // are offsets from the figure. BLOWX is mirrored for the right side.
    const ve::VePoint at(static_cast<float>(rightSide ? -skill.buff.BLOWX : skill.buff.BLOWX),
                         static_cast<float>(skill.buff.BLOWY));
    m_vEffectQueue.push_back({time, false, skill.buff.BLOWTYPE, at, at, 0, skill.buff.BLOW, rightSide, target});
}

void BattleRoleLayer::addHitAction(int target, float time)
{
    RoleShowData& role = m_vRoles[target];
    // Without a figure, neither the hit nor the bar is shown.
    if (!role.armature)
        return;
    m_vActionQueue.push_back({time, target, "hit"});
    if (role.bloodBar)
        role.bloodBar->showFor(time, 0.5f);
}

void BattleRoleLayer::showSkillName(int casterPos, const std::string& text, float delay)
{
    ve::VeLabelTTF* label = ve::VeLabelTTF::createWithFont(text.c_str(), "fonts/stxihei.ttf", 20);
    if (!label)
        return;
    label->setColor(ve::VeColor3B{0, 255, 0});
    label->enableShadow(ve::VeSize(2, 2), 0, 2);
    // Parked off the field until the delay has passed.
    label->setPosition(ve::VePoint(kOffscreen, kOffscreen));
    addChild(label, m_vRoles[casterPos].lane + 1);
    // After the label moves onto the caster's position, the zero move acts as a 1 s hold before
    // removal. Lane+1 draws it over the caster.
    label->runAction(ve::VeSequence::create(
        ve::VeDelayTime::create(delay), ve::VeMoveTo::create(0, m_vRoles[casterPos].position),
        ve::VeMoveBy::create(1.0f, ve::VePoint(0, 0)), ve::VeRemoveSelf::create(), nullptr));
}

void BattleRoleLayer::onDamage(int sourcePos, int targetPos, int damage, const SkillInfo& skill)
{
    if (!validPos(targetPos) || !m_vRoles[targetPos].armature)
        return;
    float t = heroHitTime(sourcePos, skill, 0.3f, 0.3f, 0.3f);
    // Zero or negative damage shows no number.
    if (damage <= 0)
        return;
    // Buff effect 13 halves the delay of a number queued while nothing else is waiting. For
    // example, t 0.3 gives 0.15, while later numbers keep 0.3.
    if (skill.buff.EFFECT == 13 && m_vDamageQueue.empty())
        t = t / 2;
    m_vDamageQueue.push_back({t, damage, targetPos});
}

void BattleRoleLayer::showDamage(const DamageProcess& entry)
{
    RoleShowData& role = m_vRoles[entry.pos];
    // A role that has lost its root or figure since the entry was queued shows nothing.
    if (!role.root || !role.armature)
        return;
    ve::VeLabelBMFont* label = ve::VeLabelBMFont::create(std::to_string(entry.value).c_str(), "fonts/reddigit.fnt");
    if (label) {
        role.root->addChild(label, role.lane + 1);
        // The number moves up 50 px in 0.1 s, rises 50 px more in 0.5 s and is removed. Meanwhile
        // it pops from scale 0 to 1.4 and settles at 1.
        label->runAction(ve::VeSequence::create(ve::VeMoveBy::create(0.1f, ve::VePoint(0, 50)),
                                                ve::VeMoveBy::create(0.5f, ve::VePoint(0, 50)),
                                                ve::VeRemoveSelf::create(), nullptr));
        label->setScale(0);
        label->runAction(ve::VeSequence::create(ve::VeScaleTo::create(0.2f, 1.4f), ve::VeScaleTo::create(0.1f, 1.0f),
                                                ve::VeDelayTime::create(0.5f), ve::VeFadeOut::create(0.4f), nullptr));
    }
    if (role.bloodBar) {
        // The bar reads the logic's live hero, not the snapshot.
        if (BattleHero* hero = m_pLogic->getHero(entry.pos))
            role.bloodBar->setBloodRatio(lifeRatio(*hero));
    }
}

void BattleRoleLayer::onHeal(int sourcePos, int targetPos, int amount, const SkillInfo& skill)
{
    if (!validPos(targetPos))
        return;
    RoleShowData& role = m_vRoles[targetPos];
    if (!role.root)
        return;
    // The heal number waits hidden for t seconds and then rises 50 px in 0.5 s. It needs a root
    // but no figure.
    const float t = heroHitTime(sourcePos, skill, 0.3f, 0.3f, 0.3f);
    if (ve::VeLabelBMFont* label = ve::VeLabelBMFont::create(std::to_string(amount).c_str(), "fonts/greendigit.fnt")) {
        role.root->addChild(label, role.lane + 1);
        label->setOpacity(0);
        label->runAction(ve::VeSequence::create(ve::VeDelayTime::create(t), ve::VeFadeIn::create(0),
                                                ve::VeMoveBy::create(0.5f, ve::VePoint(0, 50)),
                                                ve::VeRemoveSelf::create(), nullptr));
    }
    if (role.bloodBar) {
        if (BattleHero* hero = m_pLogic->getHero(targetPos))
            role.bloodBar->setBloodRatio(lifeRatio(*hero));
    }
}

void BattleRoleLayer::onGainStone(int fromPos, int toPos, int count, int stoneType, const SkillInfo& skill)
{
    if (!validPos(toPos) || !m_vRoles[toPos].armature || !m_vRoles[toPos].root)
        return;
    const float t = heroHitTime(fromPos, skill, 0.3f, 0.3f, 0.3f);
    // The gem starts where the receiving root stands at this moment.
    const ve::VePoint start = m_vRoles[toPos].root->getPosition();
    ve::VeNode* gem = createGem(count, stoneType);
    if (!gem)
        return;
    addChild(gem, 1024);
    gem->setPosition(ve::VePoint(kOffscreen, kOffscreen));
    const int dx = randRange(50, 100);
    // The gem lands 50 to 100 px to a random side at the same height after two 50 px jumps over 1
    // s. It then stays 1 s and fades out in 0.5 s.
    const ve::VePoint target(start.x + (randChance(500) ? dx : -dx), start.y);
    gem->runAction(ve::VeSequence::create(ve::VeDelayTime::create(t), ve::VeMoveTo::create(0, start),
                                          ve::VeJumpTo::create(1.0f, target, 50, 2), ve::VeDelayTime::create(1.0f),
                                          ve::VeFadeOut::create(0.5f), ve::VeRemoveSelf::create(), nullptr));
}

ve::VeNode* BattleRoleLayer::createGem(int /*count*/, int stoneType)
{
    ve::VeSpriteFrameCache::instance()->addSpriteFramesWithTextureFile("battle/baoshidonghua.plist",
                                                                       "battle/baoshidonghua.png");
    // Stone types 2 and 3 have their own frames, and any other type uses the third set.
    const char* prefix = stoneType == 2 ? "lanbaoshi" : stoneType == 3 ? "huangbaoshi" : "hongbaoshi";
    ve::VeNode* holder = fadingHolder();
    if (!holder)
        return nullptr;
    ve::VeSprite* sprite = ve::VeSprite::createEmpty();
    sprite->setScale(0.5f);
    holder->addChild(sprite);
    std::vector<std::string> intro, loop;
    // Frames 1 to 6 play once and frames 6 to 10 loop, so frame 6 is in both.
    for (int k = 1; k <= 10; ++k) {
        const std::string name = prefix + std::to_string(k) + ".png";
        if (k <= 6)
            intro.push_back(name);
        if (k >= 6)
            loop.push_back(name);
    }
    ve::VeArray* loopFrames = framesNamed(loop);
    // Without loop frames the gem is an empty holder that still jumps and fades.
    if (loopFrames->count() == 0)
        return holder;
    ve::VeAnimation* looping = ve::VeAnimation::createWithSpriteFrames(loopFrames, 0.1f);
    // Eighteen loops of five frames at 0.1 s last 9 s.
    looping->setLoops(18);
    sprite->runAction(ve::VeSequence::create(playFrames(intro, 0), ve::VeAnimate::create(looping), nullptr));
    return holder;
}

// -- effects ----------------------------------------------------------------------------------

void BattleRoleLayer::showEffect(const EffectProcess& entry)
{
    // Moving entries are drawn on this layer, each kind by its own player. Non-moving entries are
    // added to the target's root.
    if (entry.moving) {
        switch (entry.type) {
        case 1:
            playMovingFrameEffect(entry.from, entry.to, entry.flightTime, entry.name, entry.flip);
            break;
        case 2:
            playMovingArmatureEffect(entry.from, entry.to, entry.flightTime, entry.name, entry.flip);
            break;
        case 3:
            playAnimateEffect(entry.from, entry.name, entry.flip);
            break;
        default:
            break;
        }
        return;
    }
    // A non-moving effect needs a role that has a root.
    if (!validPos(entry.pos) || !m_vRoles[entry.pos].root)
        return;
    ve::VeNode* effect = nullptr;
    bool mirrored = false;
    switch (entry.type) {
    case 1:
        effect = createFrameEffect(entry.name);
        // Frame and animate effects are mirrored when flip is false, and armature effects when it
        // is true; the moving players follow the same rule.
        mirrored = !entry.flip;
        break;
    case 2:
        effect = createArmatureEffect(entry.name);
        mirrored = entry.flip;
        break;
    case 3:
        effect = createAnimateEffect(entry.name);
        mirrored = !entry.flip;
        break;
    default:
        // Unknown types show nothing.
        return;
    }
    if (!effect)
        return;
    if (mirrored)
        effect->setRotationY(180);
    effect->setPosition(entry.from);
    m_vRoles[entry.pos].root->addChild(effect);
}

void BattleRoleLayer::playMovingFrameEffect(const ve::VePoint& from, const ve::VePoint& to, float flightTime,
                                            const std::string& name, bool flip)
{
    const std::string plist = "frameeffect/" + name + ".plist";
    ve::VeSprite* sprite = createPlistAnimation(plist, "frameeffect/" + name + ".png");
    if (!sprite)
        return;
    // The rotation combines the flight angle with the mirroring.
    sprite->setRotationY(flightAngle(from, to) + (flip ? 0.0f : 180.0f));
    ve::VeNode* holder = ve::VeNode::create();
    holder->addChild(sprite);
    holder->setPosition(from);
    addChild(holder, 1024);
    // The holder flies and then removes itself together with the sprite.
    holder->runAction(
        ve::VeSequence::create(ve::VeMoveTo::create(flightTime, to), ve::VeRemoveSelf::create(), nullptr));
}

void BattleRoleLayer::playMovingArmatureEffect(const ve::VePoint& from, const ve::VePoint& to, float flightTime,
                                               const std::string& name, bool flip)
{
    ve::extension::VeArmatureDataManager::instance()->addArmatureFile(("effect/" + name + ".ExportJson").c_str());
    ve::extension::VeArmature* armature = ve::extension::VeArmature::create(name.c_str());
    if (!armature)
        return;
    // The armature loops while it flies, plays once when the flight time is 0, and stays 0.6 s
    // after arriving.
    playFirstMovement(armature, flightTime > 0 ? 1 : 0);
    armature->setPosition(from);
    addChild(armature, 1024);
    armature->setRotationY(flightAngle(from, to) + (flip ? 180.0f : 0.0f));
    armature->runAction(ve::VeSequence::create(ve::VeMoveTo::create(flightTime, to), ve::VeDelayTime::create(0.6f),
                                               ve::VeRemoveSelf::create(), nullptr));
}

// The animation called name from name.animate.plist (its frames from name.plist), or null.
static ve::VeAnimation* namedAnimation(const std::string& name)
{
    ve::VeAnimationCache* cache = ve::VeAnimationCache::instance();
    // A cached animation is used first. Otherwise the frames and the animate plist are loaded, and
    // the result is null when the file still defines no such animation.
    if (ve::VeAnimation* known = cache->getAnimationByName(name.c_str()))
        return known;
    ve::VeSpriteFrameCache::instance()->addSpriteFramesWithFile((name + ".plist").c_str());
    const std::string file = name + ".animate.plist";
    if (ve::VeDictionary* animations = ve::VeDictionary::createWithContentsOfFile(file.c_str()))
        cache->addAnimationsWithDictionary(animations, file.c_str());
    return cache->getAnimationByName(name.c_str());
}

void BattleRoleLayer::playAnimateEffect(const ve::VePoint& from, const std::string& name, bool flip)
{
    ve::VeNode* effect = createAnimateEffect(name);
    if (!effect)
        return;
    effect->setPosition(from);
    // Higher on the screen draws over lower.
    addChild(effect, static_cast<int>(from.y));
    if (!flip)
        effect->setRotationY(180);
}

ve::VeNode* BattleRoleLayer::createFrameEffect(const std::string& name)
{
    const std::string plist = "frameeffect/" + name + ".plist";
    // The frame count sets the lifetime: 12 frames give 1.2 s, and an empty list removes the
    // effect at once.
    const std::vector<std::string> names = getPlistFrames(plist);
    ve::VeSprite* sprite = createPlistAnimation(plist, "frameeffect/" + name + ".png");
    if (!sprite)
        return nullptr;
    ve::VeNode* holder = ve::VeNode::create();
    holder->addChild(sprite);
    // Its frames loop, so it goes after one cycle rather than staying for the whole battle.
    removeAfter(holder, 0.1f * static_cast<float>(names.size()));
    return holder;
}

ve::VeNode* BattleRoleLayer::createArmatureEffect(const std::string& name)
{
    ve::extension::VeArmatureDataManager::instance()->addArmatureFile(("effect/" + name + ".ExportJson").c_str());
    ve::extension::VeArmature* armature = ve::extension::VeArmature::create(name.c_str());
    if (!armature)
        return nullptr;
    playFirstMovement(armature, 0);
    // Armature effects stay 2 s whatever the length of their movement.
    removeAfter(armature, 2.0f);
    return armature;
}

ve::VeNode* BattleRoleLayer::createAnimateEffect(const std::string& name)
{
    ve::VeSprite* sprite = ve::VeSprite::createEmpty();
    ve::VeAnimation* animation = namedAnimation(name);
    // The sprite plays the animation once and removes itself. Without an animation, the empty
    // sprite is removed at once.
    if (animation)
        sprite->runAction(
            ve::VeSequence::create(ve::VeAnimate::create(animation), ve::VeRemoveSelf::create(), nullptr));
    else
        removeAfter(sprite, 0);
    return sprite;
}
