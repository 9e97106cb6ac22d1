/*
 * Implements the character-map text widget and its renderer subclass. The widget creates one
 * renderer in initRenderer, forwards its anchor, colour and opacity to it, and reports the
 * renderer's content size as its own. setAtlasProperties records every setting for cloning and
 * passes them to the renderer. setStringValue reaches the renderer only once a character map has
 * given it a texture atlas. Each change that can alter the text's extent ends with
 * fitRendererToSize, so the renderer stays fitted to the widget.
 */
#include "engine/ui/LabelAtlas.h"

#include "engine/ui/ImageLoading.h"
#include "engine/ui/ObjectFactory.h"

namespace ve::ui {

// Registers the class with the object factory under this name.
VE_UI_REGISTER_CLASS(LabelAtlas, "LabelAtlas")

UIVeLabelAtlas* UIVeLabelAtlas::create()
{
    auto* label = new UIVeLabelAtlas();
    label->autorelease();
    return label;
}

void UIVeLabelAtlas::setProperties(const std::string& stringValue, const std::string& charMapFile,
                                   unsigned int itemWidth, unsigned int itemHeight, unsigned int startCharMap)
{
    initWithCharMapFile(stringValue.c_str(), charMapFile.c_str(), itemWidth, itemHeight, startCharMap);
}

void UIVeLabelAtlas::draw()
{
    // The atlas stays null until setProperties loads a character map, so drawing is skipped before
    // then.
    if (m_pTextureAtlas) VeAtlasNode::draw();
}

// The opacity handed down becomes the node's own opacity.
void UIVeLabelAtlas::updateDisplayedOpacity(unsigned char opacity) { VeAtlasNode::setOpacity(opacity); }

LabelAtlas* LabelAtlas::create() { return createWidgetOf<LabelAtlas>(); }

void LabelAtlas::initRenderer()
{
    m_pLabelAtlasRenderer = UIVeLabelAtlas::create();
    addRenderer(m_pLabelAtlasRenderer, -1);
}

VeNode* LabelAtlas::getRenderer() { return m_pLabelAtlasRenderer; }

const VeSize& LabelAtlas::getContentSize() const
{
    // Before initRenderer runs there is no renderer, and the size reads as zero.
    return m_pLabelAtlasRenderer ? m_pLabelAtlasRenderer->getContentSize() : VeSizeZero;
}

void LabelAtlas::setAnchorPoint(const VePoint& pt)
{
    // The widget and the renderer keep the same anchor, so the renderer lines up with the widget's
    // box.
    VeNode::setAnchorPoint(pt);
    if (m_pLabelAtlasRenderer) m_pLabelAtlasRenderer->setAnchorPoint(pt);
}

void LabelAtlas::setAtlasProperties(const std::string& stringValue, const std::string& charMapFile, int itemWidth,
                                    int itemHeight, const std::string& startCharMap)
{
    m_strStringValue = stringValue;
    m_strCharMapFileName = charMapFile;
    m_nItemWidth = itemWidth;
    m_nItemHeight = itemHeight;
    m_strStartCharMap = startCharMap;
    // Only the first character of startCharMap counts, as the code of the map's first cell. For
    // example, "0" gives 48, and an empty string gives 0.
    const int start = startCharMap.empty() ? 0 : static_cast<signed char>(startCharMap[0]);
    m_pLabelAtlasRenderer->setProperties(stringValue, charMapFile, static_cast<unsigned int>(itemWidth),
                                         static_cast<unsigned int>(itemHeight), static_cast<unsigned int>(start));
    // The renderer has just been re-initialised, so the anchor and the fit are applied again.
    updateAnchorPoint();
    fitRendererToSize();
}

void LabelAtlas::setStringValue(const std::string& value)
{
    m_strStringValue = value;
    // Before a character map is set there is nothing to draw the text with: keep it only.
    if (!m_pLabelAtlasRenderer->getTextureAtlas()) return;
    m_pLabelAtlasRenderer->setString(value.c_str());
    fitRendererToSize();
}

void LabelAtlas::onSizeChanged()
{
    Widget::onSizeChanged();
    fitRendererToSize();
}

// Called after text, map or size changes, so the renderer follows both the widget size and the
// ignore-size setting.
void LabelAtlas::fitRendererToSize() { fitTextRendererToSize(m_pLabelAtlasRenderer, m_bIgnoreSize, m_size); }

void LabelAtlas::updateRendererColor() { applyColorToRenderer(m_pLabelAtlasRenderer); }
void LabelAtlas::updateRendererOpacity() { applyOpacityToRenderer(m_pLabelAtlasRenderer); }
void LabelAtlas::updateRendererRGBA() { applyRGBAToRenderer(m_pLabelAtlasRenderer); }

void LabelAtlas::copyClassProperties(Widget* widget)
{
    auto* model = dynamic_cast<LabelAtlas*>(widget);
    // A model of another widget class contributes nothing.
    if (!model) return;
    // Replays the model's stored settings, which loads the same map and shows the same text.
    setAtlasProperties(model->m_strStringValue, model->m_strCharMapFileName, model->m_nItemWidth,
                       model->m_nItemHeight, model->m_strStartCharMap);
}

} // namespace ve::ui
