/*
 * Draws a progress bar with one renderer. initRenderer creates it anchored at its left middle. The
 * direction sets the anchor, the flip of a plain sprite, and a position half the total length to
 * either side of the origin. fitBarToSize takes the total length from the widget width, or from
 * the texture width when size is ignored. setPercent then crops a plain sprite or sets a
 * nine-slice width.
 */
#include "engine/ui/LoadingBar.h"

#include "engine/render/VeSprite.h"
#include "engine/ui/ImageLoading.h"
#include "engine/ui/ObjectFactory.h"
#include "engine/ui/VeScale9Sprite.h"

namespace ve::ui {

VE_UI_REGISTER_CLASS(LoadingBar, "LoadingBar")

LoadingBar* LoadingBar::create() { return createWidgetOf<LoadingBar>(); }

void LoadingBar::initRenderer()
{
    m_pBarRenderer = makeImageRenderer(false);
    addRenderer(m_pBarRenderer, -1);
    m_pBarRenderer->setAnchorPoint(VePoint(0.0f, 0.5f));
}

void LoadingBar::anchorByDirection()
{
    switch (m_eBarType) {
    case LOADING_BAR_DIR_LEFT:
        m_pBarRenderer->setAnchorPoint(VePoint(0.0f, 0.5f));
        // The flip and the VeSprite cast apply only to a plain image, which is the renderer kind
        // when nine-slice is off.
        if (!m_bScale9Enabled) static_cast<VeSprite*>(m_pBarRenderer)->setFlipX(false);
        break;
    case LOADING_BAR_DIR_RIGHT:
        m_pBarRenderer->setAnchorPoint(VePoint(1.0f, 0.5f));
        if (!m_bScale9Enabled) static_cast<VeSprite*>(m_pBarRenderer)->setFlipX(true);
        break;
    default: break;
    }
}

void LoadingBar::positionByDirection()
{
    switch (m_eBarType) {
    case LOADING_BAR_DIR_LEFT: m_pBarRenderer->setPosition(VePoint(-m_fTotalLength * 0.5f, 0.0f)); break;
    case LOADING_BAR_DIR_RIGHT: m_pBarRenderer->setPosition(VePoint(m_fTotalLength * 0.5f, 0.0f)); break;
    default: break;
    }
}

void LoadingBar::setDirection(int direction)
{
    if (direction == m_eBarType) return;
    m_eBarType = direction;
    anchorByDirection();
    positionByDirection();
}

void LoadingBar::loadTexture(const char* name, int texType)
{
    // A null or empty name keeps the current texture. When setScale9Enabled reloads an empty
    // stored name, the new renderer stays empty.
    if (!name || !*name) return;
    m_eRenderBarTexType = texType;
    m_strTextureFile = name;
    loadImageInto(m_pBarRenderer, m_bScale9Enabled, name, texType, m_capInsets);
    applyRGBAToRenderer(m_pBarRenderer);
    // The texture size is read after loading and feeds the cropping and the fitting.
    m_barRendererTextureSize = m_pBarRenderer->getContentSize();
    anchorByDirection();
    fitBarToSize();
}

void LoadingBar::setScale9Enabled(bool enabled)
{
    if (enabled == m_bScale9Enabled) return;
    m_bScale9Enabled = enabled;
    // The old renderer is dropped and one of the other kind is built and reloaded from the stored
    // file. The insets and the percentage are then applied again to it.
    removeRenderer(m_pBarRenderer);
    m_pBarRenderer = makeImageRenderer(m_bScale9Enabled);
    loadTexture(m_strTextureFile.c_str(), m_eRenderBarTexType);
    addRenderer(m_pBarRenderer, -1);
    switchIgnoreSizeForScale9(m_bScale9Enabled, m_bPrevIgnoreSize);
    setCapInsets(m_capInsets);
    setPercent(m_nPercent);
}

void LoadingBar::setIgnoreSize(bool ignore)
{
    setIgnoreSizeUnlessScale9(ignore, m_bScale9Enabled, m_bPrevIgnoreSize);
}

void LoadingBar::setCapInsets(const VeRect& capInsets)
{
    m_capInsets = capInsets;
    setRendererCapInsets(m_pBarRenderer, m_bScale9Enabled, capInsets);
}

void LoadingBar::setPercent(int percent)
{
    // Values outside 0 to 100, or any call before a total length is known, are ignored and not
    // stored: setPercent(150) changes nothing.
    if (percent < 0 || percent > 100 || m_fTotalLength <= 0.0f) return;
    m_nPercent = percent;
    const float fraction = static_cast<float>(percent) / 100.0f;
    if (m_bScale9Enabled) {
        setScale9Length();
    } else {
        cropSpriteWidth(m_pBarRenderer, m_barRendererTextureSize.width, fraction);
    }
}

void LoadingBar::setScale9Length()
{
    // For example, 60% of a total length of 300 gives a width of 180, at the widget's height.
    const float length = static_cast<float>(m_nPercent) / 100.0f * m_fTotalLength;
    static_cast<extension::VeScale9Sprite*>(m_pBarRenderer)->setPreferredSize(VeSize(length, m_size.height));
}

void LoadingBar::onSizeChanged()
{
    Widget::onSizeChanged();
    fitBarToSize();
}

void LoadingBar::fitBarToSize()
{
    // With size not ignored, the bar spans the widget width. A zero-sized texture resets the scale
    // and returns without positioning.
    if (!m_bIgnoreSize) {
        m_fTotalLength = m_size.width;
        if (m_bScale9Enabled) {
            setScale9Length();
        } else {
            const VeSize t = m_barRendererTextureSize;
            if (t.width <= 0.0f || t.height <= 0.0f) {
                m_pBarRenderer->setScale(1.0f);
                return;
            }
            fitSpriteToSize(m_pBarRenderer, t, m_size);
        }
    } else if (!m_bScale9Enabled) {
        m_fTotalLength = m_barRendererTextureSize.width;
        m_pBarRenderer->setScale(1.0f);
        m_size = m_barRendererTextureSize;
    }
    positionByDirection();
}

void LoadingBar::copyClassProperties(Widget* widget)
{
    auto* model = dynamic_cast<LoadingBar*>(widget);
    if (!model) return;
    // m_bPrevIgnoreSize is copied first because setScale9Enabled passes it on. The renderer kind
    // is settled before the texture load, and the direction is set last.
    m_bPrevIgnoreSize = model->m_bPrevIgnoreSize;
    setScale9Enabled(model->m_bScale9Enabled);
    loadTexture(model->m_strTextureFile.c_str(), model->m_eRenderBarTexType);
    setCapInsets(model->m_capInsets);
    setPercent(model->m_nPercent);
    setDirection(model->m_eBarType);
}

} // namespace ve::ui
