/*
 * Implements the bitmap-font text widget. Text set before any font is only stored. setFontFile
 * builds a new renderer for the font, marks the font as loaded and re-applies the stored text.
 * From then on, setText updates the renderer directly. Each change that can alter the text's
 * extent ends with fitRendererToSize. Cloning copies the font first and the text second.
 */
#include "engine/ui/LabelBMFont.h"

#include <cstring>

#include "engine/ui/ImageLoading.h"
#include "engine/ui/ObjectFactory.h"

namespace ve::ui {

VE_UI_REGISTER_CLASS(LabelBMFont, "LabelBMFont")

LabelBMFont* LabelBMFont::create() { return createWidgetOf<LabelBMFont>(); }

void LabelBMFont::initRenderer()
{
    m_pLabelBMFontRenderer = VeLabelBMFont::createEmpty();
    addRenderer(m_pLabelBMFontRenderer, -1);
}

VeNode* LabelBMFont::getRenderer() { return m_pLabelBMFontRenderer; }

const VeSize& LabelBMFont::getContentSize() const
{
    return m_pLabelBMFontRenderer ? m_pLabelBMFontRenderer->getContentSize() : VeSizeZero;
}

void LabelBMFont::setAnchorPoint(const VePoint& pt)
{
    VeNode::setAnchorPoint(pt);
    if (m_pLabelBMFontRenderer) m_pLabelBMFontRenderer->setAnchorPoint(pt);
}

void LabelBMFont::setFontFile(const char* fileName)
{
    // A null or empty name leaves the current font and renderer in place.
    if (!fileName || !*fileName) return;
    m_strFontFileName = fileName;
    // A fresh renderer per font: the old one's letters belong to the old page texture.
    if (m_pLabelBMFontRenderer) {
        removeRenderer(m_pLabelBMFontRenderer);
        m_pLabelBMFontRenderer = nullptr;
    }
    initRenderer();
    m_pLabelBMFontRenderer->initWithString("", m_strFontFileName.c_str(), -1.0f, kVeLabelBMFontAlignLeft,
                                           VePointZero);
    updateAnchorPoint();
    updateRendererRGBA();
    fitRendererToSize();
    m_bFontFileLoaded = true;
    // The stored text goes onto the new renderer, whose string is still empty. The same-text check
    // in setText therefore lets it through unless the text is empty as well.
    const std::string kept = m_strStringValue;
    setText(kept.c_str());
}

void LabelBMFont::setText(const char* value)
{
    if (!value) return;
    // The text shown already: laying it out again would change nothing on screen.
    if (m_bFontFileLoaded && m_strStringValue == value && std::strcmp(m_pLabelBMFontRenderer->getString(), value) == 0)
        return;
    m_strStringValue = value;
    // Without a loaded font the value only waits in m_strStringValue until setFontFile shows it.
    if (!m_bFontFileLoaded) return;
    m_pLabelBMFontRenderer->setString(value);
    fitRendererToSize();
}

void LabelBMFont::onSizeChanged()
{
    Widget::onSizeChanged();
    fitRendererToSize();
}

void LabelBMFont::fitRendererToSize() { fitTextRendererToSize(m_pLabelBMFontRenderer, m_bIgnoreSize, m_size); }

void LabelBMFont::updateRendererColor() { applyColorToRenderer(m_pLabelBMFontRenderer); }
void LabelBMFont::updateRendererOpacity() { applyOpacityToRenderer(m_pLabelBMFontRenderer); }
void LabelBMFont::updateRendererRGBA() { applyRGBAToRenderer(m_pLabelBMFontRenderer); }

void LabelBMFont::copyClassProperties(Widget* widget)
{
    auto* model = dynamic_cast<LabelBMFont*>(widget);
    if (!model) return;
    // The font comes first, because setText reaches the renderer only once a font is loaded. If
    // the model has no font, the text is only stored.
    setFontFile(model->m_strFontFileName.c_str());
    setText(model->m_strStringValue.c_str());
}

} // namespace ve::ui
