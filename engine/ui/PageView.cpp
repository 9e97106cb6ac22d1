/*
 * Implements the horizontal pager. Each page is positioned relative to the current page's x
 * offset. Touch drags move every page together, clamped at the first and last page by dragPages.
 * Release, wheel and turnToPage set a slide distance and speed that update() consumes frame by
 * frame. The end-page pointers, the page list and the current index must stay in step, so every
 * change to the page list goes through updateEndPages.
 */
#include "engine/ui/PageView.h"

#include "engine/ui/ObjectFactory.h"

#include <cmath>

namespace ve::ui {

// Static record that registers PageView::newInstance under the name "PageView" before main runs.
VE_UI_REGISTER_CLASS(PageView, "PageView")

namespace {
// Duration of every page slide. turnToPage derives its speed from this value, so a 320-unit turn
// runs at 1600 units per second.
constexpr float kSlideTime = 0.2f;
}

PageView::~PageView()
{
    if (m_pPages) m_pPages->removeAllObjects();
    VE_SAFE_RELEASE(m_pPages);
}

PageView* PageView::create() { return createWidgetOf<PageView>(); }

// Layout::init must succeed first; the page array is created only after that, and later methods
// rely on it existing.
bool PageView::init()
{
    if (!Layout::init()) return false;
    m_pPages = new VeArray();
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

void PageView::onEnter()
{
    Layout::onEnter();
    // The per-frame update() callback is what advances a slide started by turnToPage.
    scheduleUpdate();
}

// --- pages ------------------------------------------------------------------------------------

float PageView::pageXForIndex(int index) const { return m_size.width * static_cast<float>(index - m_nCurPageIdx); }

void PageView::addPage(Widget* page)
{
    // Null pointers, non-container widgets and pages already added are ignored.
    if (!page || page->getWidgetType() != WidgetTypeContainer || m_pPages->containsObject(page)) return;
    if (!page->getSize().equals(m_size)) page->setSize(m_size);
    // The page count before insertion is the new page's index, so it lands one width to the right
    // of the last page.
    page->setPosition(VePoint(pageXForIndex(static_cast<int>(m_pPages->count())), 0.0f));
    m_pPages->addObject(page);
    addChild(page);
    updateEndPages();
}

// The first and last pages are the edges that dragPages clamps against, so this runs after every
// change to the page list.
void PageView::updateEndPages()
{
    if (m_pPages && m_pPages->count() > 0) {
        m_pLeftChild = static_cast<Widget*>(m_pPages->objectAtIndex(0));
        m_pRightChild = static_cast<Widget*>(m_pPages->lastObject());
    } else {
        m_pLeftChild = m_pRightChild = nullptr;
    }
}

void PageView::removeChildWithCleanup(VeNode* child, bool cleanup)
{
    // Only children that are pages get the extra bookkeeping; any other child goes straight to
    // Layout.
    if (m_pPages && m_pPages->containsObject(child)) {
        // Holds a reference so the child stays alive across both removals, whatever the page list
        // drops.
        child->retain();
        m_pPages->removeObject(child);
        updateEndPages();
        Layout::removeChildWithCleanup(child, cleanup);
        child->release();
        return;
    }
    Layout::removeChildWithCleanup(child, cleanup);
}

void PageView::removeAllChildrenWithCleanup(bool cleanup)
{
    // The page list and end pages are cleared before Layout removes the children, so no end-page
    // pointer outlives its page.
    if (m_pPages) m_pPages->removeAllObjects();
    updateEndPages();
    Layout::removeAllChildrenWithCleanup(cleanup);
}

void PageView::resizePages()
{
    VeObject* obj = nullptr;
    VEARRAY_FOREACH(m_pPages, obj) { static_cast<Widget*>(obj)->setSize(m_size); }
}

void PageView::placePages()
{
    const int n = m_pPages ? static_cast<int>(m_pPages->count()) : 0;
    if (n == 0) {
        m_nCurPageIdx = 0;
        return;
    }
    // Clamps the current index to the last page when pages were removed; an empty list resets it
    // to 0.
    if (m_nCurPageIdx >= n) m_nCurPageIdx = n - 1;
    for (int i = 0; i < n; ++i) {
        static_cast<Widget*>(m_pPages->objectAtIndex(static_cast<unsigned int>(i)))
            ->setPosition(VePoint(pageXForIndex(i), 0.0f));
    }
}

void PageView::onSizeChanged()
{
    Layout::onSizeChanged();
    // The drag limits are the view's own edges: the first page may not move right of x 0, and the
    // last page may not move left of the view width.
    m_fRightBoundary = m_size.width;
    resizePages();
    placePages();
}

void PageView::shiftPages(float offset)
{
    VeObject* obj = nullptr;
    VEARRAY_FOREACH(m_pPages, obj)
    {
        auto* page = static_cast<Widget*>(obj);
        // m_movePagePoint is left holding the position of the last page in the array.
        m_movePagePoint = VePoint(page->getPosition().x + offset, page->getPosition().y);
        page->setPosition(m_movePagePoint);
    }
}

// Returns false when the move was clamped at an end page. The clamp side follows m_eTouchMoveDir,
// the last touch direction, not the sign of offset. With width 320, a first page at -20 and an
// offset of +50 while moving right, the offset is cut to 20.
bool PageView::dragPages(float offset)
{
    if (!m_pPages || m_pPages->count() == 0 || !m_pLeftChild || !m_pRightChild) return false;
    bool through = true;
    if (m_eTouchMoveDir == PAGEVIEW_TOUCHRIGHT) {
        if (m_pLeftChild->getLeftInParent() + offset >= m_fLeftBoundary) {
            offset = m_fLeftBoundary - m_pLeftChild->getLeftInParent();
            through = false;
        }
    } else if (m_eTouchMoveDir == PAGEVIEW_TOUCHLEFT) {
        if (m_pRightChild->getRightInParent() + offset <= m_fRightBoundary) {
            offset = m_fRightBoundary - m_pRightChild->getRightInParent();
            through = false;
        }
    }
    shiftPages(offset);
    return through;
}

void PageView::turnToPage(int index)
{
    // Out-of-range indices are ignored, which lets wheel and release logic step past either end
    // without checks.
    if (index < 0 || index >= static_cast<int>(m_pPages->count())) return;
    m_nCurPageIdx = index;
    auto* page = static_cast<Widget*>(m_pPages->objectAtIndex(static_cast<unsigned int>(index)));
    // The distance is how far the row must move to bring the target page to x 0. A page at 320
    // gives -320, a speed of 1600 and direction 0.
    m_fAutoScrollDistance = -page->getPosition().x;
    m_fAutoScrollSpeed = std::fabs(m_fAutoScrollDistance) / kSlideTime;
    m_eAutoScrollDir = m_fAutoScrollDistance > 0.0f ? 1 : 0;
    m_bAutoScrolling = true;
}

void PageView::update(float dt)
{
    if (!m_bAutoScrolling) return;
    const float step = m_fAutoScrollSpeed * dt;
    switch (m_eAutoScrollDir) {
    case 1:
        // When the next step would overshoot, only the remaining distance is moved and the slide
        // ends. For example, 20 left with a step of 26.7 moves exactly 20.
        if (m_fAutoScrollDistance - step <= 0.0f) {
            dragPages(m_fAutoScrollDistance);
            m_fAutoScrollDistance = 0.0f;
            m_bAutoScrolling = false;
        } else {
            m_fAutoScrollDistance -= step;
            dragPages(step);
        }
        break;
    case 0:
        if (m_fAutoScrollDistance + step >= 0.0f) {
            dragPages(m_fAutoScrollDistance);
            m_fAutoScrollDistance = 0.0f;
            m_bAutoScrolling = false;
        } else {
            m_fAutoScrollDistance += step;
            dragPages(-step);
        }
        break;
    default: break;
    }
}

// --- touch ------------------------------------------------------------------------------------

void PageView::handlePress(const VePoint& point) { m_fTouchMoveStartLocation = convertToNodeSpace(point).x; }

void PageView::handleMove(const VePoint& point)
{
    const float x = convertToNodeSpace(point).x;
    // The offset is measured from the previous move, not from the press, because the start
    // location is advanced on every call.
    const float offset = x - m_fTouchMoveStartLocation;
    m_fTouchMoveStartLocation = x;
    // A zero offset keeps the previous direction.
    if (offset < 0) {
        m_eTouchMoveDir = PAGEVIEW_TOUCHLEFT;
    } else if (offset > 0) {
        m_eTouchMoveDir = PAGEVIEW_TOUCHRIGHT;
    }
    dragPages(offset);
}

void PageView::handleRelease(const VePoint&)
{
    const int n = m_pPages ? static_cast<int>(m_pPages->count()) : 0;
    // The point is not used; the decision depends only on where the current page has been dragged
    // to.
    if (n == 0 || m_nCurPageIdx < 0 || m_nCurPageIdx >= n) return;
    auto* page = static_cast<Widget*>(m_pPages->objectAtIndex(static_cast<unsigned int>(m_nCurPageIdx)));
    const float x = page->getPosition().x;
    const float half = m_size.width / 2.0f;
    // More than half a width dragged left turns to the next page. With width 320, x = -170
    // qualifies. At the last page there is no next page, so the row jumps straight back without a
    // slide.
    if (x <= -half) {
        if (m_nCurPageIdx < n - 1) {
            turnToPage(m_nCurPageIdx + 1);
        } else {
            dragPages(-x);
        }
    } else if (x >= half) {
        if (m_nCurPageIdx > 0) {
            turnToPage(m_nCurPageIdx - 1);
        } else {
            dragPages(-x);
        }
    } else {
        // Short of half a width, the current page slides back into place.
        turnToPage(m_nCurPageIdx);
    }
}

void PageView::handleWheel(float notchesRight, float notchesUp)
{
    // Horizontal notches win. Up is negated, so a notch up turns to the previous page.
    const float toNext = notchesRight != 0.0f ? notchesRight : -notchesUp;
    if (toNext == 0.0f) return;
    // A reversal discards any gathered fraction. When the accumulator is 0, the reset has no
    // effect.
    if ((toNext > 0.0f) != (m_fWheelNotches > 0.0f)) m_fWheelNotches = 0.0f; // turned back
    m_fWheelNotches += toNext;
    if (std::fabs(m_fWheelNotches) < 1.0f) return;
    const int step = m_fWheelNotches > 0.0f ? 1 : -1;
    // Anything beyond one notch is dropped: 0.4 + 0.4 + 0.4 = 1.2 turns one page and leaves 0.
    m_fWheelNotches = 0.0f;
    turnToPage(m_nCurPageIdx + step);
}

void PageView::interceptChildTouch(int phase, Widget* sender, const VePoint& point)
{
    switch (phase) {
    case TOUCH_EVENT_BEGAN: handlePress(point); break;
    case TOUCH_EVENT_MOVED:
        // A child keeps the touch until it has drifted more than m_fChildFocusCancelOffset
        // horizontally from its start; after that the child loses focus and the pager drags.
        if (std::fabs(sender->getTouchStartPos().x - point.x) > m_fChildFocusCancelOffset) {
            sender->setFocused(false);
            handleMove(point);
        }
        break;
    case TOUCH_EVENT_ENDED: handleRelease(point); break;
    default: break;
    }
}

void PageView::onChildTouchEvent(int phase, Widget* sender, const VePoint& point)
{
    interceptChildTouch(phase, sender, point);
}

bool PageView::onTouchBegan(VeTouch* touch, VeEvent* event)
{
    const bool taken = Layout::onTouchBegan(touch, event);
    // handlePress runs only when Layout::onTouchBegan left m_bHitted set.
    if (m_bHitted) handlePress(touch->getLocation());
    return taken;
}

void PageView::onTouchMoved(VeTouch* touch, VeEvent* event)
{
    // Layout::onTouchMoved is not called. The move is handled here, then reported to the parent
    // widget as a child touch so an enclosing view can react.
    m_touchMovePos = touch->getLocation();
    handleMove(m_touchMovePos);
    if (Widget* parent = getParentWidget()) parent->onChildTouchEvent(TOUCH_EVENT_MOVED, this, m_touchMovePos);
    dispatchTouchMoved();
}

void PageView::onTouchEnded(VeTouch* touch, VeEvent* event)
{
    Layout::onTouchEnded(touch, event);
    handleRelease(m_touchEndPos);
}

void PageView::onTouchCancelled(VeTouch* touch, VeEvent* event)
{
    Layout::onTouchCancelled(touch, event);
    handleRelease(touch->getLocation());
}

// --- cloning ----------------------------------------------------------------------------------

void PageView::copyClassProperties(Widget* widget)
{
    // Properties are copied only from another PageView.
    if (dynamic_cast<PageView*>(widget)) Layout::copyClassProperties(widget);
}

void PageView::cloneChildrenFrom(Widget* widget)
{
    auto* model = dynamic_cast<PageView*>(widget);
    if (!model) return;
    VeObject* obj = nullptr;
    VEARRAY_FOREACH(model->m_pPages, obj)
    {
        // Cloned pages go through addPage, so they are resized to this view and checked like any
        // other page.
        if (Widget* page = static_cast<Widget*>(obj)->clone()) addPage(page);
    }
}

} // namespace ve::ui
