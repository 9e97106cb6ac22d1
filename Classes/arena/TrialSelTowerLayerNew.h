#pragma once
// The trial tower: a list of up to twelve towers, two to a row, each locked until the player
// reaches its pair's level; the selected tower's picture, name, current floor, enemies and
// resets left; entering replaces the screen by the floor's map, and a reset is free while
// resets are left, else bought with diamonds within the VIP limit.
#include "cscommon/table/PlayerLvUpTable.h"
#include "cscommon/table/TowerDisplayTable.h"
#include "engine/layers/VeLayer.h"
#include "engine/ui/Widget.h"

#include <vector>

namespace ve::ui {
class ImageView;
class Label;
class ListView;
class TouchGroup;
} // namespace ve::ui

class TrialSelTowerLayerNew : public ve::VeLayer {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/shilianta_1.json";
    static constexpr const char* CELL_FILE = "gameui/shilianta_2.json";
    static constexpr const char* FONT_FILE = "gameui/huakangyuanti.ttf";
    static constexpr float LOCK_TIP_TIME = 2.0f;
    static constexpr int VIP_TOWER = 10;
    static constexpr int ITEM_BUY_RESET = 1;
    // The notice of Enter on a tower whose every floor is cleared.
    static constexpr const char* CLEARED_TEXT = "shi_lian_ta_yi_quan_bu_tong_guan";

    struct Monster {
        ve::ui::ImageView* m_pOpponent = nullptr;
        ve::ui::ImageView* m_pIcon = nullptr;
        ve::ui::ImageView* m_pKuang = nullptr;
    };

    // Null, logged, when a layout lacks a widget the screen needs.
    static TrialSelTowerLayerNew* create();
    // Opened from a task: the tower of that id selected (0 draws one at random).
    static TrialSelTowerLayerNew* createWithTowerId(int towerId);

    bool init() override;

    int getMaxTower() const { return m_nMaxTower; }
    int getSelectedTower() const { return m_nTowerIndex; }
    void showSelectedInfo(int index);
    bool checkTowerOpen(const PlayerLvUpElement& row);

    void menuCloseEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuEnterEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuResetEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuSelectTowerEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void onBuyResetResult(ve::VeObject* sender);
    void onTipClosed(ve::VeObject* sender);
    void hideLockTip();

private:
    bool CreateTrialLevelLayer();
    PlayerLvUpElement towerOpenRow(int index) const;
    void showNotice(const char* key);
    // A question or notice over the screen; the lock tip, drawn above everything, goes first.
    void showDialog(ve::VeNode* dialog);

    std::vector<Monster> m_vMonster;
    ve::ui::ListView* m_pListView = nullptr;
    ve::ui::Label* m_pLevelLabel = nullptr;
    ve::ui::ImageView* m_pBgImage = nullptr;
    std::vector<TowerDisplayElement> m_vTowerDisplay;
    std::vector<ve::ui::ImageView*> m_vTowerImage;
    int m_nTowerIndex = -1;
    int m_nMaxTower = 0;
    ve::ui::Label* m_pTipLabel = nullptr;
    ve::ui::ImageView* m_pTipBg = nullptr;
    int m_nPrice = 0;
    ve::ui::Label* m_pCountLabel = nullptr;
    ve::ui::Label* m_pRewardLabel = nullptr;
};
