/*
 * Builds the coin tip from its layout and fills it from price row PRICE_ROW and the player's daily
 * purchase count. On confirm it either buys, or asks about the diamond shop when diamonds are
 * short. Either button removes the tip.
 */
#include "Classes/heroes/BuyCoinTipLayer.h"

#include "Classes/common/ScreenLayout.h"
#include "Classes/core/CreateNode.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/heroes/BuyDiamondQuestion.h"
#include "Classes/modules/TradeModule.h"
#include "cscommon/table/PriceTable.h"
#include "cscommon/table/TableUtil.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

BuyCoinTipLayer* BuyCoinTipLayer::create() { return createNode<BuyCoinTipLayer>(); }

bool BuyCoinTipLayer::init()
{
    if (!TouchGroup::init())
        return false;
    ScreenLayout layout;
    if (!layout.loadInto(this, LAYOUT_FILE))
        return false;
    ve::ui::Button* confirm = layout.find<ve::ui::Button>("Button_queding");
    ve::ui::Button* cancel = layout.find<ve::ui::Button>("Button_cancel");
    ve::ui::Label* diamonds = layout.find<ve::ui::Label>("label_num_diamond");
    ve::ui::Label* coins = layout.find<ve::ui::Label>("label_num_coin");
    ve::ui::Label* times = layout.find<ve::ui::Label>("Label_times");
    // The check comes after every find, so one missing widget fails init and create returns null
    // before any pointer is used.
    if (!layout.ok())
        return false;
    confirm->setTouchEnabled(true);
    confirm->addTouchEventListener(this, toucheventselector(BuyCoinTipLayer::menuBuyEvent));
    cancel->setTouchEnabled(true);
    cancel->addTouchEventListener(this, toucheventselector(BuyCoinTipLayer::menuCancelEvent));
    const PriceElement price = PriceTable::instance()->getPriceElement(PRICE_ROW);
    diamonds->setText(std::to_string(price.NUMBER));
    coins->setText(std::to_string(price.COUNT));
    LogicPlayer& player = LogicPlayer::instance();
    // Shows today's purchases over the VIP limit for the player's level, for example "2/10".
    times->setText(std::to_string(player.getDayLimitBaseBuyMoneyGold()) + "/" +
                   std::to_string(TableUtil::instance()->getVipValue(VIP_BUYGOLD, player.getVipLevel())));
    return true;
}

void BuyCoinTipLayer::menuBuyEvent(ve::VeObject*, ve::ui::TouchEventType type)
{
    // Only the ended touch acts, so one press buys once.
    if (type != ve::ui::TOUCH_EVENT_ENDED)
        return;
    // The price is read again at touch time rather than kept from init.
    const int price = PriceTable::instance()->getPriceElement(PRICE_ROW).NUMBER;
    // Equal is enough to buy: with 50 diamonds and a price of 50 the item is bought.
    if (LogicPlayer::instance().getMoneyDiamond() < price)
        DiamondShopOffer::ask();
    else
        TradeModule::instance().buyItem(ITEM_TYPE, -1);
    // The tip closes in both branches; the question is added to the active screen, not to this
    // tip.
    closeSelf();
}

void BuyCoinTipLayer::menuCancelEvent(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type == ve::ui::TOUCH_EVENT_ENDED)
        closeSelf();
}

// Removed from inside its own touch handling: kept alive until the touch has been handled.
void BuyCoinTipLayer::closeSelf()
{
    // The retain is balanced by the autorelease, so the layer is not freed inside
    // removeFromParentAndCleanup.
    retain();
    removeFromParentAndCleanup(true);
    autorelease();
}
