/*
 * Fills the mail pop-up from one mail's content and wires its three buttons. init lays out the
 * subject, the text (moved into a scroll view by scrollLongText when it is too tall), the
 * attachment amounts and which buttons are enabled. The return, take and delete handlers act only
 * on touch end and only once, guarded by m_bClosed. Take and delete close the pop-up first and
 * then call the owning mailbox's takeMail or deleteMail with the stored mail id.
 */
#include "Classes/home/EmailContentLayer.h"

#include "Classes/common/FittedText.h"
#include "Classes/common/NumberText.h"
#include "Classes/common/ScreenLayout.h"
#include "Classes/core/CreateNode.h"
#include "Classes/home/EmailLayer.h"
#include "cscommon/msg/NoticeMailWrapers.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"

#include <string>

namespace {

// A letter is kept whole however long: a text taller than its box moves into a scroll view of
// the box's size, taking its own height there, and the player drags it to read on.
void scrollLongText(ve::ui::Label* text)
{
    // The custom size is the box the layout gave the label; a box with no width or no height, or a
    // label without a parent, is left as it is.
    const ve::VeSize box = text->getCustomSize();
    ve::VeNode* parent = text->getParent();
    if (box.width <= 0 || box.height <= 0 || !parent)
        return;
    // Read before the label moves, so the scroll view takes the label's bottom-left place in the
    // same parent.
    const ve::VePoint corner(text->getLeftInParent(), text->getBottomInParent());
    // Laid out in a box of no height, the text takes its own.
    text->setSize(ve::VeSize(box.width, 0));
    const float height = text->getContentSize().height;
    // No scroll view is made when the text fits; if one is needed but cannot be created, the text
    // also gets its box back.
    ve::ui::ScrollView* scroll = height > box.height ? ve::ui::ScrollView::create() : nullptr;
    if (!scroll) {
        text->setSize(box);
        return;
    }
    // Example: a box 300 high and text measuring 420 give a 420-high label inside a 300-high view
    // whose inner container is 420 high, leaving 120 to drag into sight.
    text->setSize(ve::VeSize(box.width, height));
    scroll->setSize(box);
    scroll->setPosition(corner);
    scroll->setDirection(ve::ui::SCROLLVIEW_DIR_VERTICAL);
    scroll->setTouchEnabled(true);
    scroll->setBounceEnabled(true);
    scroll->setInnerContainerSize(ve::VeSize(box.width, height));
    // The retain keeps the label alive between leaving its parent and joining the scroll view; the
    // release balances it.
    text->retain();
    text->removeFromParent();
    text->setAnchorPoint(ve::VePoint(0, 0));
    text->setPosition(ve::VePoint(0, 0));
    scroll->addChild(text);
    text->release();
    parent->addChild(scroll);
    scroll->jumpToPercentVertical(0);
}

} // namespace

EmailContentLayer* EmailContentLayer::create(EmailLayer* owner, const SCMailWraper& content) { return createNode<EmailContentLayer>(owner, content); }

bool EmailContentLayer::init(EmailLayer* owner, const SCMailWraper& content)
{
    if (!TouchGroup::init())
        return false;
    ScreenLayout layout;
    if (!layout.loadInto(this, LAYOUT_FILE))
        return false;
    auto* subject = layout.find<ve::ui::Label>("Label_name");
    auto* text = layout.find<ve::ui::Label>("Label_14");
    auto* coins = layout.find<ve::ui::Label>("Label_coin_num");
    auto* diamonds = layout.find<ve::ui::Label>("Label_diamond_num");
    auto* attachment = layout.find<ve::ui::Widget>("Panel_fujian");
    auto* coinImage = layout.find<ve::ui::ImageView>("Image_coin");
    auto* diamondImage = layout.find<ve::ui::ImageView>("Image_diamond");
    m_pTakeButton = layout.find<ve::ui::Button>("Button_lingqu");
    m_pDeleteButton = layout.find<ve::ui::Button>("Button_shanchu");
    auto* back = layout.find<ve::ui::Widget>("Image_return");
    // Every find above is checked once here, before any widget is used, so one missing widget ends
    // init with false.
    if (!layout.ok())
        return false;
    setFittedText(subject, content.getSubject());
    text->setText(content.getContent());
    scrollLongText(text);
    setNumberLabel(coins, content.getCoin(), "mail: coins");
    setNumberLabel(diamonds, content.getDiamond(), "mail: diamonds");
    // Example: 0 coins and 5 diamonds count as an attachment, which enables only take and shows
    // only the diamond icon.
    const bool attached = content.getCoin() != 0 || content.getDiamond() != 0;
    attachment->setVisible(attached);
    m_pTakeButton->setEnabled(attached);
    m_pDeleteButton->setEnabled(!attached);
    if (attached) {
        // An amount gets its icon only when it is 1 or more.
        coinImage->setVisible(content.getCoin() >= 1);
        diamondImage->setVisible(content.getDiamond() >= 1);
    }
    back->setTouchEnabled(true);
    back->addTouchEventListener(this, toucheventselector(EmailContentLayer::menuEventReturn));
    m_pTakeButton->addTouchEventListener(this, toucheventselector(EmailContentLayer::menuEventTake));
    m_pDeleteButton->addTouchEventListener(this, toucheventselector(EmailContentLayer::menuEventDelete));
    m_nMailId = content.getId();
    m_pOwner = owner;
    return true;
}

void EmailContentLayer::close()
{
    // Set first, so touch events that still arrive before the pop-up is gone find it closed and do
    // nothing.
    m_bClosed = true;
    // The pop-up goes while it is still dispatching the touch: keep it to the frame's end.
    retain();
    removeFromParent();
    autorelease();
}

void EmailContentLayer::closeAndAct(void (EmailLayer::*action)(int64_t))
{
    // Owner and id are copied before close(); with a null owner the pop-up only closes.
    EmailLayer* owner = m_pOwner;
    const int64_t id = m_nMailId;
    close();
    if (owner)
        (owner->*action)(id);
}

void EmailContentLayer::menuEventReturn(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type == ve::ui::TOUCH_EVENT_ENDED && !m_bClosed)
        close();
}

void EmailContentLayer::menuEventTake(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type == ve::ui::TOUCH_EVENT_ENDED && !m_bClosed)
        closeAndAct(&EmailLayer::takeMail);
}

void EmailContentLayer::menuEventDelete(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type == ve::ui::TOUCH_EVENT_ENDED && !m_bClosed)
        closeAndAct(&EmailLayer::deleteMail);
}
