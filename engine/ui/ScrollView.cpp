/*
 * Implements a scroll view that moves an inner container inside the view. Child and node calls are
 * forwarded to the inner container, so content lives there. Drags move it directly, and release
 * may start inertia: a decelerating auto-scroll stepped in update(). Bounce, when enabled, lets
 * content go up to a third of the view past an edge and then slides it back. Boundaries are
 * recomputed in onSizeChanged. A single listener is told about scrolling, edge hits and bounces.
 */
#include "engine/ui/ScrollView.h"

#include "engine/ui/ObjectFactory.h"

#include <algorithm>

namespace ve::ui {

// Static record that registers ScrollView::newInstance under the name "ScrollView".
VE_UI_REGISTER_CLASS(ScrollView, "ScrollView")

namespace {
// Unit directions for inertia in single-axis modes.
const VePoint SCROLL_VECTOR_UP(0.0f, 1.0f);
const VePoint SCROLL_VECTOR_DOWN(0.0f, -1.0f);
const VePoint SCROLL_VECTOR_LEFT(-1.0f, 0.0f);
const VePoint SCROLL_VECTOR_RIGHT(1.0f, 0.0f);

// Inertia starts at most at 1000 units per second and loses 1000 per second each second, so it
// coasts for at most one second.
constexpr float kMaxInertiaSpeed = 1000.0f;
constexpr float kInertiaAcceleration = -1000.0f;
// A press shorter than this (about one frame) starts no inertia.
constexpr float kMinSlideTime = 0.016f;
// Every bounce-back is timed to finish in 0.2 s, whatever its distance.
constexpr float kBounceTime = 0.2f;
} // namespace

// --- inner container --------------------------------------------------------------------------

ScrollInnerContainer* ScrollInnerContainer::create() { return createWidgetOf<ScrollInnerContainer>(); }

const VeSize& ScrollInnerContainer::getLayoutSize()
{
    // When parented, the parent's size is reported instead of the container's own size.
    if (Widget* parent = getParentWidget()) return parent->getSize();
    return m_size;
}

// --- creation and children --------------------------------------------------------------------

ScrollView* ScrollView::create() { return createWidgetOf<ScrollView>(); }

bool ScrollView::init()
{
    if (!Layout::init()) return false;
    setTouchEnabled(true);
    setClippingEnabled(true);
    // m_pInnerContainer must already exist here; initRenderer is where it is created. Touch is
    // disabled on it so presses reach the view.
    m_pInnerContainer->setTouchEnabled(false);
    return true;
}

void ScrollView::initRenderer()
{
    Layout::initRenderer();
    m_pInnerContainer = ScrollInnerContainer::create();
    // Layout's version is called directly because this class's override forwards children into the
    // inner container, which would try to add the container to itself.
    Layout::addChildWithZOrderAndTag(m_pInnerContainer, 1, 1);
}

void ScrollView::onEnter()
{
    Layout::onEnter();
    // update() needs scheduling to drive inertia, bounce and slide timing.
    scheduleUpdate();
}

void ScrollView::addChildWithZOrderAndTag(VeNode* child, int zOrder, int tag)
{
    // Children added to the view become content of the inner container and scroll with it.
    m_pInnerContainer->addChildWithZOrderAndTag(child, zOrder, tag);
}

VeNode* ScrollView::getChildByTag(int tag) { return m_pInnerContainer->getChildByTag(tag); }
VeArray* ScrollView::getChildren() { return m_pInnerContainer->getChildren(); }
unsigned int ScrollView::getChildrenCount() const { return m_pInnerContainer->getChildrenCount(); }

void ScrollView::removeChildWithCleanup(VeNode* child, bool cleanup)
{
    m_pInnerContainer->removeChildWithCleanup(child, cleanup);
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) { m_pInnerContainer->removeAllChildrenWithCleanup(cleanup); }
Widget* ScrollView::getChildByName(const char* name) { return m_pInnerContainer->getChildByName(name); }
void ScrollView::addNode(VeNode* node, int zOrder, int tag) { m_pInnerContainer->addNode(node, zOrder, tag); }
VeNode* ScrollView::getNodeByTag(int tag) { return m_pInnerContainer->getNodeByTag(tag); }
VeArray* ScrollView::getNodes() { return m_pInnerContainer->getNodes(); }
void ScrollView::removeNode(VeNode* node) { m_pInnerContainer->removeNode(node); }
void ScrollView::removeNodeByTag(int tag) { m_pInnerContainer->removeNodeByTag(tag); }
void ScrollView::removeAllNodes() { m_pInnerContainer->removeAllNodes(); }
void ScrollView::setLayoutType(int type) { m_pInnerContainer->setLayoutType(type); }
int ScrollView::getLayoutType() const { return m_pInnerContainer->getLayoutType(); }
// Only the dirty flag is cleared; layout of content belongs to the inner container, whose layout
// type the accessors above forward to.
void ScrollView::doLayout() { m_bDoLayoutDirty = false; }

// --- sizes ------------------------------------------------------------------------------------

void ScrollView::onSizeChanged()
{
    Layout::onSizeChanged();
    // Hard limits are the view's top and right edges.
    m_fTopBoundary = m_size.height;
    m_fRightBoundary = m_size.width;
    // Bounce limits sit a third inward. With a height of 600, the top edge may be dragged down to
    // 400 and the bottom edge up to 200.
    m_fBounceTopBoundary = m_size.height - m_size.height / 3.0f;
    m_fBounceBottomBoundary = m_size.height / 3.0f;
    m_fBounceLeftBoundary = m_size.width / 3.0f;
    m_fBounceRightBoundary = m_size.width - m_size.width / 3.0f;
    const VeSize inner = m_pInnerContainer->getSize();
    // The inner container is never smaller than the view.
    m_pInnerContainer->setSize(
        VeSize(std::max(inner.width, m_size.width), std::max(inner.height, m_size.height)));
    // With view height 600 and inner height 1000, the container is placed at y = -400.
    m_pInnerContainer->setPosition(VePoint(0.0f, m_size.height - m_pInnerContainer->getSize().height));
}

const VeSize& ScrollView::getInnerContainerSize() const { return m_pInnerContainer->getSize(); }

void ScrollView::setInnerContainerSize(const VeSize& size)
{
    const VeSize old = m_pInnerContainer->getSize();
    // Sizes below the view's are raised to the view's.
    const float width = size.width < m_size.width ? m_size.width : size.width;
    const float height = size.height < m_size.height ? m_size.height : size.height;
    m_pInnerContainer->setSize(VeSize(width, height));
    switch (m_eDirection) {
    // Shifts by the height change: growing from 1000 to 1200 scrolls by -200, within
    // scrollInnerContainer's clamping, which also notifies SCROLLING.
    case SCROLLVIEW_DIR_VERTICAL: scrollInnerContainer(0.0f, old.height - height); break;
    case SCROLLVIEW_DIR_HORIZONTAL:
        if (m_pInnerContainer->getRightInParent() <= m_size.width) scrollInnerContainer(old.width - width, 0.0f);
        break;
    case SCROLLVIEW_DIR_BOTH: {
        const float dx = m_pInnerContainer->getRightInParent() <= m_size.width ? old.width - width : 0.0f;
        scrollInnerContainer(dx, old.height - height);
        break;
    }
    default: break;
    }
    Layout* c = m_pInnerContainer;
    const VePoint a = c->getAnchorPoint();
    const VeSize s = c->getSize();
    // Corrections so no edge leaves a gap inside the view. A position of anchor times size puts
    // the left edge at 0; view size minus the rest of the size puts the right edge at the view
    // edge. The same applies vertically.
    if (c->getLeftInParent() > 0.0f) c->setPosition(VePoint(a.x * s.width, c->getPosition().y));
    if (c->getRightInParent() < m_size.width) {
        c->setPosition(VePoint(m_size.width - (1.0f - a.x) * s.width, c->getPosition().y));
    }
    if (c->getPosition().y > 0.0f) c->setPosition(VePoint(c->getPosition().x, a.y * s.height));
    if (c->getTopInParent() < m_size.height) {
        c->setPosition(VePoint(c->getPosition().x, m_size.height - (1.0f - a.y) * s.height));
    }
}

// --- scrolling --------------------------------------------------------------------------------

void ScrollView::moveInnerContainer(float dx, float dy)
{
    const VePoint p = m_pInnerContainer->getPosition();
    // The resulting position is recorded in m_lastMovePosition.
    m_lastMovePosition = VePoint(p.x + dx, p.y + dy);
    m_pInnerContainer->setPosition(m_lastMovePosition);
}

// Returns false when any edge was clamped. SCROLLING is sent on every call, even a fully clamped
// one. With bounce enabled, the softer limits a third inward apply instead of the hard edges.
bool ScrollView::scrollInnerContainer(float dx, float dy)
{
    notify(SCROLLVIEW_EVENT_SCROLLING);
    const float topLimit = m_bBounceEnabled ? m_fBounceTopBoundary : m_fTopBoundary;
    const float bottomLimit = m_bBounceEnabled ? m_fBounceBottomBoundary : m_fBottomBoundary;
    const float leftLimit = m_bBounceEnabled ? m_fBounceLeftBoundary : m_fLeftBoundary;
    const float rightLimit = m_bBounceEnabled ? m_fBounceRightBoundary : m_fRightBoundary;
    Layout* c = m_pInnerContainer;
    bool through = true;
    auto bottom = [&] {
        // Cuts dy so the bottom edge lands exactly on the limit. With no bounce, a bottom limit of
        // 0, the bottom at -30 and dy 50, only 30 is moved.
        if (c->getBottomInParent() + dy >= bottomLimit) {
            dy = bottomLimit - c->getBottomInParent();
            notify(SCROLLVIEW_EVENT_SCROLL_TO_BOTTOM);
            through = false;
        }
    };
    auto top = [&] {
        if (c->getTopInParent() + dy <= topLimit) {
            dy = topLimit - c->getTopInParent();
            notify(SCROLLVIEW_EVENT_SCROLL_TO_TOP);
            through = false;
        }
    };
    auto left = [&] {
        if (c->getLeftInParent() + dx >= leftLimit) {
            dx = leftLimit - c->getLeftInParent();
            notify(SCROLLVIEW_EVENT_SCROLL_TO_LEFT);
            through = false;
        }
    };
    auto right = [&] {
        if (c->getRightInParent() + dx <= rightLimit) {
            dx = rightLimit - c->getRightInParent();
            notify(SCROLLVIEW_EVENT_SCROLL_TO_RIGHT);
            through = false;
        }
    };
    switch (m_eDirection) {
    case SCROLLVIEW_DIR_VERTICAL:
        bottom();
        top();
        moveInnerContainer(0.0f, dy);
        break;
    case SCROLLVIEW_DIR_HORIZONTAL:
        right();
        left();
        moveInnerContainer(dx, 0.0f);
        break;
    case SCROLLVIEW_DIR_BOTH:
        // In two-axis mode only the edges facing the motion are checked. For example, moving up
        // and right checks the left and bottom edges.
        if (dx > 0 && dy > 0) {
            left();
            bottom();
        } else if (dx < 0 && dy > 0) {
            right();
            bottom();
        } else if (dx < 0 && dy < 0) {
            right();
            top();
        } else if (dx > 0 && dy < 0) {
            left();
            top();
        } else if (dx == 0 && dy > 0) {
            bottom();
        } else if (dx == 0 && dy < 0) {
            top();
        } else if (dx < 0 && dy == 0) {
            right();
        } else if (dx > 0 && dy == 0) {
            left();
        }
        moveInnerContainer(dx, dy);
        break;
    default: break;
    }
    return through;
}

void ScrollView::jumpInnerContainerTo(const VePoint& destination)
{
    float x = destination.x;
    float y = destination.y;
    const VeSize inner = m_pInnerContainer->getSize();
    const bool vertical = m_eDirection == SCROLLVIEW_DIR_VERTICAL || m_eDirection == SCROLLVIEW_DIR_BOTH;
    const bool horizontal = m_eDirection == SCROLLVIEW_DIR_HORIZONTAL || m_eDirection == SCROLLVIEW_DIR_BOTH;
    // Only non-positive targets are clamped, to no lower than view minus inner size. With a view
    // of 600, content of 1000 and y = -500, y becomes -400. Positive targets are left as given.
    if (vertical && y <= 0.0f) y = std::max(y, m_size.height - inner.height);
    if (horizontal && x <= 0.0f) x = std::max(x, m_size.width - inner.width);
    m_pInnerContainer->setPosition(VePoint(x, y));
}

void ScrollView::jumpToPercentVertical(float percent)
{
    const float innerHeight = m_pInnerContainer->getSize().height;
    const float lowest = m_size.height - innerHeight;
    // 0 percent maps to the lowest position and 100 to 0. With a view of 600 and content of 1000,
    // 50 percent gives -200.
    const float y = lowest + percent * (innerHeight - m_size.height) / 100.0f;
    jumpInnerContainerTo(VePoint(m_pInnerContainer->getPosition().x, y));
}

// --- inertia ----------------------------------------------------------------------------------

void ScrollView::startAutoScroll(const VePoint& direction, float speed, float acceleration)
{
    // Stopping first resets the elapsed time, so the speed formula starts from t = 0.
    stopAutoScroll();
    m_autoScrollDir = direction;
    m_fAutoScrollSpeed = speed;
    m_fAutoScrollAcceleration = acceleration;
    m_bAutoScroll = true;
}

void ScrollView::stopAutoScroll()
{
    m_bAutoScroll = false;
    m_fAutoScrollSpeed = 0.0f;
    m_fAutoScrollTime = 0.0f;
}

void ScrollView::startInertiaScroll()
{
    // Content past an edge bounces back instead of coasting.
    if (startBounceIfNeeded()) return;
    if (!m_bInertiaScrollEnabled || m_fSlideTime <= kMinSlideTime) return;
    float distance = 0.0f;
    VePoint direction;
    switch (m_eDirection) {
    case SCROLLVIEW_DIR_BOTH: {
        // Distance spans the whole gesture from press to release, not the last move.
        VePoint v = m_touchEndedPoint - m_touchBeganPoint;
        distance = v.getLength();
        direction = distance > 0.0f ? v.normalize() : VePointZero;
        break;
    }
    case SCROLLVIEW_DIR_HORIZONTAL:
        distance = m_touchEndedPoint.x - m_touchBeganPoint.x;
        direction = distance < 0 ? SCROLL_VECTOR_LEFT : SCROLL_VECTOR_RIGHT;
        break;
    case SCROLLVIEW_DIR_VERTICAL:
        distance = m_touchEndedPoint.y - m_touchBeganPoint.y;
        direction = distance < 0 ? SCROLL_VECTOR_DOWN : SCROLL_VECTOR_UP;
        break;
    default: break;
    }
    // 300 units over a 0.5 s press gives 600 units per second, capped at 1000.
    const float speed = std::min(std::abs(distance) / m_fSlideTime, kMaxInertiaSpeed);
    startAutoScroll(direction, speed, kInertiaAcceleration);
    // Resets the slide timer for the next gesture.
    m_fSlideTime = 0.0f;
}

void ScrollView::stepAutoScroll(float dt)
{
    const float t0 = m_fAutoScrollTime;
    m_fAutoScrollTime += dt;
    // Continues while the speed at the new time is still positive. From 600 with -1000 per second
    // squared, it stops after 0.6 s.
    if (m_fAutoScrollSpeed + m_fAutoScrollAcceleration * m_fAutoScrollTime > 0.0f) {
        // Exact distance under constant deceleration from t0 to t0+dt. With v0 600, t0 0.1 and dt
        // 0.02, this gives (600 - 110) × 0.02 = 9.8.
        const float distance = (m_fAutoScrollSpeed + m_fAutoScrollAcceleration * (2.0f * t0 + dt) * 0.5f) * dt;
        // Hitting a limit ends inertia, and a bounce-back starts if the content is past a hard
        // edge.
        if (!scrollInnerContainer(distance * m_autoScrollDir.x, distance * m_autoScrollDir.y)) {
            stopAutoScroll();
            startBounceIfNeeded();
        }
    } else {
        stopAutoScroll();
        startBounceIfNeeded();
    }
}

// --- bounce -----------------------------------------------------------------------------------

void ScrollView::checkBounceBoundary()
{
    Layout* c = m_pInnerContainer;
    // Flags each edge that is inside the view, leaving a gap, and notifies for each one.
    m_bBottomBounceNeeded = c->getBottomInParent() > m_fBottomBoundary;
    if (m_bBottomBounceNeeded) notify(SCROLLVIEW_EVENT_SCROLL_TO_BOTTOM);
    m_bTopBounceNeeded = c->getTopInParent() < m_fTopBoundary;
    if (m_bTopBounceNeeded) notify(SCROLLVIEW_EVENT_SCROLL_TO_TOP);
    m_bRightBounceNeeded = c->getRightInParent() < m_fRightBoundary;
    if (m_bRightBounceNeeded) notify(SCROLLVIEW_EVENT_SCROLL_TO_RIGHT);
    m_bLeftBounceNeeded = c->getLeftInParent() > m_fLeftBoundary;
    if (m_bLeftBounceNeeded) notify(SCROLLVIEW_EVENT_SCROLL_TO_LEFT);
}

bool ScrollView::startBounceIfNeeded()
{
    if (!m_bBounceEnabled) return false;
    checkBounceBoundary();
    Layout* c = m_pInnerContainer;
    const float w = m_size.width;
    const float h = m_size.height;
    VePoint v;
    // Each vector brings the offending edges back to the view's edges, measured from 0 and from
    // the view size. When top and bottom are both flagged, top wins.
    if (m_bTopBounceNeeded && m_bLeftBounceNeeded) {
        v = VePoint(0.0f - c->getLeftInParent(), h - c->getTopInParent());
    } else if (m_bTopBounceNeeded && m_bRightBounceNeeded) {
        v = VePoint(w - c->getRightInParent(), h - c->getTopInParent());
    } else if (m_bBottomBounceNeeded && m_bLeftBounceNeeded) {
        v = VePoint(0.0f - c->getLeftInParent(), 0.0f - c->getBottomInParent());
    } else if (m_bBottomBounceNeeded && m_bRightBounceNeeded) {
        v = VePoint(w - c->getRightInParent(), 0.0f - c->getBottomInParent());
    } else if (m_bTopBounceNeeded) {
        v = VePoint(0.0f, h - c->getTopInParent());
    } else if (m_bBottomBounceNeeded) {
        v = VePoint(0.0f, 0.0f - c->getBottomInParent());
    } else if (m_bLeftBounceNeeded) {
        v = VePoint(0.0f - c->getLeftInParent(), 0.0f);
    } else if (m_bRightBounceNeeded) {
        v = VePoint(w - c->getRightInParent(), 0.0f);
    } else {
        return false;
    }
    // A top edge at 520 in a view of 600 gives v = (0, 80) and a speed of 400.
    const float speed = v.getLength() / kBounceTime;
    m_bounceDir = v.normalize();
    startBounce(speed);
    return true;
}

void ScrollView::startBounce(float speed)
{
    m_fBounceSpeed = speed;
    m_bBouncing = true;
}

void ScrollView::stopBounce()
{
    m_bBouncing = false;
    m_fBounceSpeed = 0.0f;
    m_bLeftBounceNeeded = m_bTopBounceNeeded = m_bRightBounceNeeded = m_bBottomBounceNeeded = false;
}

void ScrollView::stepBounce(float dt)
{
    if (m_fBounceSpeed <= 0.0f) stopBounce();
    // bounceInnerContainer returns false once the boundary is reached, which ends the bounce.
    if (!bounceInnerContainer(m_bounceDir.x * dt * m_fBounceSpeed, m_bounceDir.y * dt * m_fBounceSpeed)) stopBounce();
}

bool ScrollView::bounceInnerContainer(float dx, float dy)
{
    Layout* c = m_pInnerContainer;
    bool through = true;
    // Unlike scrollInnerContainer, this clamps on reaching the hard boundary from inside, so the
    // move stops exactly at the edge.
    if (dx > 0.0f && c->getRightInParent() + dx >= m_fRightBoundary) {
        dx = m_fRightBoundary - c->getRightInParent();
        notify(SCROLLVIEW_EVENT_BOUNCE_RIGHT);
        through = false;
    } else if (dx < 0.0f && c->getLeftInParent() + dx <= m_fLeftBoundary) {
        dx = m_fLeftBoundary - c->getLeftInParent();
        notify(SCROLLVIEW_EVENT_BOUNCE_LEFT);
        through = false;
    }
    if (dy > 0.0f && c->getTopInParent() + dy >= m_fTopBoundary) {
        dy = m_fTopBoundary - c->getTopInParent();
        notify(SCROLLVIEW_EVENT_BOUNCE_TOP);
        through = false;
    } else if (dy < 0.0f && c->getBottomInParent() + dy <= m_fBottomBoundary) {
        dy = m_fBottomBoundary - c->getBottomInParent();
        notify(SCROLLVIEW_EVENT_BOUNCE_BOTTOM);
        through = false;
    }
    if (dx != 0.0f || dy != 0.0f) moveInnerContainer(dx, dy);
    return through;
}

// --- touch ------------------------------------------------------------------------------------

void ScrollView::startSlideRecord()
{
    // A new press cancels any running inertia or bounce.
    stopAutoScroll();
    stopBounce();
    m_fSlideTime = 0.0f;
}

void ScrollView::accumulateSlideTime(float dt)
{
    // Slide time is the whole press duration, counted frame by frame while pressed.
    if (m_bPressed) m_fSlideTime += dt;
}

void ScrollView::update(float dt)
{
    if (m_bAutoScroll) stepAutoScroll(dt);
    if (m_bBouncing) stepBounce(dt);
    accumulateSlideTime(dt);
}

void ScrollView::handlePress(const VePoint& point)
{
    m_touchBeganPoint = convertToNodeSpace(point);
    // Seeding the moving point makes the first move's delta start at the press point.
    m_touchMovingPoint = m_touchBeganPoint;
    startSlideRecord();
    m_bPressed = true;
}

void ScrollView::handleMove(const VePoint& point)
{
    m_touchMovedPoint = convertToNodeSpace(point);
    // The delta is measured since the previous move and restricted to the allowed axes.
    const VePoint delta = m_touchMovedPoint - m_touchMovingPoint;
    m_touchMovingPoint = m_touchMovedPoint;
    switch (m_eDirection) {
    case SCROLLVIEW_DIR_BOTH: scrollInnerContainer(delta.x, delta.y); break;
    case SCROLLVIEW_DIR_HORIZONTAL: scrollInnerContainer(delta.x, 0.0f); break;
    case SCROLLVIEW_DIR_VERTICAL: scrollInnerContainer(0.0f, delta.y); break;
    default: break;
    }
}

void ScrollView::handleRelease(const VePoint& point)
{
    m_touchEndedPoint = convertToNodeSpace(point);
    // Inertia runs while m_bPressed is still true.
    startInertiaScroll();
    m_bPressed = false;
}

// One notch moves a quarter of the view: 150 units for a height of 600.
float ScrollView::wheelStep(bool vertical) { return (vertical ? m_size.height : m_size.width) / 4.0f; }

void ScrollView::handleWheel(float notchesRight, float notchesUp)
{
    // While the button holds the content, the drag decides where it is.
    if (m_bPressed) return;
    float dx = 0.0f, dy = 0.0f;
    switch (m_eDirection) {
    // A notch up gives dy = -150 in a view 600 high.
    case SCROLLVIEW_DIR_VERTICAL: dy = -notchesUp * wheelStep(true); break;
    case SCROLLVIEW_DIR_HORIZONTAL:
        // Horizontal notches win. Otherwise a notch up moves the content right by one step.
        dx = -(notchesRight != 0.0f ? notchesRight : -notchesUp) * wheelStep(false);
        break;
    case SCROLLVIEW_DIR_BOTH:
        dx = -notchesRight * wheelStep(false);
        dy = -notchesUp * wheelStep(true);
        break;
    default: break;
    }
    if (dx == 0.0f && dy == 0.0f) return;
    stopAutoScroll();
    stopBounce();
    // The scroll is clamped like a drag; if the content ends up past a hard edge, it bounces back.
    scrollInnerContainer(dx, dy);
    startBounceIfNeeded();
}

void ScrollView::interceptChildTouch(int phase, Widget* sender, const VePoint& point)
{
    switch (phase) {
    case TOUCH_EVENT_BEGAN: handlePress(point); break;
    case TOUCH_EVENT_MOVED: {
        const VePoint d = sender->getTouchStartPos() - point;
        // The child keeps the touch until it has moved more than m_fChildFocusCancelOffset in any
        // direction from its start.
        if (d.getLength() > m_fChildFocusCancelOffset) {
            sender->setFocused(false);
            handleMove(point);
        }
        break;
    }
    case TOUCH_EVENT_ENDED:
    // An ended and a cancelled child touch both release, so inertia and bounce can start either
    // way.
    case TOUCH_EVENT_CANCELED: handleRelease(point); break;
    default: break;
    }
}

void ScrollView::onChildTouchEvent(int phase, Widget* sender, const VePoint& point)
{
    interceptChildTouch(phase, sender, point);
}

bool ScrollView::onTouchBegan(VeTouch* touch, VeEvent* event)
{
    const bool taken = Layout::onTouchBegan(touch, event);
    // handlePress runs only when Layout::onTouchBegan left m_bHitted set.
    if (m_bHitted) handlePress(m_touchStartPos);
    return taken;
}

void ScrollView::onTouchMoved(VeTouch* touch, VeEvent* event)
{
    Layout::onTouchMoved(touch, event);
    handleMove(m_touchMovePos);
}

void ScrollView::onTouchEnded(VeTouch* touch, VeEvent* event)
{
    Layout::onTouchEnded(touch, event);
    handleRelease(m_touchEndPos);
}

void ScrollView::onTouchCancelled(VeTouch* touch, VeEvent* event)
{
    Layout::onTouchCancelled(touch, event);
    handleRelease(touch->getLocation());
}

// --- events and cloning -----------------------------------------------------------------------

void ScrollView::addScrollEventListener(VeObject* target, SEL_ScrollViewEvent selector)
{
    // Only one listener is kept; a later call replaces it. The target is not retained here.
    m_pScrollEventListener = target;
    m_pfnScrollEventSelector = selector;
}

void ScrollView::notify(ScrollviewEventType type)
{
    // Nothing is sent unless both a target and a selector are set.
    if (m_pScrollEventListener && m_pfnScrollEventSelector) (m_pScrollEventListener->*m_pfnScrollEventSelector)(this, type);
}

void ScrollView::copyClassProperties(Widget* widget)
{
    auto* model = dynamic_cast<ScrollView*>(widget);
    if (!model) return;
    Layout::copyClassProperties(widget);
    setLayoutType(model->getLayoutType());
    // The inner size is applied before the direction is copied, so its shift follows this view's
    // current direction.
    setInnerContainerSize(model->getInnerContainerSize());
    setDirection(model->getDirection());
    setBounceEnabled(model->m_bBounceEnabled);
    setInertiaScrollEnabled(model->m_bInertiaScrollEnabled);
}

} // namespace ve::ui
