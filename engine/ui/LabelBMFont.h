#pragma once
// A text widget drawn in a bitmap font described by a .fnt file. The text may be set before any
// font: it is kept and shown once a font is loaded. Each font load makes a fresh renderer.

#include "engine/label/VeLabelBMFont.h"
#include "engine/ui/Widget.h"

namespace ve::ui {

class LabelBMFont : public Widget {
public:
    LabelBMFont() = default;
    static LabelBMFont* create();
    static VeObject* newInstance() { return create(); }

    void setAnchorPoint(const VePoint& pt) override;
    const VeSize& getContentSize() const override;
    VeNode* getRenderer() override;
    std::string getDescription() const override { return "LabelBMFont"; }

    void setFontFile(const char* fileName);
    void setText(const char* value);
    const char* getStringValue() const { return m_strStringValue.c_str(); }
    const std::string& getFontFile() const { return m_strFontFileName; }
    bool isFontFileLoaded() const { return m_bFontFileLoaded; }
    void fitRendererToSize();

protected:
    void onSizeChanged() override;
    void initRenderer() override;
    void updateRendererColor() override;
    void updateRendererOpacity() override;
    void updateRendererRGBA() override;
    Widget* createEmptyClone() override { return LabelBMFont::create(); }
    void copyClassProperties(Widget* model) override;

    VeLabelBMFont* m_pLabelBMFontRenderer = nullptr;
    bool m_bFontFileLoaded = false;
    std::string m_strFontFileName;
    std::string m_strStringValue;
};

} // namespace ve::ui
