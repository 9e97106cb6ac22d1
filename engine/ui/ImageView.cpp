/*
 * Implements the image view on top of a single renderer that is rebuilt whenever nine-slice mode
 * changes. loadTexture remembers the file name and kind, loads the image, records its unscaled
 * size, fits it to the widget and re-applies anchor, flips and color. Plain sprites fit by
 * scaling, and nine-slice sprites fit by taking the widget size as their preferred size. Cloning
 * copies the ignore-size memory and the mode first, so the image loads into the right kind of
 * renderer.
 */
#include "engine/ui/ImageView.h"

#include "engine/ui/ImageLoading.h"
#include "engine/ui/ObjectFactory.h"
#include "engine/ui/VeScale9Sprite.h"

namespace ve::ui {

VE_UI_REGISTER_CLASS(ImageView, "ImageView")

ImageView* ImageView::create() { return createWidgetOf<ImageView>(); }

void ImageView::initRenderer()
{
    m_pImageRenderer = makeImageRenderer(false);
    addRenderer(m_pImageRenderer, -1);
}

void ImageView::loadTexture(const char* fileName, int texType)
{
    // A null or empty name keeps the current image, name and kind.
    if (!fileName || !*fileName) return;
    m_strTextureFile = fileName;
    m_eImageTexType = texType;
    loadImageInto(m_pImageRenderer, m_bScale9Enabled, fileName, texType, m_capInsets);
    // Read before any fitting, so it is the unscaled image size that getContentSize reports.
    m_imageTextureSize = m_pImageRenderer->getContentSize();
    fitRendererToSize();
    updateAnchorPoint();
    updateRendererFlipX();
    updateRendererFlipY();
    applyRGBAToRenderer(m_pImageRenderer);
}

void ImageView::fitRendererToSize()
{
    // When a nine-slice image ignores the size, nothing changes: the widget keeps its size and the
    // renderer keeps its preferred size.
    if (m_bIgnoreSize) {
        if (!m_bScale9Enabled) {
            m_pImageRenderer->setScale(1.0f);
            m_size = m_imageTextureSize;
        }
    } else if (m_bScale9Enabled) {
        // A nine-slice image stretches by resizing its pieces rather than by scaling, so the
        // corners keep their pixels.
        static_cast<extension::VeScale9Sprite*>(m_pImageRenderer)->setPreferredSize(m_size);
    } else {
        fitSpriteToSize(m_pImageRenderer, m_pImageRenderer->getContentSize(), m_size);
    }
}

void ImageView::setScale9Enabled(bool enabled)
{
    if (enabled == m_bScale9Enabled) return;
    m_bScale9Enabled = enabled;
    // The new renderer takes the flag just set, so loadTexture below loads into the right kind;
    // with no stored file it stays empty.
    removeRenderer(m_pImageRenderer);
    m_pImageRenderer = makeImageRenderer(m_bScale9Enabled);
    loadTexture(m_strTextureFile.c_str(), m_eImageTexType);
    addRenderer(m_pImageRenderer, -1);
    // Switching modes also switches ignore-size, with m_bPrevIgnoreSize holding the earlier
    // choice.
    switchIgnoreSizeForScale9(m_bScale9Enabled, m_bPrevIgnoreSize);
    // Re-applies the stored insets, since the new renderer has none.
    setCapInsets(m_capInsets);
}

void ImageView::setCapInsets(const VeRect& capInsets)
{
    m_capInsets = capInsets;
    setRendererCapInsets(m_pImageRenderer, m_bScale9Enabled, capInsets);
}

void ImageView::setIgnoreSize(bool ignore)
{
    setIgnoreSizeUnlessScale9(ignore, m_bScale9Enabled, m_bPrevIgnoreSize);
}

void ImageView::setAnchorPoint(const VePoint& pt)
{
    VeNode::setAnchorPoint(pt);
    if (m_pImageRenderer) m_pImageRenderer->setAnchorPoint(pt);
}

void ImageView::onSizeChanged()
{
    Widget::onSizeChanged();
    fitRendererToSize();
}

void ImageView::updateRendererFlipX() { flipRendererX(m_pImageRenderer, m_bScale9Enabled, m_bFlipX); }
void ImageView::updateRendererFlipY() { flipRendererY(m_pImageRenderer, m_bScale9Enabled, m_bFlipY); }

void ImageView::copyClassProperties(Widget* widget)
{
    auto* model = dynamic_cast<ImageView*>(widget);
    if (!model) return;
    // Copied before setScale9Enabled, because that call passes it to switchIgnoreSizeForScale9.
    m_bPrevIgnoreSize = model->m_bPrevIgnoreSize;
    setScale9Enabled(model->m_bScale9Enabled);
    loadTexture(model->m_strTextureFile.c_str(), model->m_eImageTexType);
    setCapInsets(model->m_capInsets);
}

} // namespace ve::ui
