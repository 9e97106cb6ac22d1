/*
 * Declares a text widget that shows its text through one system-font label renderer. The widget
 * keeps its own font name, font size and touch-scale settings, so they can be read back and
 * carried to clones. The protected overrides are the Widget hooks for size, press state, colour,
 * opacity and flip changes.
 */
#pragma once
// The text widget: one system-font label as renderer, kept scaled to the widget's size, and
// shown larger while pressed when touch scale is on.

#include "engine/ui/Widget.h"

namespace ve {
class VeLabelTTF;
}

namespace ve::ui {

class Label : public Widget {
public:
    Label() = default;
    static Label* create();
    static VeObject* newInstance() { return create(); }

    void setAnchorPoint(const VePoint& pt) override;
    const VeSize& getContentSize() const override;
    VeNode* getRenderer() override;
    std::string getDescription() const override { return "Label"; }

    void setText(const std::string& text);
    const char* getStringValue();
    void setFontSize(int size);
    int getFontSize() const { return m_nFontSize; }
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return m_strFontName; }
    void setTextAreaSize(const VeSize& size);
    void setTextHorizontalAlignment(int alignment);
    void setTextVerticalAlignment(int alignment);
    void setTouchScaleEnabled(bool enabled) { m_bTouchScaleEnabled = enabled; }
    bool isTouchScaleEnabled() const { return m_bTouchScaleEnabled; }
    void fitRendererToSize();

protected:
    void onSizeChanged() override;
    void initRenderer() override;
    void onPressStateNormal() override;
    void onPressStatePressed() override;
    // The disabled state leaves the renderer as it is, because the override is empty.
    void onPressStateDisabled() override {}
    void updateRendererColor() override;
    void updateRendererOpacity() override;
    void updateRendererRGBA() override;
    void updateRendererFlipX() override;
    void updateRendererFlipY() override;
    // A clone starts as a fresh Label, and copyClassProperties then brings this class's settings
    // over from the model.
    Widget* createEmptyClone() override { return Label::create(); }
    void copyClassProperties(Widget* model) override;

    bool m_bTouchScaleEnabled = false;
    float m_fNormalScaleX = 1.0f;
    float m_fNormalScaleY = 1.0f;
    // A new label uses this font name and size until they are changed.
    std::string m_strFontName = "Thonburi";
    int m_nFontSize = 10;
    float m_fPressedScaleOffset = 0.5f;
    VeLabelTTF* m_pLabelRenderer = nullptr;
};

} // namespace ve::ui
