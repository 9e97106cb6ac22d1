#pragma once
// The scrolling container: a clipping layout that moves an inner container holding the
// content under the finger, vertically, horizontally or both; a swipe keeps sliding and slows
// down, and with bounce on the content may be pulled past its ends and springs back. A child
// touched and then dragged more than 5 points loses its press and the drag scrolls instead.

#include "engine/ui/Layout.h"
#include "engine/ui/UIScrollInterface.h"

namespace ve::ui {

enum SCROLLVIEW_DIR {
    SCROLLVIEW_DIR_NONE = 0,
    SCROLLVIEW_DIR_VERTICAL = 1,
    SCROLLVIEW_DIR_HORIZONTAL = 2,
    SCROLLVIEW_DIR_BOTH = 3,
};

enum ScrollviewEventType {
    SCROLLVIEW_EVENT_SCROLL_TO_TOP = 0,
    SCROLLVIEW_EVENT_SCROLL_TO_BOTTOM = 1,
    SCROLLVIEW_EVENT_SCROLL_TO_LEFT = 2,
    SCROLLVIEW_EVENT_SCROLL_TO_RIGHT = 3,
    SCROLLVIEW_EVENT_SCROLLING = 4,
    SCROLLVIEW_EVENT_BOUNCE_TOP = 5,
    SCROLLVIEW_EVENT_BOUNCE_BOTTOM = 6,
    SCROLLVIEW_EVENT_BOUNCE_LEFT = 7,
    SCROLLVIEW_EVENT_BOUNCE_RIGHT = 8,
};

typedef void (VeObject::*SEL_ScrollViewEvent)(VeObject* sender, ScrollviewEventType type);
#define scrollvieweventselector(_SELECTOR) static_cast<::ve::ui::SEL_ScrollViewEvent>(&_SELECTOR)

// The content holder: children sized or placed in percent measure against the visible area.
class ScrollInnerContainer : public Layout {
public:
    static ScrollInnerContainer* create();
    const VeSize& getLayoutSize() override;
};

class ScrollView : public Layout, public UIScrollInterface {
public:
    ScrollView() = default;
    static ScrollView* create();
    static VeObject* newInstance() { return create(); }
    bool init() override;

    void update(float dt) override;
    void addChildWithZOrderAndTag(VeNode* child, int zOrder, int tag) override;
    VeNode* getChildByTag(int tag) override;
    VeArray* getChildren() override;
    unsigned int getChildrenCount() const override;
    void removeChildWithCleanup(VeNode* child, bool cleanup) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void onEnter() override;
    Widget* getChildByName(const char* name) override;
    void addNode(VeNode* node, int zOrder, int tag) override;
    using Widget::addNode;
    VeNode* getNodeByTag(int tag) override;
    VeArray* getNodes() override;
    void removeNode(VeNode* node) override;
    void removeNodeByTag(int tag) override;
    void removeAllNodes() override;
    void onChildTouchEvent(int phase, Widget* sender, const VePoint& point) override;
    bool onTouchBegan(VeTouch* touch, VeEvent* event) override;
    void onTouchMoved(VeTouch* touch, VeEvent* event) override;
    void onTouchEnded(VeTouch* touch, VeEvent* event) override;
    void onTouchCancelled(VeTouch* touch, VeEvent* event) override;
    std::string getDescription() const override { return "ScrollView"; }
    void setLayoutType(int type) override;
    int getLayoutType() const override;
    void doLayout() override;

    virtual void setDirection(int direction) { m_eDirection = direction; }
    int getDirection() const { return m_eDirection; }
    virtual bool scrollInnerContainer(float dx, float dy);
    virtual void startInertiaScroll();
    // One wheel movement scrolls as a short drag and its release would: the same steps, ends
    // and events, a spring back from past an end when bounce is on, but no inertia. A
    // vertical wheel scrolls a horizontal view sideways, down to the right.
    void handleWheel(float notchesRight, float notchesUp) override;

    void setInnerContainerSize(const VeSize& size);
    const VeSize& getInnerContainerSize() const;
    Layout* getInnerContainer() const { return m_pInnerContainer; }
    void jumpToPercentVertical(float percent);
    void addScrollEventListener(VeObject* target, SEL_ScrollViewEvent selector);
    void setBounceEnabled(bool enabled) { m_bBounceEnabled = enabled; }
    bool isBounceEnabled() const { return m_bBounceEnabled; }
    void setInertiaScrollEnabled(bool enabled) { m_bInertiaScrollEnabled = enabled; }
    bool isInertiaScrollEnabled() const { return m_bInertiaScrollEnabled; }
    bool isAutoScrolling() const { return m_bAutoScroll; }
    bool isBouncing() const { return m_bBouncing; }
    void moveInnerContainer(float dx, float dy);
    void jumpInnerContainerTo(const VePoint& destination);
    void startAutoScroll(const VePoint& direction, float speed, float acceleration);
    void stopAutoScroll();
    void stepAutoScroll(float dt);
    bool startBounceIfNeeded();
    void checkBounceBoundary();
    void stepBounce(float dt);
    bool bounceInnerContainer(float dx, float dy);
    void startBounce(float speed);
    void stopBounce();
    void startSlideRecord();
    void accumulateSlideTime(float dt);

protected:
    void handlePress(const VePoint& point) override;
    void handleMove(const VePoint& point) override;
    void handleRelease(const VePoint& point) override;
    void interceptChildTouch(int phase, Widget* sender, const VePoint& point) override;
    void onSizeChanged() override;
    void initRenderer() override;
    // Points one wheel notch scrolls along an axis.
    virtual float wheelStep(bool vertical);
    Widget* createEmptyClone() override { return ScrollView::create(); }
    void copyClassProperties(Widget* model) override;

    void notify(ScrollviewEventType type);

    ScrollInnerContainer* m_pInnerContainer = nullptr;
    int m_eDirection = SCROLLVIEW_DIR_VERTICAL;
    VePoint m_touchBeganPoint;
    VePoint m_touchMovedPoint;
    VePoint m_touchEndedPoint;
    VePoint m_touchMovingPoint;
    VePoint m_autoScrollDir;
    float m_fTopBoundary = 0.0f;
    float m_fBottomBoundary = 0.0f;
    float m_fLeftBoundary = 0.0f;
    float m_fRightBoundary = 0.0f;
    float m_fBounceTopBoundary = 0.0f;
    float m_fBounceBottomBoundary = 0.0f;
    float m_fBounceLeftBoundary = 0.0f;
    float m_fBounceRightBoundary = 0.0f;
    bool m_bAutoScroll = false;
    float m_fAutoScrollTime = 0.0f;
    float m_fAutoScrollSpeed = 0.0f;
    float m_fAutoScrollAcceleration = -1000.0f;
    bool m_bPressed = false;
    float m_fSlideTime = 0.0f;
    VePoint m_lastMovePosition;
    float m_fChildFocusCancelOffset = 5.0f;
    bool m_bLeftBounceNeeded = false;
    bool m_bTopBounceNeeded = false;
    bool m_bRightBounceNeeded = false;
    bool m_bBottomBounceNeeded = false;
    bool m_bBounceEnabled = false;
    bool m_bBouncing = false;
    VePoint m_bounceDir;
    float m_fBounceSpeed = 0.0f;
    bool m_bInertiaScrollEnabled = true;
    VeObject* m_pScrollEventListener = nullptr;
    SEL_ScrollViewEvent m_pfnScrollEventSelector = nullptr;
};

} // namespace ve::ui
