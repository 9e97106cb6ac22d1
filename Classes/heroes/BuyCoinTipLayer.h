#pragma once
// The pop-up selling one portion of coins for diamonds ("gameui/buycoinlayer.json"): price,
// coins gained and today's purchases against the VIP limit.
#include "Classes/common/TipDialog.h"
#include "engine/ui/TouchGroup.h"

class BuyCoinTipLayer : public ve::ui::TouchGroup, public TipDialog {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/buycoinlayer.json";
    static constexpr int PRICE_ROW = 6;
    static constexpr int ITEM_TYPE = 8;
    static constexpr int VIP_BUYGOLD = 7;

    // Null, logged, when the layout cannot be used.
    static BuyCoinTipLayer* create();

    bool init() override;

    void menuBuyEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuCancelEvent(ve::VeObject* sender, ve::ui::TouchEventType type);

private:
    void closeSelf();
};
