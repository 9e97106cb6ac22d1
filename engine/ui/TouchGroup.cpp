/*
 * Hosts a root widget as a child of this layer and routes touches into its tree. On a press,
 * widgetAt searches the tree depth-first, last child first and children before their parent. The
 * hit widget is asked onTouchBegan, and if it reports itself hit it is appended to
 * m_pSelectedWidgets, with the touch id at the same index in m_selectedTouchIds. Moves, ends and
 * cancels reach only the entries whose id matches. Wheel input and press-target queries reuse the
 * same search, and pressPlaces walks the tree in the same order.
 */
#include "engine/ui/TouchGroup.h"

#include "engine/ui/Layout.h"
#include "engine/ui/UIScrollInterface.h"
#include "engine/ui/WidgetSearch.h"

namespace ve::ui {

TouchGroup::~TouchGroup()
{
    // Empties the selection so it drops the widgets it holds before the array itself is released.
    if (m_pSelectedWidgets) m_pSelectedWidgets->removeAllObjects();
    VE_SAFE_RELEASE(m_pSelectedWidgets);
    // Drops the extra reference init took on the root; the layer's child link to the root is
    // separate.
    VE_SAFE_RELEASE(m_pRootWidget);
}

// A failed init releases the new group and returns null; a successful one hands back an
// autoreleased group.
TouchGroup* TouchGroup::create()
{
    auto* group = new TouchGroup();
    if (group->init()) {
        group->autorelease();
        return group;
    }
    group->release();
    return nullptr;
}

bool TouchGroup::init()
{
    if (!VeLayer::init()) return false;
    m_pSelectedWidgets = new VeArray();
    m_pRootWidget = Widget::create();
    // The group keeps its own reference to the root besides the one addChild takes, so
    // m_pRootWidget stays valid until the destructor.
    m_pRootWidget->retain();
    addChild(m_pRootWidget);
    return true;
}

void TouchGroup::onEnter()
{
    setTouchMode(kVeTouchesOneByOne);
    setTouchEnabled(true);
    VeLayer::onEnter();
}

void TouchGroup::onExit()
{
    // Touches are disabled on leaving the scene and enabled again by onEnter, so a group outside
    // the scene receives none.
    setTouchEnabled(false);
    VeLayer::onExit();
}

void TouchGroup::onEnterTransitionFinished() { VeLayer::onEnterTransitionFinished(); }

void TouchGroup::addWidget(Widget* widget) { m_pRootWidget->addChild(widget); }

void TouchGroup::clear() { m_pRootWidget->removeAllChildren(); }

// Without a root there is nothing to search, so the answer is null.
Widget* TouchGroup::getWidgetByTag(int tag) { return m_pRootWidget ? findWidgetByTag(m_pRootWidget, tag) : nullptr; }

Widget* TouchGroup::getWidgetByName(const char* name)
{
    return m_pRootWidget ? findWidgetByName(m_pRootWidget, name) : nullptr;
}

bool TouchGroup::collectTouchedWidgets(VeTouch* touch, VeEvent* event)
{
    Widget* hit = m_pRootWidget ? widgetAt(m_pRootWidget, touch->getLocation()) : nullptr;
    // False when nothing lies under the touch or the widget found declines it in select, so the
    // touch is not claimed.
    return hit && select(hit, touch, event);
}

bool TouchGroup::select(Widget* widget, VeTouch* touch, VeEvent* event)
{
    // widgetAt asks what onTouchBegan checks, so the widget is hit.
    widget->onTouchBegan(touch, event);
    // onTouchBegan may leave the widget not hit; then nothing is recorded and false goes back to
    // the caller.
    if (!widget->isHitted()) return false;
    m_pSelectedWidgets->addObject(widget);
    // The array has just grown by one, so resize adds one entry holding this touch's id and keeps
    // both lists index for index. With two selected entries, the count becomes 3 and the new id
    // lands at index 2.
    m_selectedTouchIds.resize(m_pSelectedWidgets->count(), touch->getID());
    return true;
}

// The child examined first is the last one in the list, and a child's own match wins over its
// parent's, so the deepest widget drawn on top is returned.
Widget* TouchGroup::widgetAt(Widget* widget, const VePoint& location)
{
    VeObject* obj = nullptr;
    VEARRAY_FOREACH_REVERSE(widget->getChildren(), obj)
    {
        if (Widget* hit = widgetAt(static_cast<Widget*>(obj), location)) return hit;
    }
    return widget->takesTouchAt(location) ? widget : nullptr;
}

bool TouchGroup::wheelScrolled(const VePoint& location, float notchesRight, float notchesUp)
{
    Widget* hit = m_pRootWidget ? widgetAt(m_pRootWidget, location) : nullptr;
    if (!hit) return false;
    // Walks from the hit widget up through its parents; only the nearest scroll interface gets the
    // wheel, and the walk stops after it.
    for (Widget* widget = hit; widget; widget = widget->getParentWidget()) {
        auto* scroller = dynamic_cast<UIScrollInterface*>(widget);
        if (!scroller) continue;
        // A scroll listener may remove the view.
        widget->retain();
        scroller->handleWheel(notchesRight, notchesUp);
        widget->release();
        break;
    }
    return true;
}

VePressTarget TouchGroup::targetOf(Widget* widget)
{
    if (!widget) return VePressTarget::nothing();
    return VePressTarget::control(widget, widget->getName(), widget->hitRect());
}

VePressTarget TouchGroup::pressTargetAt(const VePoint& location)
{
    return targetOf(m_pRootWidget ? widgetAt(m_pRootWidget, location) : nullptr);
}

void TouchGroup::pressPlaces(VePressPlaces& places)
{
    if (m_pRootWidget) addPlaces(m_pRootWidget, VePressPlaces::plane(), places);
}

void TouchGroup::addPlaces(Widget* widget, const VeRect& clip, VePressPlaces& places)
{
    // As widgetAt looks: the children from the top down before the widget itself; a hidden
    // widget and all it holds take no touch.
    if (!widget->isVisible()) return;
    // The widget's hit rect in world space, the same box a press would test.
    const VeRect box = worldBox(widget, widget->hitRect());
    auto* layout = dynamic_cast<Layout*>(widget);
    // Only a layout with clipping enabled narrows what its children may claim, to its own box
    // within the clip it received; other widgets pass the clip on unchanged.
    const VeRect inner = layout && layout->isClippingEnabled() ? clipBox(clip, box) : clip;
    VeObject* obj = nullptr;
    VEARRAY_FOREACH_REVERSE(widget->getChildren(), obj)
    {
        addPlaces(static_cast<Widget*>(obj), inner, places);
    }
    // Added after its children, so places come out topmost first; the widget's own place is cut by
    // the clip from above, not by its own clipping.
    if (widget->isEnabled() && widget->isTouchEnabled()) places.control(widget, clipBox(box, clip));
}

bool TouchGroup::touchBegan(VeTouch* touch, VeEvent* event) { return collectTouchedWidgets(touch, event); }

bool TouchGroup::takePress(VeTouch* touch, VeEvent* event, VePressTarget& target, const VePressTarget* known)
{
    // A target this group found for the same press names its widget: no second search.
    Widget* hit = nullptr;
    // A Nothing target, or a Control target that carries a node, is reused as given; a target of
    // any other kind, or a Control with no node, leads to a fresh search.
    const bool found = known && (known->kind == VePressTarget::Kind::Nothing ||
                                 (known->kind == VePressTarget::Kind::Control && known->node));
    if (found) {
        target = *known;
        hit = static_cast<Widget*>(known->node);
    } else {
        hit = m_pRootWidget ? widgetAt(m_pRootWidget, touch->getLocation()) : nullptr;
        target = targetOf(hit);
    }
    // target is filled in either way; the result only says whether the widget took the press.
    return hit && select(hit, touch, event);
}

void TouchGroup::touchMoved(VeTouch* touch, VeEvent* event)
{
    const unsigned int n = m_pSelectedWidgets->count();
    // The count is read again on each pass, so the index never runs past an array that a widget's
    // onTouchMoved has shrunk.
    for (unsigned int i = 0; i < n && i < m_pSelectedWidgets->count(); ++i) {
        if (m_selectedTouchIds[i] != touch->getID()) continue;
        static_cast<Widget*>(m_pSelectedWidgets->objectAtIndex(i))->onTouchMoved(touch, event);
    }
}

void TouchGroup::touchEnded(VeTouch* touch, VeEvent* event) { releaseSelected(touch, event, false); }

void TouchGroup::touchCancelled(VeTouch* touch, VeEvent* event) { releaseSelected(touch, event, true); }

void TouchGroup::releaseSelected(VeTouch* touch, VeEvent* event, bool cancelled)
{
    // A listener may remove this group or the widget; both stay alive until its call returns.
    retain();
    // The index advances only on a mismatch; after a removal the next entry has shifted into slot
    // i.
    unsigned int i = 0;
    while (i < m_pSelectedWidgets->count()) {
        if (m_selectedTouchIds[i] != touch->getID()) {
            ++i;
            continue;
        }
        auto* widget = static_cast<Widget*>(m_pSelectedWidgets->objectAtIndex(i));
        widget->retain();
        // The entry leaves both lists before its callback, and the loop re-reads the count, so a
        // second entry with the same id is still reached in selection order.
        m_pSelectedWidgets->removeObjectAtIndex(i);
        m_selectedTouchIds.erase(m_selectedTouchIds.begin() + i);
        if (cancelled) {
            widget->onTouchCancelled(touch, event);
        } else {
            widget->onTouchEnded(touch, event);
        }
        widget->release();
    }
    release();
}

} // namespace ve::ui
