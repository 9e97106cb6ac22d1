/*
 * Builds the stamina tip: the price label, and the table text filled with three numbers and split
 * over two labels. Confirm runs the virtual buyPhysical, which buys or asks about the diamond shop
 * and then closes. The file also holds isVipFunctionOpen, which returns true for every input.
 */
#include "Classes/heroes/BuyPhysicalTipLayer.h"

#include "Classes/common/ScreenLayout.h"
#include "Classes/common/TableTextFormat.h"
#include "Classes/common/TipText.h"
#include "Classes/core/CreateNode.h"
#include "Classes/core/GameLogLayer.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/heroes/BuyDiamondQuestion.h"
#include "Classes/modules/TradeModule.h"
#include "cscommon/table/PriceTable.h"
#include "cscommon/table/TableUtil.h"
#include "cscommon/table/UITextTableUtil.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"

BuyPhysicalTipLayer* BuyPhysicalTipLayer::create() { return createNode<BuyPhysicalTipLayer>(); }

bool BuyPhysicalTipLayer::init()
{
    if (!TouchGroup::init())
        return false;
    ScreenLayout layout;
    if (!layout.loadInto(this, LAYOUT_FILE))
        return false;
    ve::ui::Button* confirm = layout.find<ve::ui::Button>("Button_queding");
    ve::ui::Button* cancel = layout.find<ve::ui::Button>("Button_cancel");
    ve::ui::Label* theme = layout.find<ve::ui::Label>("Label_theme");
    ve::ui::ImageView* coin = layout.find<ve::ui::ImageView>("Image_coin");
    ve::ui::Label* num = layout.find<ve::ui::Label>("label_num");
    ve::ui::Label* first = layout.find<ve::ui::Label>("Label_end");
    ve::ui::Label* second = layout.find<ve::ui::Label>("Label_tip2");
    // Every find is checked at once, so a missing widget fails init before any pointer is used.
    if (!layout.ok())
        return false;
    confirm->setEnabled(true);
    confirm->setTouchEnabled(true);
    confirm->addTouchEventListener(this, toucheventselector(BuyPhysicalTipLayer::menuBuyEvent));
    cancel->setEnabled(true);
    cancel->setTouchEnabled(true);
    cancel->addTouchEventListener(this, toucheventselector(BuyPhysicalTipLayer::menuCancelEvent));
    UITextTableUtil* texts = UITextTableUtil::instance();
    theme->setText(texts->getText("ti_li_gou_mai"));
    coin->setEnabled(false);
    const PriceElement price = PriceTable::instance()->getPriceElement(PRICE_ROW);
    num->setText("x" + std::to_string(price.NUMBER));

    LogicPlayer& player = LogicPlayer::instance();
    // The numbers fill the table text in this order: stamina gained, today's purchases, then the
    // VIP limit for the player's level.
    const std::string text = formatTableInts(
        texts->getText("tip_buy_phy"),
        {price.COUNT, player.getDayLimitBaseBuyPhyTimes(),
         TableUtil::instance()->getVipValue(VIP_BUYPOWER, player.getVipLevel())});
    std::vector<std::string> lines = splitTipLines(text);
    // The tip has two lines of room: a longer text keeps its first two, an empty one shows none.
    if (lines.size() > 2) {
        GAME_LOG("\"tip_buy_phy\" has %zu lines; the tip shows the first two", lines.size());
        lines.resize(2);
    }
    // With 3 lines, two are kept and the cut is logged. With 1 line, the second label is hidden
    // and no text is set on it. With no lines, both labels are hidden.
    first->setVisible(!lines.empty());
    first->setText(lines.empty() ? std::string() : lines[0]);
    second->setVisible(lines.size() == 2);
    if (lines.size() == 2)
        second->setText(lines[1]);
    return true;
}

void BuyPhysicalTipLayer::buyPhysical()
{
    const int price = PriceTable::instance()->getPriceElement(PRICE_ROW).NUMBER;
    // As with coins, equal diamonds are enough to buy.
    if (LogicPlayer::instance().getMoneyDiamond() < price)
        DiamondShopOffer::ask();
    else
        TradeModule::instance().buyItem(ITEM_TYPE, -1);
    // The tip closes whether it bought or asked.
    closeSelf();
}

void BuyPhysicalTipLayer::menuBuyEvent(ve::VeObject*, ve::ui::TouchEventType type)
{
    // The touch filter stays here while the purchase itself goes through the virtual buyPhysical,
    // so a subclass can replace only the purchase.
    if (type == ve::ui::TOUCH_EVENT_ENDED)
        buyPhysical();
}

void BuyPhysicalTipLayer::menuCancelEvent(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type == ve::ui::TOUCH_EVENT_ENDED)
        closeSelf();
}

// The parameters are unnamed because none of them is read.
bool isVipFunctionOpen(int, int, ve::VeNode*) { return true; }

// Removed from inside its own touch handling: kept alive until the touch has been handled.
void BuyPhysicalTipLayer::closeSelf()
{
    // The retain is balanced by the autorelease, so the layer outlives its own removal.
    retain();
    removeFromParentAndCleanup(true);
    autorelease();
}
