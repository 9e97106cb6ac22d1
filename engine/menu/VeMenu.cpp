/*
 * Turns touches into menu item callbacks. The menu fills the window and adds its items as children
 * in array order. It registers with the touch dispatcher as a targeted delegate that swallows the
 * touches it claims. A touch is tracked only from the waiting state and only when it starts on a
 * pressable item. Moves reselect whatever item lies under the finger, lifting activates the item
 * selected at that moment, and cancelling or leaving the scene drops the selection without
 * activating. pressTargetAt and pressPlaces answer the same hit tests without changing state.
 */
#include "engine/menu/VeMenu.h"

#include "engine/core/VeDirector.h"


namespace ve {

VeMenu* VeMenu::create()
{
    return createWithArray(nullptr);
}

VeMenu* VeMenu::create(VeMenuItem* item, ...)
{
    va_list args;
    va_start(args, item);
    VeMenu* pRet = createWithItems(item, args);
    va_end(args);
    return pRet;
}

VeMenu* VeMenu::createWithItem(VeMenuItem* item)
{
    // The trailing null ends the variadic list for create.
    return create(item, nullptr);
}

VeMenu* VeMenu::createWithItems(VeMenuItem* firstItem, va_list args)
{
    VeArray* pArray = nullptr;
    if (firstItem) {
        pArray = VeArray::create();
        pArray->addObject(firstItem);
        while (VeMenuItem* i = va_arg(args, VeMenuItem*)) pArray->addObject(i);
    }
    return createWithArray(pArray);
}

VeMenu* VeMenu::createWithArray(VeArray* pArrayOfItems)
{
    auto* pRet = new VeMenu();
    if (pRet->initWithArray(pArrayOfItems)) {
        pRet->autorelease();
        return pRet;
    }
    pRet->release();
    return nullptr;
}

bool VeMenu::init()
{
    return initWithArray(nullptr);
}

bool VeMenu::initWithArray(VeArray* pArrayOfItems)
{
    if (!VeLayer::init()) return false;
    setTouchPriority(kVeMenuHandlerPriority);
    setTouchMode(kVeTouchesOneByOne);
    setTouchEnabled(true);
    m_bEnabled = true;

    const VeSize winSize = VeDirector::sharedDirector()->getWinSize();
    m_bIgnoreAnchorPointForPosition = true;
    setAnchorPoint(VePoint(0.5f, 0.5f));
    setContentSize(winSize);
    setPosition(VePoint(winSize.width / 2, winSize.height / 2));

    int z = 0;
    VeObject* pObj = nullptr;
    VEARRAY_FOREACH(pArrayOfItems, pObj)
    {
        // The z orders 0, 1, 2 and so on follow the array order.
        addChildWithZOrder(static_cast<VeMenuItem*>(pObj), z);
        ++z;
    }

    m_pSelectedItem = nullptr;
    m_eState = kVeMenuStateWaiting;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void VeMenu::addChild(VeNode* child)
{
    VeNode::addChild(child);
}

void VeMenu::addChildWithZOrder(VeNode* child, int zOrder)
{
    VeNode::addChildWithZOrder(child, zOrder);
}

void VeMenu::addChildWithZOrderAndTag(VeNode* child, int zOrder, int tag)
{
    VeNode::addChildWithZOrderAndTag(child, zOrder, tag);
}

void VeMenu::removeChildWithCleanup(VeNode* child, bool cleanup)
{
    // m_pSelectedItem is a bare pointer to a child, so it is cleared before that child leaves the
    // menu.
    if (child == m_pSelectedItem) m_pSelectedItem = nullptr;
    VeNode::removeChildWithCleanup(child, cleanup);
}

void VeMenu::onExit()
{
    // Leaving mid-touch unselects the item without activating it and returns to waiting, so the
    // menu takes presses again when it comes back.
    if (m_eState == kVeMenuStateTrackingTouch) {
        if (m_pSelectedItem) {
            m_pSelectedItem->unselected();
            m_pSelectedItem = nullptr;
        }
        m_eState = kVeMenuStateWaiting;
    }
    VeLayerRGBA::onExit();
}

void VeMenu::registerWithTouchDispatcher()
{
    VeDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), true);
}

bool VeMenu::isPressable(VeMenuItem* item) { return item && item->isVisible() && item->isEnabled(); }

VeMenuItem* VeMenu::itemAt(const VePoint& location)
{
    VeObject* pObj = nullptr;
    VEARRAY_FOREACH(m_pChildren, pObj)
    {
        // dynamic_cast yields null for children that are not menu items, and isPressable rejects
        // null, so such children are skipped.
        auto* pChild = dynamic_cast<VeMenuItem*>(pObj);
        if (!isPressable(pChild)) continue;
        const VePoint local = pChild->convertToNodeSpace(location);
        VeRect r = pChild->rect();
        // With a zero origin, the test is against the item's own size in its node space; the first
        // pressable child containing the point wins, in child order.
        r.origin = VePoint(0, 0);
        if (r.containsPoint(local)) return pChild;
    }
    return nullptr;
}

bool VeMenu::isOpen() const
{
    if (!m_bVisible || !m_bEnabled) return false;
    // Any hidden ancestor closes the menu, not only a hidden menu.
    for (VeNode* c = m_pParent; c != nullptr; c = c->getParent()) {
        if (!c->isVisible()) return false;
    }
    return true;
}

bool VeMenu::takesPresses() const { return m_eState == kVeMenuStateWaiting && isOpen(); }

VePressTarget VeMenu::pressTargetAt(const VePoint& location)
{
    // While a touch is tracked the menu reports nothing to press, matching touchBegan's refusal.
    VeMenuItem* item = takesPresses() ? itemAt(location) : nullptr;
    if (!item) return VePressTarget::nothing();
    VeRect r = item->rect();
    r.origin = VePoint(0, 0);
    return VePressTarget::control(item, "", r);
}

void VeMenu::pressPlaces(VePressPlaces& places)
{
    if (!isOpen()) return;
    VeObject* pObj = nullptr;
    VEARRAY_FOREACH(m_pChildren, pObj)
    {
        auto* pChild = dynamic_cast<VeMenuItem*>(pObj);
        if (!isPressable(pChild)) continue;
        VeRect r = pChild->rect();
        r.origin = VePoint(0, 0);
        places.control(pChild, worldBox(pChild, r));
    }
}

bool VeMenu::touchBegan(VeTouch* touch, VeEvent* event)
{
    // Refusing while already tracking keeps a second finger from taking over the selection.
    if (!takesPresses()) return false;
    m_pSelectedItem = itemForTouch(touch);
    if (!m_pSelectedItem) return false;
    m_eState = kVeMenuStateTrackingTouch;
    m_pSelectedItem->selected();
    return true;
}

void VeMenu::touchMoved(VeTouch* touch, VeEvent* event)
{
    VeMenuItem* currentItem = itemForTouch(touch);
    // Reselects only on change: sliding off every item leaves none selected, so lifting there
    // activates nothing.
    if (currentItem == m_pSelectedItem) return;
    if (m_pSelectedItem) m_pSelectedItem->unselected();
    m_pSelectedItem = currentItem;
    if (m_pSelectedItem) m_pSelectedItem->selected();
}

void VeMenu::touchEnded(VeTouch* touch, VeEvent* event)
{
    if (m_pSelectedItem) {
        m_pSelectedItem->unselected();
        // Unselected first, so the item shows its normal look when its callback runs.
        m_pSelectedItem->activate();
    }
    m_eState = kVeMenuStateWaiting;
}

void VeMenu::touchCancelled(VeTouch* touch, VeEvent* event)
{
    if (m_pSelectedItem) m_pSelectedItem->unselected();
    m_eState = kVeMenuStateWaiting;
}

} // namespace ve
