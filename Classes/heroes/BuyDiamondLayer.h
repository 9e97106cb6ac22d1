#pragma once
// The diamond shop ("gameui/buy_diamond_1.json"): the packs of charge.csv and the month card.
// Touching a pack buys its store product through the purchase flow; the shop then follows the
// receipt request until the server's answer and tells the player how the payment ended.
#include "engine/ui/TouchGroup.h"

#include <map>
#include <vector>

class BuyDiamondItemLayer;

namespace ve::ui {
class ListView;
}

class BuyDiamondLayer : public ve::ui::TouchGroup {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/buy_diamond_1.json";
    static constexpr float CHECK_INTERVAL = 0.2f;
    static constexpr int HIDDEN_POSITION = 7;
    static constexpr int Z_NOTICE = 100;

    // Null, logged, when a layout cannot be used.
    static BuyDiamondLayer* create();

    bool init() override;

    void createList();
    void markBought(int chargeId);
    void checkChargeResult(float dt);
    void menuBuyItemEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuCloseEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void onTipClosed(ve::VeObject* sender);

    // The rows under a charge table POSITION, in table order.
    const std::vector<BuyDiamondItemLayer*>& itemsAt(int position) const;

private:
    void closeSelf();
    void showNotice(const std::string& text);

    std::map<int, std::vector<BuyDiamondItemLayer*>> m_mapItems;
    int m_nRequestSeq = 0;
    int m_nState = 0;
    int m_nChargeId = -1;
    ve::ui::ListView* m_pList = nullptr;
    // A store purchase was asked for and has not reached the receipt request yet.
    bool m_bStoreAsked = false;
    size_t m_nReceiptsBefore = 0;
};
