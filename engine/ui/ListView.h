#pragma once
// A scroll view that keeps an ordered list of item widgets and lays them out one after
// another with a fixed margin and a cross-axis gravity. Items are appended by the screen or
// cloned from an item model; the scrollable length is recomputed at the next draw after a
// change, and the item touched last is remembered.

#include "engine/ui/ScrollView.h"

namespace ve::ui {

enum ListViewGravity {
    LISTVIEW_GRAVITY_LEFT = 0,
    LISTVIEW_GRAVITY_RIGHT = 1,
    LISTVIEW_GRAVITY_CENTER_HORIZONTAL = 2,
    LISTVIEW_GRAVITY_TOP = 3,
    LISTVIEW_GRAVITY_BOTTOM = 4,
    LISTVIEW_GRAVITY_CENTER_VERTICAL = 5,
};

class ListView : public ScrollView {
public:
    ListView() = default;
    ~ListView() override;
    static ListView* create();
    static VeObject* newInstance() { return create(); }
    bool init() override;

    void sortAllChildren() override;
    std::string getDescription() const override { return "ListView"; }
    void setDirection(int direction) override;

    void setItemModel(Widget* model);
    void appendItemFromModel();
    void insertItemFromModel(int index);
    void appendItem(Widget* item);
    Widget* getItem(int index);
    void removeItem(int index);
    void removeLastItem();
    void removeAllItems();
    VeArray* getItems() { return m_pItems; }
    int getIndex(Widget* item) const;
    void setGravity(int gravity);
    void setItemMargin(float margin);
    float getItemMargin() const { return m_fItemsMargin; }
    int getSelectedIndex() const { return m_nCurSelectedIndex; }
    void applyItemLayoutParameter(Widget* item);
    void refreshView();
    void updateInnerContainerSize();
    bool isRefreshViewDirty() const { return m_bRefreshViewDirty; }

protected:
    void interceptChildTouch(int phase, Widget* sender, const VePoint& point) override;
    void onSizeChanged() override;
    // A row (the first item and the margin after it) a notch, never more than the view.
    float wheelStep(bool vertical) override;
    Widget* createEmptyClone() override { return ListView::create(); }
    void copyClassProperties(Widget* model) override;
    void cloneChildrenFrom(Widget* model) override;

    Widget* m_pModel = nullptr;
    int m_eGravity = LISTVIEW_GRAVITY_CENTER_HORIZONTAL;
    float m_fItemsMargin = 0.0f;
    int m_nCurSelectedIndex = 0;
    bool m_bRefreshViewDirty = true;
    VeArray* m_pItems = nullptr;
};

} // namespace ve::ui
