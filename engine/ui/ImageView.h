#pragma once
// A widget showing one image, as a plain sprite or as a nine-slice sprite stretched to the
// widget's size, taken from an image file or from a frame of a loaded sprite sheet.

#include "engine/ui/Widget.h"

namespace ve::ui {

class ImageView : public Widget {
public:
    ImageView() = default;
    static ImageView* create();
    static VeObject* newInstance() { return create(); }

    void setAnchorPoint(const VePoint& pt) override;
    const VeSize& getContentSize() const override { return m_imageTextureSize; }
    void setIgnoreSize(bool ignore) override;
    VeNode* getRenderer() override { return m_pImageRenderer; }
    std::string getDescription() const override { return "ImageView"; }

    void loadTexture(const char* fileName, int texType = UI_TEX_TYPE_LOCAL);
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return m_bScale9Enabled; }
    void setCapInsets(const VeRect& capInsets);
    const VeRect& getCapInsets() const { return m_capInsets; }
    void fitRendererToSize();

protected:
    void onSizeChanged() override;
    void initRenderer() override;
    void updateRendererColor() override { applyColorToRenderer(m_pImageRenderer); }
    void updateRendererOpacity() override { applyOpacityToRenderer(m_pImageRenderer); }
    void updateRendererRGBA() override { applyRGBAToRenderer(m_pImageRenderer); }
    void updateRendererFlipX() override;
    void updateRendererFlipY() override;
    Widget* createEmptyClone() override { return ImageView::create(); }
    void copyClassProperties(Widget* model) override;

    bool m_bScale9Enabled = false;
    bool m_bPrevIgnoreSize = true;
    VeRect m_capInsets;
    VeNode* m_pImageRenderer = nullptr;
    std::string m_strTextureFile;
    int m_eImageTexType = UI_TEX_TYPE_LOCAL;
    VeSize m_imageTextureSize;
};

} // namespace ve::ui
