/*
 * ask makes a DiamondShopOffer node, puts it inside the confirm/cancel tip so it lives as long as
 * the tip, and binds the tip's answer to it. onBuyDiamondResult opens the shop only on confirm.
 */
#include "Classes/heroes/BuyDiamondQuestion.h"

#include "Classes/common/UITipLayer.h"
#include "Classes/core/GameLogLayer.h"
#include "Classes/core/GameMainScene.h"
#include "Classes/heroes/BuyDiamondLayer.h"
#include "cscommon/table/UITextTableUtil.h"

bool DiamondShopOffer::ask()
{
    ve::VeLayer* screen = GameMainScene::getActiveLayer();
    if (!screen) {
        GAME_LOG("no active screen to ask about buying diamonds");
        return false;
    }
    auto* offer = new DiamondShopOffer();
    offer->init();
    // If the tip cannot be made, the offer is never attached and goes with the autorelease.
    offer->autorelease();
    UITipLayer* tip = UITipLayer::createTip(
        UITipLayer::BUTTONS_CONFIRM_CANCEL,
        UITextTableUtil::instance()->getText("zuan_shi_bu_zu_shi_fou_gou_mai_zuan_shi"),
        CallbackListener(offer, &DiamondShopOffer::onBuyDiamondResult));
    if (!tip)
        return false;
    tip->addChild(offer);
    screen->addChild(tip, Z_QUESTION);
    return true;
}

void DiamondShopOffer::onBuyDiamondResult(ve::VeObject* sender)
{
    auto* tip = dynamic_cast<UITipLayer*>(sender);
    if (!tip || tip->getResult() != UITipLayer::RESULT_CONFIRM)
        return;
    // The screen is fetched again at answer time, since the active layer may have changed while
    // the question was up.
    ve::VeLayer* screen = GameMainScene::getActiveLayer();
    if (!screen)
        return;
    if (BuyDiamondLayer* shop = BuyDiamondLayer::create())
        screen->addChild(shop, Z_SHOP);
}
