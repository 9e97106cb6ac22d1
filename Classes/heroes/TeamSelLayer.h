#pragma once
// The formation screen: one of the five battle arrays at a time, with its six starters, four
// alternates, four runes and the captain mark. The player steps through the arrays, makes one
// the default, clears, fills automatically or saves the shown one, and opens the starter,
// alternate and rune pickers for it.
#include "Classes/common/UIBaseGuideLayer.h"

#include <vector>

class HeroImageView;
class StoneImageView;
class LogicServant;

namespace ve::ui {
class Button;
class ImageView;
class Label;
} // namespace ve::ui

class TeamSelLayer : public UIBaseGuideLayer {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/bianduifirst_1.json";
    static constexpr const char* ROOT_NAME = "bianduifirst_1.json";
    static constexpr const char* CAPTAIN_IMAGE = "teamsrc/captain.png";
    static constexpr int ARRAY_COUNT = 5;
    static constexpr float SLOT_SCALE = 0.8f;

    // Null, logged, when the layout lacks a widget the screen needs.
    static TeamSelLayer* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Shows array `index` (0..4); the pickers call it when they come back.
    void setArrayIndex(int index);

    int getArrayIndex() const { return m_nArrayIndex; }
    int getCaptainIndex() const { return m_nCaptainIndex; }
    const std::vector<int>& getBattleChar() const { return m_vBattleChar; }
    const std::vector<int>& getBattleRune() const { return m_vBattleRune; }

    void menuChangeEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuDefaultEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuClearEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuSaveEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuQuitEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuAutoEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuStarterEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuAlterEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuStoneEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void onRefusalTip(ve::VeObject* sender);

private:
    // Shows array `index` on a fresh tree, and the guide's finger on it.
    void rebuild(int index);
    // Loads the layout for array `index` in place of the shown one and fills its slots; false,
    // with the shown tree kept, when it cannot be used.
    bool buildScreen(int index);
    void clearSlotImages();
    // A slot's picture is kept while it shows the same servant or rune; otherwise it is taken
    // down and, when there is one to show, the new picture put up.
    void showHero(int slot, const LogicServant& servant);
    void removeHero(int slot);
    HeroImageView** heroImageAt(int slot);
    void showRune(int slot, int runePackIndex);
    void removeRune(int slot);
    void showCaptain();
    bool isArrayEmpty() const;
    // The refusal for an empty array; true when it was shown (and nothing may be sent).
    bool refuseEmptyActive();
    void showRefusal();
    void sendArray();
    void openPicker(int which);

    int m_nArrayIndex = 0;
    ve::ui::Widget* m_pRootWidget = nullptr;
    std::vector<HeroImageView*> m_vStarterImages;
    std::vector<HeroImageView*> m_vAlterImages;
    std::vector<StoneImageView*> m_vStoneImages;
    std::vector<int> m_vShownHeroTypes;   // per hero slot: the hero id its portrait shows
    std::vector<int> m_vShownRuneIds;     // per rune slot: the rune id its picture shows
    std::vector<int> m_vBattleChar;
    std::vector<int> m_vBattleRune;
    int m_nCaptainIndex = -1;
    ve::ui::ImageView* m_pCaptainImage = nullptr;
    int m_nMaxStarter = 0;
    int m_nMaxAlter = 0;
    int m_nMaxRune = 0;
    int m_nFrontNum = 0;
    int m_nBackNum = 0;

    ve::ui::Label* m_pTitle = nullptr;
    ve::ui::Label* m_pKind = nullptr;
    ve::ui::Button* m_pClear = nullptr;
    std::vector<ve::ui::Widget*> m_vStarterSlots;
    std::vector<ve::ui::Widget*> m_vAlterSlots;
    std::vector<ve::ui::Widget*> m_vRuneSlots;
};
