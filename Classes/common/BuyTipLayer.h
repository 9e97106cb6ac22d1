#pragma once
// The purchase confirmation ("gameui/buytiplayer.json"): the price after an "x", the coin or
// the diamond picture, and one or two lines of text, with confirm and cancel buttons.
#include "Classes/common/TipAnswer.h"
#include "Classes/common/TipDialog.h"
#include "engine/ui/TouchGroup.h"

#include <string>

class BuyTipLayer : public ve::ui::TouchGroup, public TipDialog {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/buytiplayer.json";
    static constexpr int RESULT_CONFIRM = 0;
    static constexpr int RESULT_CANCEL = 1;
    static constexpr size_t MAX_LINES = 2;

    enum MoneyType { COIN = 0, DIAMOND = 1 };

    // Null when the layout cannot be used or the text gives no line or more than two (logged);
    // the caller then shows nothing.
    static BuyTipLayer* create(MoneyType type, std::string price, std::string text, CallbackListener listener);

    using TouchGroup::init;
    bool init(MoneyType type, std::string price, std::string text, CallbackListener listener);

    int getResult() const { return m_answer.getResult(); }

    void menuEventConfirm(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuEventCancel(ve::VeObject* sender, ve::ui::TouchEventType type);

private:
    void answer(int result);

    TipAnswer m_answer{RESULT_CONFIRM};
};
