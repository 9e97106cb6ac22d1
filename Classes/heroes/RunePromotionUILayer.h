#pragma once
// The rune upgrade: the player's runes below the top level, one row per rune id with the number
// of copies held, and for the selected rune what it becomes and what raising it costs (a second
// copy, perhaps a material, coins) with each requirement green or red, and the chance. The copy
// in the lower pack slot is raised, the next one consumed. Every result, success or failure,
// clears the selection and rebuilds the list from the player's runes.
#include "Classes/heroes/RuneFlash.h"
#include "engine/ui/TouchGroup.h"

#include <map>
#include <vector>

class RuneWidget;

namespace ve::ui {
class Button;
class ImageView;
class Label;
class ListView;
} // namespace ve::ui

class RunePromotionUILayer : public ve::ui::TouchGroup {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/lingzhou_1_1.json";
    static constexpr const char* SOUND_FILE = "sound/enchant.mp3";

    static RunePromotionUILayer* create();

    void update(float dt) override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void menuRunePromotionEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuCompoundTabEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuCloseEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuRuneSelectEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void onEffectFrameEvent(ve::extension::VeBone* bone, const char* event, int originFrame, int currentFrame);
    void onTipClosed(ve::VeObject* sender);

    int getSelectionRuneId() const { return m_nSelectionRuneID; }
    bool canPromote() const { return m_bCanPromote; }
    const std::map<int, std::vector<int>>& getRuneSlots() const { return m_runeIDMap; }
    const std::map<int, RuneWidget*>& getRows() const { return m_mapRuneWidget; }

private:
    void refreshRuneList();
    void showPromotionInfo();
    void playPromotionEffect();
    void showTip(const char* key);

    ve::ui::ListView* m_pRuneList = nullptr;
    ve::ui::ImageView* m_pTopRune = nullptr;
    ve::ui::ImageView* m_pLeftRune = nullptr;
    ve::ui::Label* m_pLabelNum1 = nullptr;
    ve::ui::ImageView* m_pRightRune = nullptr;
    ve::ui::Label* m_pLabelNum2 = nullptr;
    ve::ui::ImageView* m_pJewer = nullptr;
    ve::ui::Label* m_pJewerNum = nullptr;
    ve::ui::Label* m_pDesLabel = nullptr;
    ve::ui::ImageView* m_pCoinImage = nullptr;
    ve::ui::Label* m_pCoinNum = nullptr;
    ve::ui::Label* m_pJilv = nullptr;
    ve::ui::Button* m_pPromoteBtn = nullptr;
    ve::ui::Label* m_pRuneName = nullptr;
    RuneFlash m_effect;
    std::map<int, std::vector<int>> m_runeIDMap;
    std::map<int, RuneWidget*> m_mapRuneWidget;
    int m_nSelectionRuneID = -1;
    int m_nNextRuneID = -1;
    bool m_bCanPromote = false;
};
