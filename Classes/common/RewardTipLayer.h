#pragma once
// The city lord's reward notice ("gameui/chengzhu_2.json"): a name and the coin and diamond
// amounts, with a fetch button that tells the listener and closes the notice.
#include "Classes/common/TipDialog.h"
#include "Classes/net/CallbackListener.h"
#include "engine/layers/VeLayer.h"
#include "engine/ui/Widget.h"

#include <string>

namespace ve::ui {
class Label;
}

class RewardTipLayer : public ve::VeLayer, public TipDialog {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/chengzhu_2.json";
    // Kinds: which amount the notice shows; any other kind shows both as laid out.
    static constexpr int KIND_COIN = 0;
    static constexpr int KIND_DIAMOND = 1;

    // Null when the layout cannot be used (logged).
    static RewardTipLayer* create(int kind, CallbackListener listener);

    using VeLayer::init;
    bool init(int kind, CallbackListener listener);

    void setNameText(std::string text);
    void setCoinText(std::string text);
    void setDiamondText(std::string text);

    void menuEventFetch(ve::VeObject* sender, ve::ui::TouchEventType type);

private:
    ve::ui::Label* m_pName = nullptr;
    ve::ui::Label* m_pCoin = nullptr;
    ve::ui::Label* m_pDiamond = nullptr;
    CallbackListener m_listener;
    bool m_bFetched = false;
};
