#pragma once
// The corps shop: the three servant offers of the player record side by side, each with its
// animated figure, a particle glow, its name and its price in contribution, and the player's
// own contribution. The client buys nothing here; tabs lead to the other corps screens.
#include "cscommon/msg/CorpsRecordWrapers.h"
#include "engine/layers/VeLayer.h"
#include "engine/ui/Widget.h"

#include <vector>

namespace ve::ui {
class TouchGroup;
}

class CorpShopUI : public ve::VeLayer {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/juntuan_shangdian .json";
    static constexpr const char* ITEM_FILE = "gameui/juntuan_shangdian _liebiao.json";
    static constexpr const char* GLOW_FILE = "gameui/yingling.plist";
    static constexpr float ITEM_PITCH = 320;

    static CorpShopUI* create();
    bool init() override;
    void setCorpsData(const PBCorpsDataWraper& data) { m_corpsData = data; }

    void onBuyTouched(ve::VeObject* sender, ve::ui::TouchEventType type);
    void onMemberTouched(ve::VeObject* sender, ve::ui::TouchEventType type);
    void onScienceTouched(ve::VeObject* sender, ve::ui::TouchEventType type);
    void onApplyTouched(ve::VeObject* sender, ve::ui::TouchEventType type);
    void onCloseTouched(ve::VeObject* sender, ve::ui::TouchEventType type);

    const std::vector<ve::ui::Widget*>& getItems() const { return m_vItems; }

private:
    bool buildShop();

    ve::ui::TouchGroup* m_pGroup = nullptr;
    ve::ui::Widget* m_pRoot = nullptr;
    std::vector<PBCorpsShopServantWraper> m_vOffers;
    std::vector<ve::ui::Widget*> m_vItems;
    PBCorpsDataWraper m_corpsData;
};
