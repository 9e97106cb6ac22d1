#pragma once
// The question of the forget-skill screen: the price (coins for a random skill, diamonds for a
// chosen one), the hero's forgettable skills, and, once the synced hero shows a change, which
// skill was forgotten.
#include "engine/ui/TouchGroup.h"

#include <vector>

class ForgetSkillUILayer;

namespace ve::ui {
class ImageView;
class Label;
} // namespace ve::ui

class ForgetSkillTipLayer : public ve::ui::TouchGroup {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/xunlianjineng_8.json";
    static constexpr int KIND_RANDOM = 0;
    static constexpr int KIND_FIX = 1;
    static constexpr float CHECK_INTERVAL = 0.2f;

    static ForgetSkillTipLayer* create(ForgetSkillUILayer* owner, int packIndex, int kind);
    bool init(ForgetSkillUILayer* owner, int packIndex, int kind);
    void onEnter() override;
    void onExit() override;

    void menuEventSkill(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuEventConfirm(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuEventClose(ve::VeObject* sender, ve::ui::TouchEventType type);
    void checkForgetResult(float dt);
    void hideNode(ve::VeNode* node);

    int getChosenPosition() const { return m_nChosenPosition; }

private:
    using TouchGroup::init;

    ForgetSkillUILayer* m_pOwner = nullptr;
    int m_nPackIndex = -1;
    int m_nChosenPosition = -1;
    std::vector<int> m_vSkillIds;
    ve::ui::Label* m_pWarnLabel = nullptr;
    ve::ui::ImageView* m_pSelected = nullptr;
    int m_nKind = KIND_RANDOM;
    ve::ui::Widget* m_pQuestionPanel = nullptr;
    ve::ui::Widget* m_pResultPanel = nullptr;
    ve::ui::Label* m_pResultLabel = nullptr;
};
