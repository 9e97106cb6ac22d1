#pragma once
// The opening story a new player sees before creating a character: the first story scene, a
// short battle told in eight dialogues that the player taps through (three attacks with their
// hits and effects, a voice per dialogue), the second story scene, then character creation.
#include "engine/armature/VeArmatureAnimation.h"
#include "engine/layers/VeLayer.h"
#include "engine/ui/Widget.h"

#include <array>

namespace ve {
namespace ui {
class TouchGroup;
}
namespace extension {
class VeArmature;
class VeComAudio;
} // namespace extension
} // namespace ve

class InterludeAnimation : public ve::VeLayer {
public:
    static constexpr int FIRST_STEP = 111111;
    static constexpr int LAST_STEP = 111119;
    static constexpr int DIALOGUES = 8;

    static InterludeAnimation* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void onStory1Event(ve::extension::VeArmature* figure, ve::extension::MovementEventType type, const char* movement);
    void onBattleMovementEvent(ve::extension::VeArmature* figure, ve::extension::MovementEventType type,
                               const char* movement);
    void onLastEffectEvent(ve::extension::VeArmature* figure, ve::extension::MovementEventType type,
                           const char* movement);
    void onStory2Event(ve::extension::VeArmature* figure, ve::extension::MovementEventType type, const char* movement);
    void onDialogueTouched(ve::VeObject* sender, ve::ui::TouchEventType type);

    void startBattle();
    void playStep(int step);
    void showDialogueAfterFirstAttack();
    void onSecondAttackHit();
    void onThirdAttackHit();
    void startStory2();

    int getStep() const { return m_nStep; }
    ve::ui::TouchGroup* getDialogue(int index) const { return m_dialogues[static_cast<size_t>(index)]; }
    ve::VeNode* getStory2() const { return m_pStory2; }

private:
    // The battle figures by tag, in the order of the tag list.
    ve::extension::VeArmature* battleFigure(int tag) const;
    void showDialogue(int index, bool shown);
    void playVoice(int index);
    void playBattleVoice(int tag);
    void stopVoices();
    void after(ve::VeNode* on, float seconds, ve::SEL_CallFunc call);
    // Where the story cannot go on (a scene file without its parts): on to character creation.
    void skipToCharacterCreation();

    ve::ui::TouchGroup* m_pTouchGroup = nullptr;
    ve::VeNode* m_pStory1 = nullptr;
    ve::VeNode* m_pStory2 = nullptr;
    ve::VeNode* m_pBattlefield = nullptr;
    ve::extension::VeArmature* m_pStory1Figure = nullptr;
    ve::extension::VeArmature* m_pStory2Figure = nullptr;
    std::array<ve::extension::VeArmature*, 10> m_battleFigures{};
    std::array<ve::ui::TouchGroup*, DIALOGUES> m_dialogues{};
    std::array<ve::extension::VeComAudio*, DIALOGUES> m_voices{};
    int m_nStep = 0;
};
