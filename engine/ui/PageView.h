#pragma once
// A horizontal pager: pages as large as the view, side by side; a drag moves the row, and on
// release it slides in 0.2 s to the next page, the previous one or back to the current one.

#include "engine/ui/Layout.h"
#include "engine/ui/UIScrollInterface.h"

namespace ve::ui {

enum PageViewTouchDirection { PAGEVIEW_TOUCHLEFT = 0, PAGEVIEW_TOUCHRIGHT = 1 };

class PageView : public Layout, public UIScrollInterface {
public:
    PageView() = default;
    ~PageView() override;
    static PageView* create();
    static VeObject* newInstance() { return create(); }
    bool init() override;

    void update(float dt) override;
    void removeChildWithCleanup(VeNode* child, bool cleanup) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void onEnter() override;
    void onChildTouchEvent(int phase, Widget* sender, const VePoint& point) override;
    bool onTouchBegan(VeTouch* touch, VeEvent* event) override;
    void onTouchMoved(VeTouch* touch, VeEvent* event) override;
    void onTouchEnded(VeTouch* touch, VeEvent* event) override;
    void onTouchCancelled(VeTouch* touch, VeEvent* event) override;
    std::string getDescription() const override { return "PageView"; }
    void setLayoutType(int) override {}
    int getLayoutType() const override { return LAYOUT_ABSOLUTE; }
    void doLayout() override { m_bDoLayoutDirty = false; }

    virtual bool dragPages(float offset);
    // A wheel notch turns one page: down or right to the next, up or left to the previous.
    void handleWheel(float notchesRight, float notchesUp) override;

    void addPage(Widget* page);
    VeArray* getPages() { return m_pPages; }
    void turnToPage(int index);
    int getCurPageIndex() const { return m_nCurPageIdx; }
    bool isAutoScrolling() const { return m_bAutoScrolling; }
    void shiftPages(float offset);
    void updateEndPages();
    void resizePages();
    void placePages();
    float pageXForIndex(int index) const;

protected:
    void handlePress(const VePoint& point) override;
    void handleMove(const VePoint& point) override;
    void handleRelease(const VePoint& point) override;
    void interceptChildTouch(int phase, Widget* sender, const VePoint& point) override;
    void onSizeChanged() override;
    Widget* createEmptyClone() override { return PageView::create(); }
    void copyClassProperties(Widget* model) override;
    void cloneChildrenFrom(Widget* model) override;

    int m_nCurPageIdx = 0;
    VeArray* m_pPages = nullptr;
    int m_eTouchMoveDir = PAGEVIEW_TOUCHLEFT;
    float m_fTouchMoveStartLocation = 0.0f;
    VePoint m_movePagePoint;
    Widget* m_pLeftChild = nullptr;
    Widget* m_pRightChild = nullptr;
    float m_fLeftBoundary = 0.0f;
    float m_fRightBoundary = 0.0f;
    bool m_bAutoScrolling = false;
    float m_fAutoScrollDistance = 0.0f;
    float m_fAutoScrollSpeed = 0.0f;
    int m_eAutoScrollDir = 0;
    float m_fChildFocusCancelOffset = 5.0f;
    // Fractions of a notch from smooth-scrolling devices, gathered until they make one.
    float m_fWheelNotches = 0.0f;
};

} // namespace ve::ui
