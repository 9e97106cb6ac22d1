/*
 * Declares LoadingBar. It keeps the texture file, texture type, insets and percentage beside the
 * renderer, so the renderer can be rebuilt when nine-slice is switched.
 */
#pragma once
// A progress bar: one image showing a whole-number percentage of its length, filling from the
// left or from the right; a plain image is cropped, a nine-slice image stretched.

#include "engine/ui/Widget.h"

namespace ve::ui {

// LEFT anchors and grows the bar from its left end; RIGHT flips it and anchors it at the right
// end.
enum LoadingBarType { LOADING_BAR_DIR_LEFT = 0, LOADING_BAR_DIR_RIGHT = 1 };

class LoadingBar : public Widget {
public:
    LoadingBar() = default;
    static LoadingBar* create();
    static VeObject* newInstance() { return create(); }

    // Reports the loaded texture's size, not the widget's size.
    const VeSize& getContentSize() const override { return m_barRendererTextureSize; }
    void setIgnoreSize(bool ignore) override;
    VeNode* getRenderer() override { return m_pBarRenderer; }
    std::string getDescription() const override { return "LoadingBar"; }

    void setDirection(int direction);
    int getDirection() const { return m_eBarType; }
    void loadTexture(const char* name, int texType = UI_TEX_TYPE_LOCAL);
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return m_bScale9Enabled; }
    void setCapInsets(const VeRect& capInsets);
    const VeRect& getCapInsets() const { return m_capInsets; }
    void setPercent(int percent);
    int getPercent() const { return m_nPercent; }
    float getTotalLength() const { return m_fTotalLength; }
    void fitBarToSize();
    void setScale9Length();

protected:
    void onSizeChanged() override;
    void initRenderer() override;
    void updateRendererColor() override { applyColorToRenderer(m_pBarRenderer); }
    void updateRendererOpacity() override { applyOpacityToRenderer(m_pBarRenderer); }
    void updateRendererRGBA() override { applyRGBAToRenderer(m_pBarRenderer); }
    Widget* createEmptyClone() override { return LoadingBar::create(); }
    void copyClassProperties(Widget* model) override;

    void anchorByDirection();
    void positionByDirection();

    int m_eBarType = LOADING_BAR_DIR_LEFT;
    // A new bar starts full.
    int m_nPercent = 100;
    // 0 until fitBarToSize sets it; setPercent ignores calls while it is 0.
    float m_fTotalLength = 0.0f;
    VeNode* m_pBarRenderer = nullptr;
    int m_eRenderBarTexType = UI_TEX_TYPE_LOCAL;
    VeSize m_barRendererTextureSize;
    bool m_bScale9Enabled = false;
    bool m_bPrevIgnoreSize = true;
    VeRect m_capInsets;
    std::string m_strTextureFile;
};

} // namespace ve::ui
