/*
 * Implements a text widget around one VeLabelTTF renderer. Every setter that can change the
 * rendered text calls fitRendererToSize, which either lets the widget take the label's size or
 * gives the label the widget's size as its dimensions and scales it to fit. The fit records the
 * resulting scales as the normal scales, and the press-state hooks restore them or enlarge them
 * while touch scaling is on. Cloning replays font, text and layout settings through the same
 * setters.
 */
#include "engine/ui/Label.h"

#include "engine/label/VeLabelTTF.h"
#include "engine/ui/ObjectFactory.h"

namespace ve::ui {

VE_UI_REGISTER_CLASS(Label, "Label")

Label* Label::create() { return createWidgetOf<Label>(); }

void Label::initRenderer()
{
    m_pLabelRenderer = VeLabelTTF::create();
    addRenderer(m_pLabelRenderer, -1);
}

VeNode* Label::getRenderer() { return m_pLabelRenderer; }

const VeSize& Label::getContentSize() const
{
    return m_pLabelRenderer ? m_pLabelRenderer->getContentSize() : VeSizeZero;
}

void Label::setAnchorPoint(const VePoint& pt)
{
    VeNode::setAnchorPoint(pt);
    if (m_pLabelRenderer) m_pLabelRenderer->setAnchorPoint(pt);
}

void Label::setText(const std::string& text)
{
    // Each setter refits, because new text, font or layout changes the renderer's content size.
    m_pLabelRenderer->setString(text.c_str());
    fitRendererToSize();
}

const char* Label::getStringValue() { return m_pLabelRenderer->getString(); }

void Label::setFontSize(int size)
{
    // Kept as an int here but passed as a float to the renderer; the stored value is what a clone
    // copies.
    m_nFontSize = size;
    m_pLabelRenderer->setFontSize(static_cast<float>(size));
    fitRendererToSize();
}

void Label::setFontName(const std::string& name)
{
    m_strFontName = name;
    m_pLabelRenderer->setFontName(name.c_str());
    fitRendererToSize();
}

void Label::setTextAreaSize(const VeSize& size)
{
    m_pLabelRenderer->setDimensions(size);
    fitRendererToSize();
}

void Label::setTextHorizontalAlignment(int alignment)
{
    m_pLabelRenderer->setHorizontalAlignment(alignment);
    fitRendererToSize();
}

void Label::setTextVerticalAlignment(int alignment)
{
    m_pLabelRenderer->setVerticalAlignment(alignment);
    fitRendererToSize();
}

void Label::onSizeChanged()
{
    Widget::onSizeChanged();
    fitRendererToSize();
}

void Label::fitRendererToSize()
{
    if (m_bIgnoreSize) {
        // Clears the renderer's dimensions, then the widget adopts the label's own size; the
        // normal scales go back to 1 for the press hooks.
        m_pLabelRenderer->setDimensions(VeSizeZero);
        m_pLabelRenderer->setScale(1.0f);
        m_size = m_pLabelRenderer->getContentSize();
        m_fNormalScaleX = m_fNormalScaleY = 1.0f;
        return;
    }
    m_pLabelRenderer->setDimensions(m_size);
    const VeSize content = m_pLabelRenderer->getContentSize();
    // With no content, e.g. empty text, the label keeps scale 1 and the earlier normal scales are
    // left as they were.
    if (content.width <= 0.0f || content.height <= 0.0f) {
        m_pLabelRenderer->setScale(1.0f);
        return;
    }
    // For example, a 100x30 widget with 50x30 content gives scales 2 and 1; these become the
    // scales the press hooks return to.
    m_fNormalScaleX = m_size.width / content.width;
    m_fNormalScaleY = m_size.height / content.height;
    m_pLabelRenderer->setScaleX(m_fNormalScaleX);
    m_pLabelRenderer->setScaleY(m_fNormalScaleY);
}

void Label::onPressStateNormal()
{
    // Without touch scaling, press states leave the renderer's scale alone.
    if (!m_bTouchScaleEnabled) return;
    m_pLabelRenderer->setScaleX(m_fNormalScaleX);
    m_pLabelRenderer->setScaleY(m_fNormalScaleY);
}

void Label::onPressStatePressed()
{
    if (!m_bTouchScaleEnabled) return;
    // The offset is added to both axes, e.g. normal scales 2 and 1 with an offset of 0.2 become
    // 2.2 and 1.2.
    m_pLabelRenderer->setScaleX(m_fNormalScaleX + m_fPressedScaleOffset);
    m_pLabelRenderer->setScaleY(m_fNormalScaleY + m_fPressedScaleOffset);
}

void Label::updateRendererColor() { applyColorToRenderer(m_pLabelRenderer); }
void Label::updateRendererOpacity() { applyOpacityToRenderer(m_pLabelRenderer); }
void Label::updateRendererRGBA() { applyRGBAToRenderer(m_pLabelRenderer); }
void Label::updateRendererFlipX() { m_pLabelRenderer->setFlipX(m_bFlipX); }
void Label::updateRendererFlipY() { m_pLabelRenderer->setFlipY(m_bFlipY); }

void Label::copyClassProperties(Widget* widget)
{
    auto* model = dynamic_cast<Label*>(widget);
    if (!model) return;
    // The alignments and dimensions are read from the model's renderer, because this class keeps
    // no copy of them.
    VeLabelTTF* r = model->m_pLabelRenderer;
    // Font name and size come before the text, and the area size comes last, so the final refit
    // sees every setting.
    setFontName(model->m_strFontName);
    setFontSize(model->m_nFontSize);
    setText(model->getStringValue());
    setTouchScaleEnabled(model->m_bTouchScaleEnabled);
    setTextHorizontalAlignment(r->getHorizontalAlignment());
    setTextVerticalAlignment(r->getVerticalAlignment());
    setTextAreaSize(r->getDimensions());
}

} // namespace ve::ui
