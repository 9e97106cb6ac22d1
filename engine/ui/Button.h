/*
 * Declares a push button that keeps three parallel sets of image state (normal, pressed,
 * disabled), each with its own renderer, file name, texture kind, cap insets and texture size,
 * plus a title label and per-state scale factors. The single-state loaders and cap-inset setters
 * each touch one set, while loadTextures takes all three names at once. The shared
 * loadStateTexture takes references to one state's stored name, kind and size, so one routine can
 * fill any of them. The class overrides Widget's hooks for size changes, press states, color,
 * opacity, flips and cloning.
 */
#pragma once
// The push button: normal, pressed and disabled images (plain or nine-slice), a title over
// them, and an optional zoom while pressed. Taps reach the widget touch listener.

#include "engine/ui/Widget.h"

namespace ve {
// A forward declaration is enough because the header only holds and returns pointers to the title
// label.
class VeLabelTTF;
}

namespace ve::ui {

class Button : public Widget {
public:
    Button() = default;
    static Button* create();
    // Lets a Button be made through a plain function that returns VeObject*, going through
    // create() like every other path.
    static VeObject* newInstance() { return create(); }
    bool init() override;

    void setAnchorPoint(const VePoint& pt) override;
    // Reports the normal image's size, not the widget size and not the pressed or disabled image's
    // size.
    const VeSize& getContentSize() const override { return m_normalTextureSize; }
    void setIgnoreSize(bool ignore) override;
    VeNode* getRenderer() override;
    std::string getDescription() const override { return "Button"; }
    virtual void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return m_bScale9Enabled; }

    // The default kind loads from a file; the kinds are the ones loadImageInto understands.
    void loadTextureNormal(const char* name, int texType = UI_TEX_TYPE_LOCAL);
    void loadTexturePressed(const char* name, int texType = UI_TEX_TYPE_LOCAL);
    void loadTextureDisabled(const char* name, int texType = UI_TEX_TYPE_LOCAL);
    void loadTextures(const char* normal, const char* pressed, const char* disabled, int texType = UI_TEX_TYPE_LOCAL);
    void setCapInsets(const VeRect& capInsets);
    void setCapInsetsNormalRenderer(const VeRect& capInsets);
    void setCapInsetsPressedRenderer(const VeRect& capInsets);
    void setCapInsetsDisabledRenderer(const VeRect& capInsets);
    // Only stores the flag; nothing is redrawn here.
    void setPressedActionEnabled(bool enabled) { m_bPressedActionEnabled = enabled; }
    void setTitleText(const std::string& text);
    const char* getTitleText();
    void setTitleColor(const VeColor3B& color);
    const VeColor3B& getTitleColor();
    void setTitleFontSize(float size);
    float getTitleFontSize();
    void setTitleFontName(const char* name);
    const char* getTitleFontName();

    VeNode* getNormalRenderer() const { return m_pNormalRenderer; }
    VeNode* getPressedRenderer() const { return m_pPressedRenderer; }
    VeNode* getDisabledRenderer() const { return m_pDisabledRenderer; }
    VeLabelTTF* getTitleRenderer() const { return m_pTitleRenderer; }

protected:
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
    // A clone starts as a fresh Button from create(), so init runs before any properties are
    // copied in.
    Widget* createEmptyClone() override { return Button::create(); }
    void copyClassProperties(Widget* model) override;

    void normalTextureScaleChangedWithSize();
    void pressedTextureScaleChangedWithSize();
    void disabledTextureScaleChangedWithSize();
    // Load one state's image and refresh what depends on it.
    void loadStateTexture(VeNode* renderer, std::string& storedName, int& storedType, const char* name,
                          int texType, const VeRect& capInsets, VeSize& textureSize);

    // Null until the renderers are built; the getters below return them as they are.
    VeNode* m_pNormalRenderer = nullptr;
    VeNode* m_pPressedRenderer = nullptr;
    VeNode* m_pDisabledRenderer = nullptr;
    VeLabelTTF* m_pTitleRenderer = nullptr;
    // The stored names and kinds are what a clone replays to load the same images.
    std::string m_strNormalFileName;
    std::string m_strPressedFileName;
    std::string m_strDisabledFileName;
    bool m_bPrevIgnoreSize = true;
    bool m_bScale9Enabled = false;
    VeRect m_capInsetsNormal;
    VeRect m_capInsetsPressed;
    VeRect m_capInsetsDisabled;
    int m_eNormalTexType = UI_TEX_TYPE_LOCAL;
    int m_ePressedTexType = UI_TEX_TYPE_LOCAL;
    int m_eDisabledTexType = UI_TEX_TYPE_LOCAL;
    VeSize m_normalTextureSize;
    VeSize m_pressedTextureSize;
    VeSize m_disabledTextureSize;
    bool m_bPressedActionEnabled = false;
    float m_fNormalScaleX = 1.0f;
    float m_fNormalScaleY = 1.0f;
    float m_fPressedScaleX = 1.0f;
    float m_fPressedScaleY = 1.0f;
    bool m_bPressedTextureLoaded = false;
};

} // namespace ve::ui
