/*
 * Declares the check box, its selection event codes and the member-function selector through which
 * it reports a change. The widget keeps one renderer per Part, along with a parallel file name and
 * texture kind for each, so images can be reloaded when the widget is cloned. A listener is a
 * VeObject target paired with a selector. The protected helpers loadPart and fitPart carry the
 * work shared by the five public loaders and by size changes.
 */
#pragma once
// A two-state toggle drawn from five images: the box, the box while pressed, the cross shown
// while selected, and disabled versions of the box and the cross. A tap released inside
// toggles it and reports the new state to the select listener.

#include "engine/ui/Widget.h"

namespace ve::ui {

// The code passed to the listener after a toggle: SELECTED (0) when the cross is turned on,
// UNSELECTED (1) when it is turned off.
enum CheckBoxEventType { CHECKBOX_STATE_EVENT_SELECTED = 0, CHECKBOX_STATE_EVENT_UNSELECTED = 1 };

// A pointer to a VeObject member function; the handler receives the check box as sender, plus the
// new state.
typedef void (VeObject::*SEL_SelectedStateEvent)(VeObject* sender, CheckBoxEventType type);
// Casts a member of a VeObject subclass to the base selector type so that it can be stored in the
// check box.
#define checkboxselectedeventselector(_SELECTOR) static_cast<::ve::ui::SEL_SelectedStateEvent>(&_SELECTOR)

class CheckBox : public Widget {
public:
    CheckBox() = default;
    ~CheckBox() override;
    static CheckBox* create();
    static VeObject* newInstance() { return create(); }
    bool init() override;

    void setAnchorPoint(const VePoint& pt) override;
    const VeSize& getContentSize() const override;
    void onTouchEnded(VeTouch* touch, VeEvent* event) override;
    VeNode* getRenderer() override;
    std::string getDescription() const override { return "CheckBox"; }

    void loadTextures(const char* backGround, const char* backGroundSelected, const char* cross,
                      const char* backGroundDisabled, const char* frontCrossDisabled, int texType = UI_TEX_TYPE_LOCAL);
    void loadBackGroundBoxTexture(const char* name, int texType = UI_TEX_TYPE_LOCAL);
    void loadBackGroundBoxSelectedTexture(const char* name, int texType = UI_TEX_TYPE_LOCAL);
    void loadFrontCrossTexture(const char* name, int texType = UI_TEX_TYPE_LOCAL);
    void loadBackGroundBoxDisabledTexture(const char* name, int texType = UI_TEX_TYPE_LOCAL);
    void loadFrontCrossDisabledTexture(const char* name, int texType = UI_TEX_TYPE_LOCAL);
    void setSelectedState(bool selected);
    bool getSelectedState() const { return m_bSelected; }
    void addSelectEventListener(VeObject* target, SEL_SelectedStateEvent selector);

protected:
    // The five images in drawing order.
    enum Part { kBox, kBoxSelected, kCross, kBoxDisabled, kCrossDisabled, kPartCount };

    void onSizeChanged() override;
    void initRenderer() override;
    void onPressStateNormal() override;
    void onPressStatePressed() override;
    void onPressStateDisabled() override;
    void updateRendererColor() override;
    void updateRendererOpacity() override;
    void updateRendererRGBA() override;
    void updateRendererFlipX() override;
    void updateRendererFlipY() override;
    Widget* createEmptyClone() override { return CheckBox::create(); }
    void copyClassProperties(Widget* model) override;

    // Loads one part by its Part index; CheckBox.cpp uses it for single loads and for cloning.
    void loadPart(int part, const char* name, int texType);
    void fitPart(int part);
    void selectedEvent(CheckBoxEventType type);

    // Indexed by Part and null until initRenderer fills it.
    VeNode* m_pParts[kPartCount] = {};
    // Starts true so that init's setSelectedState(false) passes the equality check and actually
    // hides the cross.
    bool m_bSelected = true;
    VeObject* m_pSelectEventListener = nullptr;
    SEL_SelectedStateEvent m_pfnSelectEventSelector = nullptr;
    // Kept in step with m_pParts; the kind and name of each part's last loaded image.
    int m_eTexTypes[kPartCount] = {};
    std::string m_strFileNames[kPartCount];
};

} // namespace ve::ui
