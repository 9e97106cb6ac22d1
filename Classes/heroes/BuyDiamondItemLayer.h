#pragma once
// One pack of the diamond shop ("gameui/buy_diamond_item.json"): icon, name, price and
// description of a charge.csv row.
#include "engine/ui/Layout.h"

#include <string>

namespace ve::ui {
class Label;
}

class BuyDiamondItemLayer : public ve::ui::Layout {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/buy_diamond_item.json";
    static constexpr float WIDTH = 450.0f;
    static constexpr float HEIGHT = 110.0f;

    // Null, logged, when the row layout cannot be used.
    static BuyDiamondItemLayer* create(int chargeId);

    using Layout::init;
    bool init(int chargeId);

    int getChargeId() const { return m_nChargeId; }
    // The description of a one-time pack once it was bought.
    void showBoughtDes();
    std::string getDesText();

private:
    int m_nChargeId = -1;
    ve::ui::Label* m_pDesLabel = nullptr;
    ve::ui::Label* m_pNameLabel = nullptr;
    std::string m_strBoughtDes;
};
