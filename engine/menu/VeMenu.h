#pragma once
// A layer of menu items that turns touches into item callbacks. It is asked before ordinary
// layers (priority -128) and swallows the touches it claims; a touch is claimed only when it
// starts on an enabled, visible item, and the item under the finger when it lifts is activated.

#include "engine/layers/VeLayer.h"
#include "engine/menu/VeMenuItem.h"

#include <cstdarg>

namespace ve {

enum { kVeMenuHandlerPriority = -128 };
enum VeMenuState { kVeMenuStateWaiting = 0, kVeMenuStateTrackingTouch = 1 };

class VeMenu : public VeLayerRGBA {
public:
    VeMenu() = default;
    static VeMenu* create();
    // Items ended by a null.
    static VeMenu* create(VeMenuItem* item, ...);
    static VeMenu* createWithArray(VeArray* pArrayOfItems);
    static VeMenu* createWithItem(VeMenuItem* item);
    static VeMenu* createWithItems(VeMenuItem* firstItem, va_list args);

    bool init() override;
    bool initWithArray(VeArray* pArrayOfItems);

    virtual bool isEnabled() { return m_bEnabled; }
    virtual void setEnabled(bool value) { m_bEnabled = value; }

    using VeNode::addChild;
    void addChild(VeNode* child) override;
    void addChildWithZOrder(VeNode* child, int zOrder) override;
    void addChildWithZOrderAndTag(VeNode* child, int zOrder, int tag) override;
    void removeChildWithCleanup(VeNode* child, bool cleanup) override;
    void onExit() override;
    void registerWithTouchDispatcher() override;
    bool touchBegan(VeTouch* touch, VeEvent* event) override;
    void touchMoved(VeTouch* touch, VeEvent* event) override;
    void touchEnded(VeTouch* touch, VeEvent* event) override;
    void touchCancelled(VeTouch* touch, VeEvent* event) override;
    // The item a press there would select.
    VePressTarget pressTargetAt(const VePoint& location) override;
    // Each item a press can select, where it lies; also while a press is held on one.
    void pressPlaces(VePressPlaces& places) override;
    void setOpacityModifyRGB(bool bValue) override {}
    bool isOpacityModifyRGB() override { return false; }

    VeMenuItem* itemForTouch(VeTouch* touch) { return itemAt(touch->getLocation()); }
    VeMenuItem* itemAt(const VePoint& location);
    int getState() const { return m_eState; }
    VeMenuItem* getSelectedItem() const { return m_pSelectedItem; }

protected:
    // Whether the menu takes presses now: waiting, shown and enabled.
    bool takesPresses() const;
    // Whether it is shown and enabled, waiting or not.
    bool isOpen() const;
    // Whether an item takes presses: shown and enabled.
    static bool isPressable(VeMenuItem* item);

    bool m_bEnabled = false;
    int m_eState = kVeMenuStateWaiting;
    VeMenuItem* m_pSelectedItem = nullptr; // one of the children, not retained
};

} // namespace ve
