/*
 * Declares the character-map text widget and the renderer it owns. UIVeLabelAtlas lets the
 * engine's character-map label be created empty, configured later from std::string settings, and
 * skip drawing while it has no atlas. LabelAtlas keeps the string, map file, cell size and start
 * character next to that renderer, so a clone can rebuild the same label.
 */
#pragma once
// A text widget drawn from a character map: equal cells of one image in character order.
// Its renderer is a character-map label that may exist before it has any image.

#include "engine/render/VeLabelAtlas.h"
#include "engine/ui/Widget.h"

namespace ve::ui {

class UIVeLabelAtlas : public VeLabelAtlas {
public:
    UIVeLabelAtlas() = default;
    static UIVeLabelAtlas* create();

    void setProperties(const std::string& stringValue, const std::string& charMapFile, unsigned int itemWidth,
                       unsigned int itemHeight, unsigned int startCharMap);
    void draw() override;
    void updateDisplayedOpacity(unsigned char opacity) override;
};

class LabelAtlas : public Widget {
public:
    LabelAtlas() = default;
    static LabelAtlas* create();
    static VeObject* newInstance() { return create(); }

    void setAnchorPoint(const VePoint& pt) override;
    const VeSize& getContentSize() const override;
    VeNode* getRenderer() override;
    std::string getDescription() const override { return "LabelAtlas"; }

    void setAtlasProperties(const std::string& stringValue, const std::string& charMapFile, int itemWidth,
                            int itemHeight, const std::string& startCharMap);
    void setStringValue(const std::string& value);
    const char* getStringValue() const { return m_strStringValue.c_str(); }
    void fitRendererToSize();

protected:
    void onSizeChanged() override;
    void initRenderer() override;
    void updateRendererColor() override;
    void updateRendererOpacity() override;
    void updateRendererRGBA() override;
    Widget* createEmptyClone() override { return LabelAtlas::create(); }
    void copyClassProperties(Widget* model) override;

    // Created in initRenderer. setAtlasProperties and setStringValue use it without a null check,
    // so initRenderer must have run first.
    UIVeLabelAtlas* m_pLabelAtlasRenderer = nullptr;
    std::string m_strStringValue;
    std::string m_strCharMapFileName;
    int m_nItemWidth = 0;
    int m_nItemHeight = 0;
    // Only its first character is used, as the code of the first cell in the map.
    std::string m_strStartCharMap;
};

} // namespace ve::ui
