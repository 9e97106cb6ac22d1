#pragma once
// The rune forge: every rune that can be made from stone pieces, and for the selected one its
// picture, effect, casting cost and the pieces it costs against the pieces held. Crafting sends
// the request; a success plays a short flash, then says so. A tab leads to the rune upgrade.
#include "Classes/common/FeatureLock.h"
#include "Classes/common/UIBaseGuideLayer.h"
#include "Classes/heroes/CenterNotice.h"
#include "Classes/heroes/RuneFlash.h"
#include "engine/armature/VeArmatureAnimation.h"

#include <vector>

class RuneWidget;

namespace ve::ui {
class Button;
class ImageView;
class Label;
class ListView;
} // namespace ve::ui

class RuneCompoundUILayer : public UIBaseGuideLayer {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/lingzhou_1.json";
    static constexpr const char* ROOT_NAME = "lingzhou_1.json";

    static RuneCompoundUILayer* create();

    void update(float dt) override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void menuRuneCompoundEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuPromotionTabEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuCloseEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuRuneSelectEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void onEffectFrameEvent(ve::extension::VeBone* bone, const char* event, int originFrame, int currentFrame);
    void onTipClosed(ve::VeObject* sender);
    void hideOpenTip();
    // Whether the player's level opens the feature (the rule the main map and the tasks ask);
    // if not, its lock text shows for two seconds.
    bool checkFunctionOpen(featurelock::Feature feature);

    int getSelectionRuneId() const { return m_nSelectionRuneID; }
    bool canCompound() const { return m_bCanCompound; }
    bool isEffectShown() const { return m_effect.isShown(); }
    const std::vector<RuneWidget*>& getRows() const { return m_vRuneWidget; }

private:
    void initRuneList();
    void showCompoundInfo();
    void playCompoundEffect();

    ve::ui::ImageView* m_pCreateRune = nullptr;
    ve::ui::ImageView* m_pJewer = nullptr;
    ve::ui::Label* m_pJewerNum = nullptr;
    ve::ui::ImageView* m_pNeedJewer = nullptr;
    ve::ui::Label* m_pNeedNum = nullptr;
    ve::ui::Label* m_pBlueLabel = nullptr;
    ve::ui::Label* m_pRedLabel = nullptr;
    ve::ui::Label* m_pYellowLabel = nullptr;
    ve::ui::Label* m_pRuneName = nullptr;
    ve::ui::Label* m_pDesLabel = nullptr;
    RuneFlash m_effect;
    ve::ui::ListView* m_pRuneList = nullptr;
    ve::ui::Button* m_pCreateBtn = nullptr;
    std::vector<RuneWidget*> m_vRuneWidget;
    int m_nSelectionRuneID = -1;
    bool m_bCanCompound = false;
    CenterNotice m_openTip;
};
