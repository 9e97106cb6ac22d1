/*
 * Implements the widget base: a widget child is added both to the node tree and to
 * m_pWidgetChildren, while renderers and nodes added through addNode go to the node tree and the
 * lazily made m_pNodes list. Because of this split, getChildren, the lookups, enabling, resizing
 * and cloning see only widgets. Size and position are kept both as absolute values and as
 * fractions of the parent's size, and the size and position types decide which one wins when
 * updateSizeAndPosition runs on entering the scene or from a parent's onSizeChanged. A touch that
 * begins on the widget sets focus, focus drives the bright style and the press-state hooks, and
 * began, moved and ended go up the parent chain before reaching the single listener.
 */
#include "engine/ui/Widget.h"
#include "engine/core/VeSceneRevision.h"

#include "engine/ui/Layout.h"
#include "platform/base/CachedCast.h"

#include <iterator>

namespace ve::ui {

Widget::Widget() = default;

// Clears the listener first, then empties and releases both child arrays, then releases each
// layout parameter that setLayoutParameter retained.
Widget::~Widget()
{
    m_pTouchEventListener = nullptr;
    m_pfnTouchEventSelector = nullptr;
    if (m_pWidgetChildren) m_pWidgetChildren->removeAllObjects();
    VE_SAFE_RELEASE(m_pWidgetChildren);
    for (LayoutParameter*& parameter : m_layoutParameters) VE_SAFE_RELEASE(parameter);
    if (m_pNodes) m_pNodes->removeAllObjects();
    VE_SAFE_RELEASE(m_pNodes);
}

Widget* Widget::create() { return createWidgetOf<Widget>(); }

bool Widget::init()
{
    // If the node's init fails, createWidgetOf releases the widget and returns null.
    if (!VeNode::init()) return false;
    initWidgetParts();
    // True differs from the false default of m_bIgnoreSize, so the early return in setIgnoreSize
    // does not skip this, and onSizeChanged runs.
    setIgnoreSize(true);
    // A centred anchor places hitRect and the get...InParent edges symmetrically around the
    // position.
    setAnchorPoint(VePoint(0.5f, 0.5f));
    return true;
}

void Widget::initWidgetParts()
{
    // Made here because adding, sorting and removing children use this list without checking it
    // for null.
    m_pWidgetChildren = new VeArray();
    // The node list and the layout parameters are made when first needed: most widgets never
    // get either.
    initRenderer();
    // setBright resets the style to none, so setBrightStyle(BRIGHT_NORMAL) is not skipped and
    // onPressStateNormal reaches the renderers that initRenderer just made.
    setBright(true);
}

void Widget::switchIgnoreSizeForScale9(bool scale9, bool& prevIgnoreSize)
{
    if (scale9) {
        // Read before setIgnoreSize(false) overwrites it: with ignoring on, turning nine-slice on
        // stores true and leaves ignoring off, and turning nine-slice off restores true.
        const bool ignoreBefore = m_bIgnoreSize;
        setIgnoreSize(false);
        prevIgnoreSize = ignoreBefore;
    } else {
        setIgnoreSize(prevIgnoreSize);
    }
}

void Widget::setIgnoreSizeUnlessScale9(bool ignore, bool scale9, bool& prevIgnoreSize)
{
    // While nine-slice is on, a request to ignore is dropped and prevIgnoreSize keeps the value to
    // restore; a request not to ignore still passes.
    if (scale9 && ignore) return;
    // The qualified call skips virtual dispatch, so a subclass's setIgnoreSize that routes here
    // does not call itself again.
    Widget::setIgnoreSize(ignore);
    prevIgnoreSize = ignore;
}

// --- children ---------------------------------------------------------------------------------

void Widget::addChildWithZOrderAndTag(VeNode* child, int zOrder, int tag)
{
    // Non-widget nodes never enter the widget list, so getChildren and the widget walks skip them.
    auto* widget = platform::cachedCast<Widget>(child);
    if (!widget) {
        // Plain nodes belong in the node list, where removeAllNodes finds them again.
        addNode(child, zOrder, tag);
        return;
    }
    VeNode::addChildWithZOrderAndTag(child, zOrder, tag);
    m_pWidgetChildren->addObject(child);
}

// Searches the widget list only, so renderers or addNode nodes with the same tag are not found;
// the first match in list order wins.
VeNode* Widget::getChildByTag(int tag)
{
    VeObject* obj = nullptr;
    VEARRAY_FOREACH(m_pWidgetChildren, obj)
    {
        auto* node = static_cast<VeNode*>(obj);
        if (node->getTag() == tag) return node;
    }
    return nullptr;
}

unsigned int Widget::getChildrenCount() const { return m_pWidgetChildren ? m_pWidgetChildren->count() : 0; }

void Widget::removeFromParent() { removeFromParentAndCleanup(true); }

void Widget::removeFromParentAndCleanup(bool cleanup) { VeNode::removeFromParentAndCleanup(cleanup); }

void Widget::removeChild(VeNode* child) { removeChildWithCleanup(child, true); }

void Widget::removeChildWithCleanup(VeNode* child, bool cleanup)
{
    // The widget list may hold the last reference: keep the child until both lists let go.
    child->retain();
    VeNode::removeChildWithCleanup(child, cleanup);
    // The node tree lets go first while the retain from the line above keeps the child alive for
    // this second removal.
    m_pWidgetChildren->removeObject(child);
    child->release();
}

void Widget::removeChildByTagWithCleanup(int tag, bool cleanup)
{
    VeNode* child = getChildByTag(tag);
    // An unknown tag changes nothing.
    if (child) removeChildWithCleanup(child, cleanup);
}

void Widget::removeAllChildren() { removeAllChildrenWithCleanup(true); }

// Only widgets are removed; renderers and addNode nodes stay attached.
void Widget::removeAllChildrenWithCleanup(bool cleanup)
{
    VeObject* obj = nullptr;
    VEARRAY_FOREACH(m_pWidgetChildren, obj)
    {
        VeNode::removeChildWithCleanup(static_cast<VeNode*>(obj), cleanup);
    }
    // Emptied once after the loop, so the array VEARRAY_FOREACH walks does not change during the
    // walk.
    m_pWidgetChildren->removeAllObjects();
}

void Widget::sortAllChildren()
{
    // Saved before the base sort runs, so the decision to sort the widget list rests on the flag
    // as it stood when sorting was requested.
    m_bReorderWidgetChildDirty = m_bReorderChildDirty;
    VeNode::sortAllChildren();
    if (!m_bReorderWidgetChildDirty) return;
    // Stable insertion sort in place by z-order, then arrival order, the same key as the node
    // tree. Example: z 2,1,1 with arrivals 5,6,7 becomes 1(6),1(7),2.
    const int length = static_cast<int>(m_pWidgetChildren->data->num);
    VeObject** x = m_pWidgetChildren->data->arr;
    for (int i = 1; i < length; ++i) {
        auto* item = static_cast<VeNode*>(x[i]);
        int j = i - 1;
        while (j >= 0) {
            auto* prev = static_cast<VeNode*>(x[j]);
            if (item->getZOrder() < prev->getZOrder() ||
                (item->getZOrder() == prev->getZOrder() && item->getOrderOfArrival() < prev->getOrderOfArrival())) {
                x[j + 1] = x[j];
                --j;
            } else {
                break;
            }
        }
        x[j + 1] = item;
    }
    m_bReorderWidgetChildDirty = false;
}

Widget* Widget::getChildByName(const char* name)
{
    // A null name finds nothing; only direct widget children are compared, and findWidgetByName
    // searches deeper.
    if (!name) return nullptr;
    VeObject* obj = nullptr;
    VEARRAY_FOREACH(m_pWidgetChildren, obj)
    {
        auto* widget = static_cast<Widget*>(obj);
        if (widget->m_strName == name) return widget;
    }
    return nullptr;
}

// Takes the z-order and tag from the node itself.
void Widget::addNode(VeNode* node) { addNode(node, node->getZOrder(), node->getTag()); }

void Widget::addNode(VeNode* node, int zOrder) { addNode(node, zOrder, node->getTag()); }

void Widget::addNode(VeNode* node, int zOrder, int tag)
{
    // Only the node tree gets it, so getChildren, getChildByTag and the enable and resize walks
    // never reach it.
    VeNode::addChildWithZOrderAndTag(node, zOrder, tag);
    // getNodes creates the list on first use.
    Widget::getNodes()->addObject(node);
}

VeArray* Widget::getNodes()
{
    if (!m_pNodes) m_pNodes = new VeArray();
    return m_pNodes;
}

VeNode* Widget::getNodeByTag(int tag)
{
    VeObject* obj = nullptr;
    VEARRAY_FOREACH(m_pNodes, obj)
    {
        auto* node = static_cast<VeNode*>(obj);
        if (node->getTag() == tag) return node;
    }
    return nullptr;
}

void Widget::removeNode(VeNode* node)
{
    // Same retain as in removeChildWithCleanup, keeping the node alive between the two removals.
    node->retain();
    VeNode::removeChildWithCleanup(node, true);
    // The list exists only after a first addNode or getNodes.
    if (m_pNodes) m_pNodes->removeObject(node);
    node->release();
}

void Widget::removeNodeByTag(int tag)
{
    if (VeNode* node = getNodeByTag(tag)) removeNode(node);
}

void Widget::removeAllNodes()
{
    VeObject* obj = nullptr;
    // Widget children and renderers stay attached.
    VEARRAY_FOREACH(m_pNodes, obj) { VeNode::removeChildWithCleanup(static_cast<VeNode*>(obj), true); }
    if (m_pNodes) m_pNodes->removeAllObjects();
}

// --- life cycle and drawing -------------------------------------------------------------------

void Widget::onEnter()
{
    // Fits size and position to the parent's layout size before the base enter runs.
    updateSizeAndPositionFromParent();
    VeNode::onEnter();
}

void Widget::onExit()
{
    unscheduleUpdate();
    VeNode::onExit();
}

void Widget::visit()
{
    // A disabled widget draws neither itself nor any child, renderers included.
    if (m_bEnabled) VeNode::visit();
}

void Widget::setEnabled(bool enabled)
{
    if (enabled != m_bEnabled) markPictureChanged();  // a disabled widget is not visited
    m_bEnabled = enabled;
    VeObject* obj = nullptr;
    // Spreads through the widget list, so each descendant widget takes the same state and earlier
    // settings of its own are lost.
    VEARRAY_FOREACH(m_pWidgetChildren, obj) { static_cast<Widget*>(obj)->setEnabled(enabled); }
}

void Widget::setTouchEnabled(bool enabled) { m_bTouchEnabled = enabled; }

// --- size and position ------------------------------------------------------------------------

Widget* Widget::getParentWidget() { return platform::cachedCast<Widget>(m_pParent); }

VeSize Widget::parentSizeForChildren(bool layoutSize)
{
    // getLayoutSize is virtual, so a parent widget can report an area other than its m_size.
    if (Widget* parent = getParentWidget()) return layoutSize ? parent->getLayoutSize() : parent->m_size;
    if (m_pParent) return m_pParent->getContentSize();
    return VeSizeZero;
}

namespace {
// Guards division: 50 of 200 gives 0.25, and any value of a whole of 0 gives 0.
float ratio(float value, float whole) { return whole > 0.0f ? value / whole : 0.0f; }
} // namespace

void Widget::setPosition(const VePoint& pos)
{
    // Only while running under a parent widget is the percent refreshed: x 100 in a parent 400
    // wide gives 0.25; a zero-sized parent gives zero.
    if (m_bRunning) {
        if (Widget* parent = getParentWidget()) {
            const VeSize& p = parent->m_size;
            if (p.width <= 0.0f || p.height <= 0.0f) {
                m_positionPercent = VePointZero;
            } else {
                m_positionPercent = VePoint(pos.x / p.width, pos.y / p.height);
            }
        }
    }
    VeNode::setPosition(pos);
}

void Widget::setSize(const VeSize& size)
{
    // The requested size is always kept as the custom size, even when ignoring leaves m_size at
    // the content size.
    m_customSize = size;
    m_size = m_bIgnoreSize ? getContentSize() : size;
    if (m_bRunning) {
        const VeSize p = parentSizeForChildren(false);
        // Uses the custom size rather than m_size, so ignoring content size does not change the
        // stored percent.
        m_sizePercent = VePoint(ratio(m_customSize.width, p.width), ratio(m_customSize.height, p.height));
    }
    // Lets each widget child recompute against the new size.
    onSizeChanged();
}

void Widget::setSizePercent(const VePoint& percent)
{
    m_sizePercent = percent;
    VeSize c = m_customSize;
    if (m_bRunning) {
        const VeSize p = parentSizeForChildren(false);
        // Without a running parent the old custom size stays, and the percent applies on the next
        // updateSizeAndPosition. Example: (0.5, 0.25) of 200x80 gives 100x20.
        c = VeSize(p.width * percent.x, p.height * percent.y);
    }
    m_size = m_bIgnoreSize ? getContentSize() : c;
    m_customSize = c;
    onSizeChanged();
}

void Widget::setIgnoreSize(bool ignore)
{
    // An unchanged setting returns early, so children are not updated.
    if (ignore == m_bIgnoreSize) return;
    m_bIgnoreSize = ignore;
    m_size = m_bIgnoreSize ? getContentSize() : m_customSize;
    onSizeChanged();
}

void Widget::setPositionPercent(const VePoint& percent)
{
    // Stored even when not running; updateSizeAndPosition applies it for POSITION_PERCENT.
    m_positionPercent = percent;
    if (m_bRunning) {
        if (Widget* parent = getParentWidget()) {
            const VeSize& p = parent->m_size;
            // setPosition then recomputes the same percent from the parent's m_size.
            setPosition(VePoint(p.width * percent.x, p.height * percent.y));
        }
    }
}

void Widget::updateSizeAndPositionFromParent() { updateSizeAndPosition(parentSizeForChildren(true)); }

void Widget::updateSizeAndPosition(const VeSize& p)
{
    // Percent sizes derive the custom size from p; absolute sizes keep it and refresh the percent;
    // any other value leaves size alone.
    switch (m_eSizeType) {
    case SIZE_PERCENT: {
        const VeSize c(p.width * m_sizePercent.x, p.height * m_sizePercent.y);
        m_size = m_bIgnoreSize ? getContentSize() : c;
        m_customSize = c;
        break;
    }
    case SIZE_ABSOLUTE:
        m_size = m_bIgnoreSize ? getContentSize() : m_customSize;
        m_sizePercent = VePoint(ratio(m_customSize.width, p.width), ratio(m_customSize.height, p.height));
        break;
    default: break;
    }
    // Children resize against this widget's new size before its own position changes.
    onSizeChanged();
    VePoint a = getPosition();
    switch (m_ePositionType) {
    // Example: percent (0.5, 0.5) in a 300x100 parent gives position (150, 50).
    case POSITION_PERCENT: a = VePoint(p.width * m_positionPercent.x, p.height * m_positionPercent.y); break;
    case POSITION_ABSOLUTE:
        if (p.width <= 0.0f || p.height <= 0.0f) {
            m_positionPercent = VePointZero;
        } else {
            m_positionPercent = VePoint(a.x / p.width, a.y / p.height);
        }
        break;
    default: break;
    }
    // While running under a parent widget, setPosition recomputes the percent again from the
    // parent's m_size, not from p.
    setPosition(a);
}

void Widget::onSizeChanged()
{
    VeObject* obj = nullptr;
    // Recursion: each child's updateSizeAndPosition ends in its own onSizeChanged, reaching every
    // descendant widget.
    VEARRAY_FOREACH(m_pWidgetChildren, obj) { static_cast<Widget*>(obj)->updateSizeAndPositionFromParent(); }
}

// Re-sets the current anchor so any override of setAnchorPoint runs again with the current size.
void Widget::updateAnchorPoint() { setAnchorPoint(getAnchorPoint()); }

// Example: x 100, anchor 0.5, width 40 give left 80 and right 120.
float Widget::getLeftInParent() { return getPosition().x - getAnchorPoint().x * m_size.width; }
float Widget::getBottomInParent() { return getPosition().y - getAnchorPoint().y * m_size.height; }
float Widget::getRightInParent() { return getLeftInParent() + m_size.width; }
float Widget::getTopInParent() { return getBottomInParent() + m_size.height; }

// --- touch ------------------------------------------------------------------------------------

bool Widget::hitTest(const VePoint& pt) { return hitRect().containsPoint(convertToNodeSpace(pt)); }

VeRect Widget::hitRect()
{
    const VePoint& anchor = getAnchorPoint();
    // The anchor lies at the origin of the widget's space: width 40 with anchor 0.5 spans x from
    // -20 to 20.
    return VeRect(-m_size.width * anchor.x, -m_size.height * anchor.y, m_size.width, m_size.height);
}

namespace {
// Whether pt lies inside every clipping layout above the widget, up to the first that misses;
// affected tells whether one of those clips.
bool insideClippingAncestors(Widget* widget, const VePoint& pt, bool& affected)
{
    affected = false;
    // Walks widget parents only and stops at the first parent that is not a widget.
    for (Widget* parent = widget->getParentWidget(); parent; parent = parent->getParentWidget()) {
        auto* layout = dynamic_cast<Layout*>(parent);
        if (layout && layout->isClippingEnabled()) {
            affected = true;
            // Each clipping layout tests the point against its own rectangle; the first miss
            // rejects the touch.
            if (!layout->hitTest(pt)) return false;
        }
    }
    return true;
}
} // namespace

bool Widget::isPointInsideClippingAncestors(const VePoint& pt)
{
    // Also records in m_bAffectedByClipping whether any clipping ancestor was found; takesTouchAt
    // passes a local flag so it changes nothing.
    return insideClippingAncestors(this, pt, m_bAffectedByClipping);
}

bool Widget::takesTouchAt(const VePoint& pt)
{
    bool affected = false;
    // The same tests as onTouchBegan, but without setting focus or sending events.
    return m_bEnabled && m_bTouchEnabled && isVisibleInTree() && hitTest(pt) &&
           insideClippingAncestors(this, pt, affected);
}

bool Widget::isVisibleInTree()
{
    // Covers every node ancestor, not only widget parents.
    for (VeNode* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

bool Widget::onTouchBegan(VeTouch* touch, VeEvent* event)
{
    // Cleared first, so any touch that fails the checks leaves isHitted false.
    m_bHitted = false;
    // A hidden widget, or one under a hidden ancestor, cannot be seen and takes no touch.
    if (m_bEnabled && m_bTouchEnabled && isVisibleInTree()) {
        m_touchStartPos = touch->getLocation();
        m_bHitted = hitTest(m_touchStartPos) && isPointInsideClippingAncestors(m_touchStartPos);
    }
    if (!m_bHitted) return false;
    // While bright, focus switches the look to highlight.
    setFocused(true);
    if (Widget* parent = getParentWidget()) parent->onChildTouchEvent(TOUCH_EVENT_BEGAN, this, m_touchStartPos);
    dispatchTouchBegan();
    return true;
}

void Widget::onTouchMoved(VeTouch* touch, VeEvent* event)
{
    m_touchMovePos = touch->getLocation();
    // Focus follows whether the finger is still over the widget; clipping is not checked while
    // moving.
    setFocused(hitTest(m_touchMovePos));
    if (Widget* parent = getParentWidget()) parent->onChildTouchEvent(TOUCH_EVENT_MOVED, this, m_touchMovePos);
    dispatchTouchMoved();
}

void Widget::onTouchEnded(VeTouch* touch, VeEvent* event)
{
    m_touchEndPos = touch->getLocation();
    // Read before clearing: lifting the finger off the widget loses focus on the last move and is
    // reported as canceled, not ended.
    const bool focused = m_bFocused;
    setFocused(false);
    if (Widget* parent = getParentWidget()) parent->onChildTouchEvent(TOUCH_EVENT_ENDED, this, m_touchEndPos);
    if (focused) {
        dispatchTouchEnded();
    } else {
        dispatchTouchCanceled();
    }
}

void Widget::onTouchCancelled(VeTouch* touch, VeEvent* event)
{
    // Unlike the other phases, a cancel is not sent up the parent chain.
    setFocused(false);
    dispatchTouchCanceled();
}

void Widget::onChildTouchEvent(int phase, Widget* sender, const VePoint& touchPoint)
{
    // The base only forwards upward, so an override in a container sees the phases of all its
    // descendants.
    if (Widget* parent = getParentWidget()) parent->onChildTouchEvent(phase, sender, touchPoint);
}

void Widget::addTouchEventListener(VeObject* target, SEL_TouchEvent selector)
{
    // One listener; a later call replaces the earlier one.
    m_pTouchEventListener = target;
    m_pfnTouchEventSelector = selector;
}

void Widget::dispatchTouchEvent(TouchEventType type)
{
    // With no listener or selector set, the event is dropped.
    if (m_pTouchEventListener && m_pfnTouchEventSelector) (m_pTouchEventListener->*m_pfnTouchEventSelector)(this, type);
}

// --- bright and press states ------------------------------------------------------------------

void Widget::setBright(bool bright)
{
    m_bBright = bright;
    if (m_bBright) {
        // Reset so setBrightStyle does not return early when the style is already normal.
        m_eBrightStyle = BRIGHT_NONE;
        setBrightStyle(BRIGHT_NORMAL);
    } else {
        // The stored style stays as it was while the widget is dimmed.
        onPressStateDisabled();
    }
}

void Widget::setBrightStyle(int style)
{
    if (m_eBrightStyle == style) return;
    m_eBrightStyle = style;
    switch (m_eBrightStyle) {
    case BRIGHT_NORMAL: onPressStateNormal(); break;
    case BRIGHT_HIGHLIGHT: onPressStatePressed(); break;
    // BRIGHT_NONE and other values are only stored and no hook runs.
    default: break;
    }
}

void Widget::setFocused(bool focused)
{
    if (focused == m_bFocused) return;
    m_bFocused = focused;
    // A dimmed widget keeps its disabled look whatever the focus.
    if (m_bBright) {
        setBrightStyle(m_bFocused ? BRIGHT_HIGHLIGHT : BRIGHT_NORMAL);
    } else {
        onPressStateDisabled();
    }
}

// --- layout parameters, colour, flips ---------------------------------------------------------

void Widget::setLayoutParameter(LayoutParameter* parameter)
{
    // The slot comes from the parameter's own type; null, an unknown type or the pointer already
    // held leave things as they are. The new one is retained before the old is released.
    LayoutParameter** slot = parameter ? layoutParameterSlot(parameter->getLayoutType()) : nullptr;
    if (!slot || *slot == parameter) return;
    parameter->retain();
    VE_SAFE_RELEASE(*slot);
    *slot = parameter;
}

LayoutParameter* Widget::getLayoutParameter(int type)
{
    LayoutParameter** slot = layoutParameterSlot(type);
    return slot ? *slot : nullptr;
}

LayoutParameter** Widget::layoutParameterSlot(int type)
{
    // Example: with three slots, type 3 or -1 gives null.
    if (type < 0 || type >= static_cast<int>(std::size(m_layoutParameters))) return nullptr;
    return &m_layoutParameters[type];
}

void Widget::setFlipX(bool flipX)
{
    m_bFlipX = flipX;
    updateRendererFlipX();
}

void Widget::setFlipY(bool flipY)
{
    m_bFlipY = flipY;
    updateRendererFlipY();
}

void Widget::setColor(const VeColor3B& color)
{
    m_color = color;
    updateRendererColor();
}

void Widget::setOpacity(unsigned char opacity)
{
    m_cOpacity = opacity;
    updateRendererOpacity();
}

void Widget::applyColorToRenderer(VeNode* renderer)
{
    // A null renderer or one without the RGBA protocol is skipped.
    if (auto* rgba = renderer ? renderer->getRGBAProtocol() : nullptr) rgba->setColor(m_color);
}

void Widget::applyOpacityToRenderer(VeNode* renderer)
{
    if (auto* rgba = renderer ? renderer->getRGBAProtocol() : nullptr) rgba->setOpacity(m_cOpacity);
}

void Widget::applyRGBAToRenderer(VeNode* renderer)
{
    if (auto* rgba = renderer ? renderer->getRGBAProtocol() : nullptr) {
        rgba->setColor(m_color);
        rgba->setOpacity(m_cOpacity);
    }
}

// --- cloning ----------------------------------------------------------------------------------

Widget* Widget::clone()
{
    // createEmptyClone is virtual, so the copy is the model's class; if it fails the result is
    // null.
    Widget* w = createEmptyClone();
    if (!w) return nullptr;
    w->copyProperties(this);
    w->cloneChildrenFrom(this);
    return w;
}

void Widget::cloneChildrenFrom(Widget* model)
{
    VeObject* obj = nullptr;
    // Walks the model's widget list, so its renderers and addNode nodes are not copied.
    VEARRAY_FOREACH(model->getChildren(), obj)
    {
        if (Widget* child = static_cast<Widget*>(obj)->clone()) addChild(child);
    }
}

void Widget::copyProperties(Widget* model)
{
    setEnabled(model->isEnabled());
    setVisible(model->isVisible());
    setBright(model->isBright());
    setTouchEnabled(model->isTouchEnabled());
    setZOrder(model->getZOrder());
    setTag(model->getTag());
    setName(model->getName());
    setActionTag(model->getActionTag());
    // Set directly, which skips the child updates of setIgnoreSize and setSize; the final
    // onSizeChanged updates the children once.
    m_bIgnoreSize = model->m_bIgnoreSize;
    m_size = model->m_size;
    m_customSize = model->m_customSize;
    // Subclass properties come after the sizes and before the percents and position.
    copyClassProperties(model);
    m_eSizeType = model->m_eSizeType;
    m_sizePercent = model->m_sizePercent;
    m_ePositionType = model->m_ePositionType;
    m_positionPercent = model->m_positionPercent;
    setPosition(model->getPosition());
    setAnchorPoint(model->getAnchorPoint());
    setScaleX(model->getScaleX());
    setScaleY(model->getScaleY());
    setRotation(model->getRotation());
    setRotationX(model->getRotationX());
    setRotationY(model->getRotationY());
    setFlipX(model->isFlipX());
    setFlipY(model->isFlipY());
    setColor(model->getColor());
    setOpacity(model->getOpacity());
    for (LayoutParameter* parameter : model->m_layoutParameters)
        if (parameter) setLayoutParameter(parameter->clone());
    onSizeChanged();
}

} // namespace ve::ui
