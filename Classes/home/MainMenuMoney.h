#pragma once
// The money bar: the player's stamina (with the cap of the level), coins and diamonds, with a
// buy button beside each. The game scene adds a fresh one to every screen that shows it.
#include "engine/layers/VeLayer.h"
#include "engine/ui/Widget.h"

namespace ve::ui {
class Label;
class TouchGroup;
} // namespace ve::ui

class MainMenuMoney : public ve::VeLayer {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/mainscene_2.json";
    static constexpr float MONEY_INTERVAL = 0.3f;
    static constexpr int Z_SHOP = 3000;
    static constexpr int Z_BUY_STAMINA = 10000;

    static MainMenuMoney* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;

    void updateMoney(float dt);

    void menuEventBuyDiamond(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuEventBuyCoin(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuEventBuyPhysical(ve::VeObject* sender, ve::ui::TouchEventType type);

private:
    // The dialog goes on the screen the bar belongs to.
    void openOnScreen(ve::VeLayer* dialog, int zOrder);

    ve::ui::TouchGroup* m_pUILayer = nullptr;
    ve::ui::Label* m_pLabPhysical = nullptr;
    ve::ui::Label* m_pLabMoneyCoin = nullptr;
    ve::ui::Label* m_pLabMoneyDiamond = nullptr;
};
