/*
 * Plays the interlude between login and character creation. The story1 animation plays first, then
 * a battlefield scene, then story2, and finally the layer switches to SelectInfoLayer. On the
 * battlefield, tapping a dialogue bar advances m_nStep through playStep. Each figure's finished
 * movement, reported through movement-event callbacks, and delayed calls made with after start the
 * next movement. m_dialogues and m_voices are indexed by step offset, and m_battleFigures runs
 * parallel to kBattleTags. A missing scene, figure or dialogue bar skips straight to character
 * creation.
 */
#include "Classes/login/InterludeAnimation.h"

#include "Classes/core/CreateNode.h"
#include "Classes/core/GameLogLayer.h"
#include "Classes/core/GameMainScene.h"
#include "Classes/core/SoundMgr.h"
#include "Classes/login/SceneParts.h"
#include "Classes/login/SelectInfoLayer.h"
#include "engine/actions/VeActionInstant.h"
#include "engine/actions/VeActionInterval.h"
#include "engine/armature/VeArmature.h"
#include "engine/core/VeDirector.h"
#include "engine/core/VeScheduler.h"
#include "engine/studio/VeComAudio.h"
#include "engine/ui/TouchGroup.h"

#include <cstring>

namespace {
using ve::extension::VeArmature;

constexpr int kStory1Figure = 10027;
constexpr int kStory2Figure = 10005;
// battleFigure matches a tag by its index here, so m_battleFigures[i] must be the figure found for
// kBattleTags[i].
constexpr int kBattleTags[10] = {10016, 10014, 10017, 10015, 10020, 10023, 10021, 10022, 10024, 10019};
// Dialogue i has tag kFirstDialogueTag + i and its voice has tag kFirstVoiceTag + i in the
// battlefield scene.
constexpr int kFirstDialogueTag = 111111;
constexpr int kFirstVoiceTag = 1111;
constexpr int kZScene = 1000;

bool completed(ve::extension::MovementEventType type) { return type == ve::extension::COMPLETE; }
// Null-safe, since a movement event may come with no movement name.
bool named(const char* movement, const char* name) { return movement && std::strcmp(movement, name) == 0; }

// Passing a null target and call detaches the listener from that figure.
void listen(VeArmature* figure, ve::VeObject* target, ve::extension::SEL_MovementEventCallFunc call)
{
    if (figure)
        figure->getAnimation()->setMovementEventCallFunc(target, call);
}

void show(VeArmature* figure)
{
    if (figure)
        figure->setVisible(true);
}
} // namespace

InterludeAnimation* InterludeAnimation::create() { return createNode<InterludeAnimation>(); }

bool InterludeAnimation::init()
{
    // The music starts before VeLayer::init and plays whether or not the scenes load.
    SoundMgr::instance().playMusic("sound/bgmusic1.mp3");
    if (!VeLayer::init())
        return false;
    m_pTouchGroup = ve::ui::TouchGroup::create();
    addChild(m_pTouchGroup, 1005);
    m_pStory1 = SceneParts::load("publish/story1.json");
    if (!m_pStory1)
        return false;
    addChild(m_pStory1, kZScene);
    m_pStory1Figure = SceneParts::figure(m_pStory1, kStory1Figure);
    if (!m_pStory1Figure)
        return false;
    listen(m_pStory1Figure, this, movementEvent_selector(InterludeAnimation::onStory1Event));
    SceneParts::playOnce(m_pStory1Figure, "story1");
    m_nStep = 0;
    return true;
}

void InterludeAnimation::onEnter() { VeLayer::onEnter(); }

void InterludeAnimation::onExit() { VeLayer::onExit(); }

// Only the completion of story1's own figure moves on to the battle.
void InterludeAnimation::onStory1Event(VeArmature* figure, ve::extension::MovementEventType type, const char*)
{
    if (figure == m_pStory1Figure && completed(type))
        startBattle();
}

// A tag not in kBattleTags gives nullptr.
VeArmature* InterludeAnimation::battleFigure(int tag) const
{
    for (size_t i = 0; i < m_battleFigures.size(); ++i) {
        if (kBattleTags[i] == tag)
            return m_battleFigures[i];
    }
    return nullptr;
}

void InterludeAnimation::startBattle()
{
    // The story's figure goes with the rest of its scene; its node stays.
    listen(m_pStory1Figure, nullptr, nullptr);
    // The listener is dropped and the pointer cleared along with the removal, so no later callback
    // or check reaches the removed figure.
    m_pStory1->removeAllChildrenWithCleanup(true);
    m_pStory1Figure = nullptr;
    m_pBattlefield = SceneParts::load("publish/battlefield.json");
    if (!m_pBattlefield) {
        skipToCharacterCreation();
        return;
    }
    addChild(m_pBattlefield, kZScene);
    // Every dialogue must have its bar, or the whole battle is skipped. Each starts hidden, and
    // its bar carries the dialogue's tag, which onDialogueTouched reads to pick the next step. A
    // voice may be missing, since playVoice checks.
    for (int i = 0; i < DIALOGUES; ++i) {
        ve::ui::TouchGroup* talk = SceneParts::dialogue(m_pBattlefield, kFirstDialogueTag + i);
        ve::ui::Widget* bar = talk ? talk->getWidgetByName("dialogue_ui_bottom1") : nullptr;
        if (!bar) {
            GAME_LOG("dialogue %d of publish/battlefield.json has no dialogue_ui_bottom1", kFirstDialogueTag + i);
            skipToCharacterCreation();
            return;
        }
        m_dialogues[static_cast<size_t>(i)] = talk;
        showDialogue(i, false);
        bar->addTouchEventListener(this, toucheventselector(InterludeAnimation::onDialogueTouched));
        bar->setTag(kFirstDialogueTag + i);
        m_voices[static_cast<size_t>(i)] = SceneParts::voice(m_pBattlefield, kFirstVoiceTag + i);
    }
    for (size_t i = 0; i < m_battleFigures.size(); ++i) {
        m_battleFigures[i] = SceneParts::figure(m_pBattlefield, kBattleTags[i]);
        if (!m_battleFigures[i]) {
            skipToCharacterCreation();
            return;
        }
    }
    // The first step shows dialogue 0. Five figures then get movement listeners, and six effect
    // figures stay hidden until the attacks reveal them.
    playStep(FIRST_STEP);
    for (int tag : {10016, 10014, 10017, 10015, 10021})
        listen(battleFigure(tag), this, movementEvent_selector(InterludeAnimation::onBattleMovementEvent));
    for (int tag : {10020, 10023, 10021, 10022, 10024, 10019})
        battleFigure(tag)->setVisible(false);
}

void InterludeAnimation::showDialogue(int index, bool shown)
{
    // Touch is switched with visibility so a hidden dialogue takes no taps. An empty slot is left
    // alone.
    ve::ui::TouchGroup* talk = m_dialogues[static_cast<size_t>(index)];
    if (!talk)
        return;
    talk->setVisible(shown);
    talk->setTouchEnabled(shown);
}

void InterludeAnimation::playVoice(int index)
{
    if (ve::extension::VeComAudio* voice = m_voices[static_cast<size_t>(index)])
        voice->playEffect(voice->getFile());
}

void InterludeAnimation::playBattleVoice(int tag)
{
    // Battle voices are looked up by tag in the battlefield on each call rather than kept.
    if (ve::extension::VeComAudio* voice = SceneParts::voice(m_pBattlefield, tag))
        voice->playEffect(voice->getFile());
}

void InterludeAnimation::stopVoices()
{
    // Stops every effect of the audio engine, not only the voice's own file.
    if (ve::extension::VeComAudio* voice = m_voices[0])
        voice->stopAllEffects();
}

// Only a finished touch from a Widget whose tag is a dialogue tag advances, and tapping dialogue
// tag T plays step T + 1.
void InterludeAnimation::onDialogueTouched(ve::VeObject* sender, ve::ui::TouchEventType type)
{
    auto* bar = dynamic_cast<ve::ui::Widget*>(sender);
    if (type != ve::ui::TOUCH_EVENT_ENDED || !bar)
        return;
    const int tag = bar->getTag();
    if (tag >= kFirstDialogueTag && tag < kFirstDialogueTag + DIALOGUES)
        playStep(tag + 1);
}

void InterludeAnimation::playStep(int step)
{
    m_nStep = step;
    const int n = step - FIRST_STEP;   // 0 .. 8
    // Steps outside the range are ignored, though m_nStep already holds them.
    if (n < 0 || n > DIALOGUES)
        return;
    // Every step but the first hides the dialogue before it and stops its voice.
    if (n > 0) {
        showDialogue(n - 1, false);
        stopVoices();
    }
    // The three attack steps play an attack in place of showing dialogue n. For 111115 and 111117,
    // the dialogue appears later through onBattleMovementEvent and its delayed calls. 111119
    // returns before playVoice, so that step plays no voice of its own.
    switch (step) {
    case 111115: SceneParts::playOnce(battleFigure(10016), "attack2"); playBattleVoice(10049); break;
    case 111117: SceneParts::playOnce(battleFigure(10017), "attack2"); playBattleVoice(10051); break;
    case 111119: SceneParts::playOnce(battleFigure(10014), "attack2"); playBattleVoice(10050); return;
    default: showDialogue(n, true); break;
    }
    playVoice(n);
    // Only the voices of the first two steps get their effects volume set to 1.
    if (n <= 1 && m_voices[static_cast<size_t>(n)])
        m_voices[static_cast<size_t>(n)]->setEffectsVolume(1.0f);
}

// The delay runs as an action on the given node, so the call is made only if that node is valid. A
// null node means the call is never made.
void InterludeAnimation::after(ve::VeNode* on, float seconds, ve::SEL_CallFunc call)
{
    if (on)
        on->runAction(ve::VeSequence::createWithTwoActions(ve::VeDelayTime::create(seconds),
                                                           ve::VeCallFunc::create(this, call)));
}

// The attacks chain here. The first attack ends in effects, hits and dialogue 4 after 0.8 s. The
// second ends in an effect and hits after 1.2 s. The third ends in effects and hits after 0.3 s.
// When a target's hit ends, both targets stand again, and dialogue 6 shows if step 111117 is
// current.
void InterludeAnimation::onBattleMovementEvent(VeArmature* figure, ve::extension::MovementEventType type,
                                               const char* movement)
{
    if (!completed(type))
        return;
    if (figure == battleFigure(10016) && named(movement, "attack2")) {
        SceneParts::play(figure, "stand");
        for (int tag : {10020, 10023}) {
            show(battleFigure(tag));
            SceneParts::playOnce(battleFigure(tag), "Action11");
        }
        SceneParts::play(battleFigure(10014), "hit");
        SceneParts::play(battleFigure(10015), "hit");
        after(figure, 0.8f, callfunc_selector(InterludeAnimation::showDialogueAfterFirstAttack));
    } else if (figure == battleFigure(10015) && named(movement, "hit")) {
        SceneParts::play(battleFigure(10014), "stand");
        SceneParts::play(battleFigure(10015), "stand");
        if (m_nStep == 111117)
            showDialogue(6, true);
    } else if (figure == battleFigure(10017) && named(movement, "attack2")) {
        SceneParts::play(figure, "stand");
        show(battleFigure(10021));
        SceneParts::playOnce(battleFigure(10021), "Action0");
        after(battleFigure(10014), 1.2f, callfunc_selector(InterludeAnimation::onSecondAttackHit));
    } else if (figure == battleFigure(10014) && named(movement, "attack2")) {
        SceneParts::play(figure, "stand");
        for (int tag : {10022, 10024}) {
            show(battleFigure(tag));
            SceneParts::playOnce(battleFigure(tag), "Action6");
        }
        show(battleFigure(10019));
        SceneParts::playOnce(battleFigure(10019), "Action0");
        after(figure, 0.3f, callfunc_selector(InterludeAnimation::onThirdAttackHit));
        // After the third attack the five figure listeners are dropped and only the last effect is
        // watched.
        for (int tag : {10017, 10016, 10014, 10015, 10021})
            listen(battleFigure(tag), nullptr, nullptr);
        listen(battleFigure(10024), this, movementEvent_selector(InterludeAnimation::onLastEffectEvent));
    }
}

void InterludeAnimation::showDialogueAfterFirstAttack() { showDialogue(4, true); }

void InterludeAnimation::onSecondAttackHit()
{
    SceneParts::play(battleFigure(10014), "hit");
    SceneParts::play(battleFigure(10015), "hit");
}

void InterludeAnimation::onThirdAttackHit()
{
    SceneParts::play(battleFigure(10016), "hit");
    SceneParts::play(battleFigure(10017), "hit");
}

void InterludeAnimation::onLastEffectEvent(VeArmature* figure, ve::extension::MovementEventType type, const char*)
{
    // Only the completion of figure 10024's movement starts story2, two seconds later, with its
    // listener dropped first.
    if (figure != battleFigure(10024) || !completed(type))
        return;
    listen(figure, nullptr, nullptr);
    after(battleFigure(10014), 2.0f, callfunc_selector(InterludeAnimation::startStory2));
}

void InterludeAnimation::startStory2()
{
    // The scheduler's time scale is set back to 1 before story2 plays.
    ve::VeDirector::sharedDirector()->getScheduler()->setTimeScale(1.0f);
    m_pStory2 = SceneParts::load("publish/story2.json");
    if (!m_pStory2) {
        skipToCharacterCreation();
        return;
    }
    addChild(m_pStory2, kZScene);
    m_pStory2Figure = SceneParts::figure(m_pStory2, kStory2Figure);
    if (!m_pStory2Figure) {
        skipToCharacterCreation();
        return;
    }
    SceneParts::playOnce(m_pStory2Figure, "story2");
    listen(m_pStory2Figure, this, movementEvent_selector(InterludeAnimation::onStory2Event));
}

void InterludeAnimation::onStory2Event(VeArmature* figure, ve::extension::MovementEventType type, const char*)
{
    // Completion of story2's figure ends the interlude.
    if (figure == m_pStory2Figure && completed(type))
        skipToCharacterCreation();
}

// Replaces this layer: nothing of it is touched afterwards.
void InterludeAnimation::skipToCharacterCreation()
{
    // The background node is shown again before the switch.
    if (ve::VeNode* background = GameMainScene::getBackgroundNode())
        background->setVisible(true);
    GameMainScene::switchActiveLayer(SelectInfoLayer::create(), false);
}
