/*
 * Builds the notice inside a touch group from its layout and keeps its three labels for the
 * setters. On a fetch touch it notifies the listener once and removes itself from its parent. The
 * setters need a successful init, since they write to the labels without checking them.
 */
#include "Classes/common/RewardTipLayer.h"

#include "Classes/common/ScreenLayout.h"
#include "Classes/core/CreateNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/TouchGroup.h"

RewardTipLayer* RewardTipLayer::create(int kind, CallbackListener listener) { return createNode<RewardTipLayer>(kind, listener); }

bool RewardTipLayer::init(int kind, CallbackListener listener)
{
    if (!VeLayer::init())
        return false;
    ve::ui::TouchGroup* group = ve::ui::TouchGroup::create();
    if (!group)
        return false;
    addChild(group);
    ScreenLayout layout;
    if (!layout.loadInto(group, LAYOUT_FILE))
        return false;
    m_pName = layout.find<ve::ui::Label>("label_name");
    m_pCoin = layout.find<ve::ui::Label>("label_coin_num");
    m_pDiamond = layout.find<ve::ui::Label>("label_diamond_num");
    ve::ui::ImageView* coinImage = layout.find<ve::ui::ImageView>("Image_coin");
    ve::ui::ImageView* diamondImage = layout.find<ve::ui::ImageView>("Image_diamond");
    ve::ui::Button* fetch = layout.find<ve::ui::Button>("Button_fetch");
    // Init fails here unless the layout reports ok after the finds; the widgets below are then
    // used without their own null checks.
    if (!layout.ok())
        return false;
    // Only the picture of the amount shown stays enabled, moved to x 500 and kept at its laid-out
    // y.
    if (kind == KIND_COIN) {
        diamondImage->setEnabled(false);
        coinImage->setPosition(ve::VePoint(500, coinImage->getPosition().y));
    } else if (kind == KIND_DIAMOND) {
        coinImage->setEnabled(false);
        diamondImage->setPosition(ve::VePoint(500, diamondImage->getPosition().y));
    }
    fetch->setTouchEnabled(true);
    fetch->addTouchEventListener(this, toucheventselector(RewardTipLayer::menuEventFetch));
    m_listener = listener;
    return true;
}

void RewardTipLayer::setNameText(std::string text) { m_pName->setText(text); }

void RewardTipLayer::setCoinText(std::string text) { m_pCoin->setText(text); }

void RewardTipLayer::setDiamondText(std::string text) { m_pDiamond->setText(text); }

void RewardTipLayer::menuEventFetch(ve::VeObject*, ve::ui::TouchEventType type)
{
    // Only the end of a touch counts, and m_bFetched turns a second tap into a no-op.
    if (type != ve::ui::TOUCH_EVENT_ENDED || m_bFetched)
        return;
    m_bFetched = true;
    // The layer is retained across the notify and the removal so it is not freed while this method
    // still runs; autorelease then hands that reference back.
    retain();
    m_listener.doNotify(this);
    if (ve::VeNode* parent = getParent())
        parent->removeChild(this, true);
    autorelease();
}
