#pragma once
// The layer that hosts a widget tree in a scene and is the only road by which widgets receive
// touches: one touch at a time, claimed touches swallowed; on began exactly one widget (the
// deepest, top-most one that can take it) is selected and gets the rest of the touch. A mouse
// wheel goes to the scroll, list or page view holding the widget a touch there would select.

#include "engine/layers/VeLayer.h"
#include "engine/ui/Widget.h"

#include <vector>

namespace ve::ui {

class TouchGroup : public VeLayer {
public:
    TouchGroup() = default;
    ~TouchGroup() override;
    static TouchGroup* create();
    bool init() override;

    void onEnter() override;
    void onExit() override;
    void onEnterTransitionFinished() override;
    // A press searches the tree once: the widget it selects is the one pressTargetAt names.
    // Final, as is pressTargetAt, so that a press taken by its target and one taken without
    // select alike.
    bool touchBegan(VeTouch* touch, VeEvent* event) final;
    bool takePress(VeTouch* touch, VeEvent* event, VePressTarget& target, const VePressTarget* known) final;
    void touchMoved(VeTouch* touch, VeEvent* event) override;
    void touchEnded(VeTouch* touch, VeEvent* event) override;
    void touchCancelled(VeTouch* touch, VeEvent* event) override;
    // Taken whenever a widget lies under the pointer, so that nothing behind it scrolls.
    bool wheelScrolled(const VePoint& location, float notchesRight, float notchesUp) override;
    // The widget a press there would select, known by its name.
    VePressTarget pressTargetAt(const VePoint& location) final;
    // Each widget that takes touches, topmost first, where it takes them: its box, within those
    // of the clipping layouts above it.
    void pressPlaces(VePressPlaces& places) final;

    virtual void clear();

    void addWidget(Widget* widget);
    Widget* getRootWidget() { return m_pRootWidget; }
    Widget* getWidgetByTag(int tag);
    Widget* getWidgetByName(const char* name);
    bool collectTouchedWidgets(VeTouch* touch, VeEvent* event);
    // The widget a touch beginning at location would select, the deepest, top-most one that
    // takes touches there; none when nothing there does.
    Widget* widgetAt(Widget* widget, const VePoint& location);

protected:
    // The press begins on `widget` (found by widgetAt), which the touch then selects.
    bool select(Widget* widget, VeTouch* touch, VeEvent* event);
    static VePressTarget targetOf(Widget* widget);
    // The places of `widget` and the widgets it holds, none of which takes a touch outside `clip`.
    static void addPlaces(Widget* widget, const VeRect& clip, VePressPlaces& places);
    // Ends (or cancels) every widget the touch selected, first selected first.
    void releaseSelected(VeTouch* touch, VeEvent* event, bool cancelled);

    Widget* m_pRootWidget = nullptr;
    VeArray* m_pSelectedWidgets = nullptr;
    // The id of the touch that selected each entry of m_pSelectedWidgets: a second finger's
    // moves and end reach only what that finger pressed.
    std::vector<int> m_selectedTouchIds;
};

} // namespace ve::ui
