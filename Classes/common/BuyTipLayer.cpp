/*
 * A confirm-or-cancel purchase prompt. init shows the price with a coin or diamond icon and the
 * text split into one or two lines. Each button hands a result to the caller's listener through
 * m_answer.
 */
#include "Classes/common/BuyTipLayer.h"

#include "Classes/common/ScreenLayout.h"
#include "Classes/common/TipText.h"
#include "Classes/core/GameLogLayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"

// A failed init releases the object and returns null; a good one is autoreleased.
BuyTipLayer* BuyTipLayer::create(MoneyType type, std::string price, std::string text, CallbackListener listener)
{
    auto* tip = new BuyTipLayer();
    if (tip->init(type, std::move(price), std::move(text), listener)) {
        tip->autorelease();
        return tip;
    }
    tip->release();
    return nullptr;
}

bool BuyTipLayer::init(MoneyType type, std::string price, std::string text, CallbackListener listener)
{
    if (!TouchGroup::init())
        return false;
    ScreenLayout layout;
    if (!layout.loadInto(this, LAYOUT_FILE))
        return false;
    ve::ui::Label* num = layout.find<ve::ui::Label>("label_num");
    ve::ui::ImageView* coin = layout.find<ve::ui::ImageView>("Image_coin");
    ve::ui::ImageView* diamond = layout.find<ve::ui::ImageView>("Image_diamond");
    ve::ui::Label* end = layout.find<ve::ui::Label>("Label_end");
    ve::ui::Label* second = layout.find<ve::ui::Label>("Label_tip2");
    ve::ui::Button* confirm = layout.find<ve::ui::Button>("Button_queding");
    ve::ui::Button* cancel = layout.find<ve::ui::Button>("Button_cancel");
    if (!layout.ok())
        return false;
    const std::vector<std::string> lines = splitTipLines(text);
    // Text that splits into no lines or more than MAX_LINES makes init fail, so create returns
    // null.
    if (lines.empty() || lines.size() > MAX_LINES) {
        GAME_LOG("buy tip text of %zu lines refused: the tip shows one or two", lines.size());
        return false;
    }

    num->setText("x" + price);
    // A type that is neither DIAMOND nor COIN leaves both icons as the layout has them.
    if (type == DIAMOND) {
        coin->setVisible(false);
        diamond->setVisible(true);
    } else if (type == COIN) {
        coin->setVisible(true);
        diamond->setVisible(false);
    }
    end->setVisible(true);
    end->setText(lines[0]);
    // The second label is shown only for two-line text.
    second->setVisible(lines.size() == 2);
    if (lines.size() == 2)
        second->setText(lines[1]);
    confirm->setTouchEnabled(true);
    confirm->addTouchEventListener(this, toucheventselector(BuyTipLayer::menuEventConfirm));
    cancel->setTouchEnabled(true);
    cancel->addTouchEventListener(this, toucheventselector(BuyTipLayer::menuEventCancel));
    // The listener is stored only after every check has passed.
    m_answer.setListener(listener);
    return true;
}

void BuyTipLayer::menuEventConfirm(ve::VeObject*, ve::ui::TouchEventType type)
{
    // Only the end of a touch answers; began, moved and cancelled touches do nothing.
    if (type == ve::ui::TOUCH_EVENT_ENDED)
        answer(RESULT_CONFIRM);
}

void BuyTipLayer::menuEventCancel(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type == ve::ui::TOUCH_EVENT_ENDED)
        answer(RESULT_CANCEL);
}

// Both buttons go through here, handing this layer and the result to the stored listener.
void BuyTipLayer::answer(int result) { m_answer.give(this, result); }
