#pragma once
// The pop-up selling one portion of stamina for diamonds ("gameui/buytiplayer.json"), and the
// VIP gate every screen asks before a VIP-limited purchase or feature.
#include "Classes/common/TipDialog.h"
#include "engine/ui/TouchGroup.h"

class BuyPhysicalTipLayer : public ve::ui::TouchGroup, public TipDialog {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/buytiplayer.json";
    static constexpr int PRICE_ROW = 5;
    static constexpr int ITEM_TYPE = 3;
    static constexpr int VIP_BUYPOWER = 6;

    // Null, logged, when the layout cannot be used.
    static BuyPhysicalTipLayer* create();

    bool init() override;
    virtual void buyPhysical();

    void menuBuyEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuCancelEvent(ve::VeObject* sender, ve::ui::TouchEventType type);

private:
    void closeSelf();
};

// Whether VIP feature `featureId` (a vip.csv column number) is open at `vipLevel`: every
// feature is, at every level; the server enforces the limits. `parent` is not used.
bool isVipFunctionOpen(int featureId, int vipLevel, ve::VeNode* parent);
