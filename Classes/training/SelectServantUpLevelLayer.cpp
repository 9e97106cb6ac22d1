#include "Classes/training/SelectServantUpLevelLayer.h"

#include "Classes/common/ScreenLayout.h"
#include "Classes/core/CreateNode.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/training/HeroCardRows.h"
#include "Classes/training/HeroServantWidget.h"
#include "Classes/training/ServantUpLevelUILayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"

#include <algorithm>

namespace {
bool isEnded(ve::ui::TouchEventType type) { return type == ve::ui::TOUCH_EVENT_ENDED; }
} // namespace

// Builds the hero picker of the level-up screen. It fills a training::HeroCardList with the pack's
// heroes, best grade then highest level first, and loads further pages when the list bounces at
// its bottom. A card touch takes effect at once: it sets the owner's chosen hero and redraws the
// owner's preview, while this picker stays open. Confirm closes with the last hero touched. The
// close image closes with -1, which leaves the owner with no hero chosen. Both ways re-enable the
// owner's hero button through setPickerOpen(false).
SelectServantUpLevelLayer* SelectServantUpLevelLayer::create(ServantUpLevelUILayer* owner) { return createNode<SelectServantUpLevelLayer>(owner); }

bool SelectServantUpLevelLayer::init(ServantUpLevelUILayer* owner)
{
    // Fails without an owner or when any named widget is missing, so later code can use the
    // pointers freely.
    if (!TouchGroup::init() || !owner)
        return false;
    ScreenLayout layout;
    if (!layout.loadInto(this, LAYOUT_FILE))
        return false;
    m_pListView = layout.find<ve::ui::ListView>("ListView_171");
    auto* confirm = layout.find<ve::ui::Button>("Button_172");
    auto* close = layout.find<ve::ui::ImageView>("Image_6_0");
    if (!layout.ok())
        return false;
    m_pOwner = owner;
    m_pListView->addScrollEventListener(this, scrollvieweventselector(SelectServantUpLevelLayer::listViewEvent));
    confirm->addTouchEventListener(this, toucheventselector(SelectServantUpLevelLayer::menuEventConfirm));
    // The close control is an image, which must be made touchable before it can report touches.
    close->setTouchEnabled(true);
    close->addTouchEventListener(this, toucheventselector(SelectServantUpLevelLayer::menuEventClose));
    // Starts from the owner's hero, so confirming without a touch keeps it.
    m_nSelectedServant = owner->getChosenServant();
    initServantList();
    return true;
}

bool SelectServantUpLevelLayer::compareServant(const LogicServant& a, const LogicServant& b)
{
    if (a.getGrade() != b.getGrade())
        return a.getGrade() > b.getGrade();
    if (a.getLevel() != b.getLevel())
        return a.getLevel() > b.getLevel();
    return a.getPackIndex() < b.getPackIndex();
}

void SelectServantUpLevelLayer::initServantList()
{
    m_cardList.setUp(m_pListView, training::CardRowLook{550, 10, 280}, this,
                     toucheventselector(SelectServantUpLevelLayer::menuEventServant), true);
    m_cardList.fill(compareServant);
}

void SelectServantUpLevelLayer::listViewEvent(ve::VeObject*, ve::ui::ScrollviewEventType type)
{
    if (type == ve::ui::SCROLLVIEW_EVENT_BOUNCE_BOTTOM)
        m_cardList.loadNextPage();
}

void SelectServantUpLevelLayer::menuEventServant(ve::VeObject* sender, ve::ui::TouchEventType type)
{
    if (!isEnded(type))
        return;
    // A card's tag is its index in the card list; a tag outside the list is ignored.
    const int tag = static_cast<ve::ui::Widget*>(sender)->getTag();
    if (tag < 0 || tag >= static_cast<int>(m_cardList.cards().size()))
        return;
    HeroServantWidget* card = m_cardList.cards()[static_cast<size_t>(tag)];
    m_nSelectedServant = card->getPackIndex();
    // Only the touched card is shown as selected.
    for (HeroServantWidget* other : m_cardList.cards())
        other->setSelected(false);
    card->setSelected(true);
    // setChosenServant also drops the new hero from the materials if it was one, before the
    // preview is redrawn.
    m_pOwner->setChosenServant(m_nSelectedServant);
    m_pOwner->showServantInfo();
}

void SelectServantUpLevelLayer::close(int chosen)
{
    ServantUpLevelUILayer* owner = m_pOwner;
    // Removal can release the last reference while this handler runs; the retain keeps the layer
    // alive until autorelease. The owner was copied first for the same reason.
    retain();
    removeFromParentAndCleanup(true);
    // Setting -1 clears the owner's hero, along with any hero a card touch had chosen.
    owner->setChosenServant(chosen);
    owner->setPickerOpen(false);
    autorelease();
}

void SelectServantUpLevelLayer::menuEventConfirm(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (isEnded(type))
        close(m_nSelectedServant);
}

void SelectServantUpLevelLayer::menuEventClose(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (isEnded(type))
        close(-1);
}
