#pragma once
// Base of every user-interface element: a node with a second child list that holds only
// widgets, a touch protocol reported to one listener as event numbers, bright and press
// states with hooks for the looks, a size of its own that may follow the parent's size,
// layout parameters, and colour, opacity and flips handed to the renderers by hooks.

#include "engine/core/VeArray.h"
#include "engine/core/VeGeometry.h"
#include "engine/core/VeNode.h"
#include "engine/input/VeTouch.h"
#include "engine/ui/LayoutParameter.h"

#include <string>

namespace ve::ui {

enum TouchEventType {
    TOUCH_EVENT_BEGAN = 0,
    TOUCH_EVENT_MOVED = 1,
    TOUCH_EVENT_ENDED = 2,
    TOUCH_EVENT_CANCELED = 3,
};

enum BrightStyle { BRIGHT_NONE = -1, BRIGHT_NORMAL = 0, BRIGHT_HIGHLIGHT = 1 };
enum WidgetType { WidgetTypeWidget = 0, WidgetTypeContainer = 1 };
enum SizeType { SIZE_ABSOLUTE = 0, SIZE_PERCENT = 1 };
enum PositionType { POSITION_ABSOLUTE = 0, POSITION_PERCENT = 1 };
// Where every image loader of the toolkit takes its image from.
enum TextureResType { UI_TEX_TYPE_LOCAL = 0, UI_TEX_TYPE_PLIST = 1 };

typedef void (VeObject::*SEL_TouchEvent)(VeObject* sender, TouchEventType type);
#define toucheventselector(_SELECTOR) static_cast<::ve::ui::SEL_TouchEvent>(&_SELECTOR)

class Widget : public VeNode {
public:
    Widget();
    ~Widget() override;
    static Widget* create();
    bool init() override;

    // Node operations the widget replaces.
    void setPosition(const VePoint& pos) override;
    const VeSize& getContentSize() const override { return m_size; }
    void addChildWithZOrderAndTag(VeNode* child, int zOrder, int tag) override;
    VeNode* getChildByTag(int tag) override;
    VeArray* getChildren() override { return m_pWidgetChildren; }
    unsigned int getChildrenCount() const override;
    void removeFromParent() override;
    void removeFromParentAndCleanup(bool cleanup) override;
    void removeChild(VeNode* child) override;
    void removeChildWithCleanup(VeNode* child, bool cleanup) override;
    void removeChildByTagWithCleanup(int tag, bool cleanup) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void sortAllChildren() override;
    void onEnter() override;
    void onExit() override;
    void visit() override;

    virtual void setEnabled(bool enabled);
    virtual void setTouchEnabled(bool enabled);
    virtual Widget* getChildByName(const char* name);
    virtual void addNode(VeNode* node);
    virtual void addNode(VeNode* node, int zOrder);
    virtual void addNode(VeNode* node, int zOrder, int tag);
    virtual VeNode* getNodeByTag(int tag);
    virtual VeArray* getNodes();
    virtual void removeNode(VeNode* node);
    virtual void removeNodeByTag(int tag);
    virtual void removeAllNodes();
    virtual void setFlipX(bool flipX);
    virtual bool isFlipX() const { return m_bFlipX; }
    virtual void setFlipY(bool flipY);
    virtual bool isFlipY() const { return m_bFlipY; }
    virtual void setColor(const VeColor3B& color);
    virtual void setOpacity(unsigned char opacity);
    virtual void onChildTouchEvent(int phase, Widget* sender, const VePoint& touchPoint);
    virtual void setSize(const VeSize& size);
    virtual void setSizePercent(const VePoint& percent);
    virtual const VeSize& getLayoutSize() { return m_size; }
    // Whether a point in GL coordinates lies on the widget's hit rectangle.
    bool hitTest(const VePoint& pt);
    // The rectangle, in the widget's own space, a touch must land in to reach it.
    virtual VeRect hitRect();
    virtual bool onTouchBegan(VeTouch* touch, VeEvent* event);
    virtual void onTouchMoved(VeTouch* touch, VeEvent* event);
    virtual void onTouchEnded(VeTouch* touch, VeEvent* event);
    virtual void onTouchCancelled(VeTouch* touch, VeEvent* event);
    virtual void setIgnoreSize(bool ignore);
    virtual VeNode* getRenderer() { return this; }
    virtual std::string getDescription() const { return "Widget"; }

    bool isEnabled() const { return m_bEnabled; }
    void setBright(bool bright);
    bool isBright() const { return m_bBright; }
    bool isTouchEnabled() const { return m_bTouchEnabled; }
    bool isFocused() const { return m_bFocused; }
    void setFocused(bool focused);
    void setBrightStyle(int style);
    int getBrightStyle() const { return m_eBrightStyle; }
    void addTouchEventListener(VeObject* target, SEL_TouchEvent selector);
    const char* getName() const { return m_strName.c_str(); }
    void setName(const char* name) { m_strName = name ? name : ""; }
    int getActionTag() const { return m_nActionTag; }
    void setActionTag(int tag) { m_nActionTag = tag; }
    int getWidgetType() const { return m_nWidgetType; }
    const VeSize& getSize() const { return m_size; }
    const VeSize& getCustomSize() const { return m_customSize; }
    bool isIgnoreContentAdaptWithSize() const { return m_bIgnoreSize; }
    int getSizeType() const { return m_eSizeType; }
    void setSizeType(int type) { m_eSizeType = type; }
    const VePoint& getSizePercent() const { return m_sizePercent; }
    int getPositionType() const { return m_ePositionType; }
    void setPositionType(int type) { m_ePositionType = type; }
    void setPositionPercent(const VePoint& percent);
    const VePoint& getPositionPercent() const { return m_positionPercent; }
    const VePoint& getTouchStartPos() const { return m_touchStartPos; }
    const VePoint& getTouchMovePos() const { return m_touchMovePos; }
    const VePoint& getTouchEndPos() const { return m_touchEndPos; }
    Widget* getParentWidget();
    float getLeftInParent();
    float getBottomInParent();
    float getRightInParent();
    float getTopInParent();
    void updateSizeAndPositionFromParent();
    void updateSizeAndPosition(const VeSize& parentSize);
    void updateAnchorPoint();
    bool isPointInsideClippingAncestors(const VePoint& pt);
    // Whether a touch beginning at pt (GL coordinates) would select this widget; changes nothing.
    bool takesTouchAt(const VePoint& pt);
    bool isAffectedByClipping() const { return m_bAffectedByClipping; }
    bool isHitted() const { return m_bHitted; }
    void dispatchTouchBegan() { dispatchTouchEvent(TOUCH_EVENT_BEGAN); }
    void dispatchTouchMoved() { dispatchTouchEvent(TOUCH_EVENT_MOVED); }
    void dispatchTouchEnded() { dispatchTouchEvent(TOUCH_EVENT_ENDED); }
    void dispatchTouchCanceled() { dispatchTouchEvent(TOUCH_EVENT_CANCELED); }
    void setLayoutParameter(LayoutParameter* parameter);
    LayoutParameter* getLayoutParameter(int type);
    Widget* clone();
    void copyProperties(Widget* model);
    void applyColorToRenderer(VeNode* renderer);
    void applyOpacityToRenderer(VeNode* renderer);
    void applyRGBAToRenderer(VeNode* renderer);
    const VeColor3B& getColor() const { return m_color; }
    unsigned char getOpacity() const { return m_cOpacity; }

protected:
    // The slot of a layout type, or null for a type there is none of.
    LayoutParameter** layoutParameterSlot(int type);
    virtual void onSizeChanged();
    virtual void initRenderer() {}
    virtual void onPressStateNormal() {}
    virtual void onPressStatePressed() {}
    virtual void onPressStateDisabled() {}
    virtual void updateRendererColor() {}
    virtual void updateRendererOpacity() {}
    virtual void updateRendererRGBA() {}
    virtual void updateRendererFlipX() {}
    virtual void updateRendererFlipY() {}
    virtual Widget* createEmptyClone() { return Widget::create(); }
    virtual void copyClassProperties(Widget* model) {}
    virtual void cloneChildrenFrom(Widget* model);

    // The containers and renderers every widget has, and its normal look: the start of init.
    void initWidgetParts();
    // For widgets with a nine-slice mode, which never ignore their size while it is on:
    // switching the mode on turns ignoring off and remembers the earlier setting, switching it
    // off brings that setting back.
    void switchIgnoreSizeForScale9(bool scale9, bool& prevIgnoreSize);
    // Their setIgnoreSize: refused while nine-slice is on, else remembered as the setting.
    void setIgnoreSizeUnlessScale9(bool ignore, bool scale9, bool& prevIgnoreSize);
    // The size the parent gives: a parent widget's layout size, or a plain parent's content size.
    VeSize parentSizeForChildren(bool layoutSize);
    // Renderers and other drawing nodes are plain node children, outside the widget list.
    void addRenderer(VeNode* renderer, int zOrder) { VeNode::addChildWithZOrderAndTag(renderer, zOrder, -1); }
    void removeRenderer(VeNode* renderer) { VeNode::removeChildWithCleanup(renderer, true); }
    void dispatchTouchEvent(TouchEventType type);
    // Whether this widget and every ancestor node are visible.
    bool isVisibleInTree();

    bool m_bEnabled = true;
    bool m_bBright = true;
    bool m_bTouchEnabled = false;
    bool m_bFocused = false;
    int m_eBrightStyle = BRIGHT_NONE;
    VePoint m_touchStartPos;
    VePoint m_touchMovePos;
    VePoint m_touchEndPos;
    VeObject* m_pTouchEventListener = nullptr;
    SEL_TouchEvent m_pfnTouchEventSelector = nullptr;
    std::string m_strName = "default";
    int m_nWidgetType = WidgetTypeWidget;
    int m_nActionTag = 0;
    VeSize m_size;
    VeSize m_customSize;
    bool m_bIgnoreSize = false;
    bool m_bAffectedByClipping = false;
    int m_eSizeType = SIZE_ABSOLUTE;
    VePoint m_sizePercent;
    int m_ePositionType = POSITION_ABSOLUTE;
    VePoint m_positionPercent;
    bool m_bReorderWidgetChildDirty = true;
    bool m_bHitted = false;
    VeArray* m_pWidgetChildren = nullptr;
    // One parameter per layout type (none, linear, relative), retained; a widget has one or two,
    // and a layout read makes hundreds of widgets.
    LayoutParameter* m_layoutParameters[LAYOUT_PARAMETER_RELATIVE + 1] = {};
    VeArray* m_pNodes = nullptr;
    VeColor3B m_color = veWHITE;
    unsigned char m_cOpacity = 255;
    bool m_bFlipX = false;
    bool m_bFlipY = false;

    friend class TouchGroup;
};

// Makes T, runs init, autoreleases; null when init fails. Shared by every widget's create.
template <class T>
T* createWidgetOf()
{
    auto* w = new T();
    if (w->init()) {
        w->autorelease();
        return w;
    }
    w->release();
    return nullptr;
}

} // namespace ve::ui
