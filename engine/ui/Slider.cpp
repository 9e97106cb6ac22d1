/*
 * Builds a slider from a bar at z -3, a progress bar at z -2 anchored at its left middle, and a
 * ball node at z -1 holding three state images, one visible at a time. The bar length maps a whole
 * percent to x across a span centred on the node origin, and setPercent places the ball and sizes
 * or crops the progress bar from it. Touches convert their point into node space and set the
 * percent. Texture loads, resizes and the scale9 switch refit the bar first and the progress bar
 * second, each ending by reapplying the stored percent.
 */
#include "engine/ui/Slider.h"

#include "engine/ui/ImageLoading.h"
#include "engine/ui/ObjectFactory.h"
#include "engine/ui/VeScale9Sprite.h"

#include <cmath>

namespace ve::ui {

VE_UI_REGISTER_CLASS(Slider, "Slider")

Slider* Slider::create() { return createWidgetOf<Slider>(); }

bool Slider::init()
{
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

void Slider::initRenderer()
{
    // The bar and progress bar start as plain sprites that setScale9Enabled may replace; the ball
    // images are kept.
    m_pBarRenderer = makeImageRenderer(false);
    m_pProgressBarRenderer = makeImageRenderer(false);
    m_pProgressBarRenderer->setAnchorPoint(VePoint(0.0f, 0.5f));
    addRenderer(m_pBarRenderer, -3);
    addRenderer(m_pProgressBarRenderer, -2);
    m_pBallNormalRenderer = makeImageRenderer(false);
    m_pBallPressedRenderer = makeImageRenderer(false);
    m_pBallDisabledRenderer = makeImageRenderer(false);
    m_pBallPressedRenderer->setVisible(false);
    m_pBallDisabledRenderer->setVisible(false);
    m_pBallNode = VeNode::create();
    m_pBallNode->addChild(m_pBallNormalRenderer);
    m_pBallNode->addChild(m_pBallPressedRenderer);
    m_pBallNode->addChild(m_pBallDisabledRenderer);
    addRenderer(m_pBallNode, -1);
}

const VeSize& Slider::getContentSize() const
{
    return m_pBarRenderer ? m_pBarRenderer->getContentSize() : VeSizeZero;
}

void Slider::loadBarTexture(const char* name, int texType)
{
    // A null or empty name leaves the texture, the stored name and the sizes as they were.
    if (!name || !*name) return;
    m_strBarFileName = name;
    m_eBarTexType = texType;
    // The bar's cap insets are applied by setBarCapInsets only.
    loadImageInto(m_pBarRenderer, m_bScale9Enabled, name, texType, VeRectZero);
    applyRGBAToRenderer(m_pBarRenderer);
    // The bar is fitted first because fitProgressBarToSize places its left end from the bar length
    // that fitBarToSize sets.
    fitBarToSize();
    fitProgressBarToSize();
}

void Slider::loadProgressBarTexture(const char* name, int texType)
{
    if (!name || !*name) return;
    m_strProgressBarFileName = name;
    m_eProgressBarTexType = texType;
    loadImageInto(m_pProgressBarRenderer, m_bScale9Enabled, name, texType, VeRectZero);
    applyRGBAToRenderer(m_pProgressBarRenderer);
    m_pProgressBarRenderer->setAnchorPoint(VePoint(0.0f, 0.5f));
    // The loaded texture's size becomes the full-width reference that setPercent crops or sizes
    // against.
    m_progressBarTextureSize = m_pProgressBarRenderer->getContentSize();
    fitProgressBarToSize();
}

void Slider::loadBallTextures(const char* normal, const char* pressed, const char* disabled, int texType)
{
    loadBallNormalTexture(normal, texType);
    loadBallPressedTexture(pressed, texType);
    loadBallDisabledTexture(disabled, texType);
}

void Slider::loadBall(VeNode* ball, std::string& storedName, int& storedType, const char* name, int texType)
{
    if (!name || !*name) return;
    storedName = name;
    storedType = texType;
    loadImageInto(ball, false, name, texType, VeRectZero);
    applyRGBAToRenderer(ball);
}

void Slider::loadBallNormalTexture(const char* name, int texType)
{
    loadBall(m_pBallNormalRenderer, m_strBallNormalFileName, m_eBallNormalTexType, name, texType);
}

void Slider::loadBallPressedTexture(const char* name, int texType)
{
    loadBall(m_pBallPressedRenderer, m_strBallPressedFileName, m_eBallPressedTexType, name, texType);
}

void Slider::loadBallDisabledTexture(const char* name, int texType)
{
    loadBall(m_pBallDisabledRenderer, m_strBallDisabledFileName, m_eBallDisabledTexType, name, texType);
}

void Slider::setScale9Enabled(bool enabled)
{
    // Only a real change rebuilds: fresh renderers of the requested kind get the stored textures,
    // the same z orders and the stored cap insets. An empty stored name makes its load return
    // early, leaving that renderer without texture or fit.
    if (enabled == m_bScale9Enabled) return;
    m_bScale9Enabled = enabled;
    removeRenderer(m_pBarRenderer);
    removeRenderer(m_pProgressBarRenderer);
    m_pBarRenderer = makeImageRenderer(enabled);
    m_pProgressBarRenderer = makeImageRenderer(enabled);
    loadBarTexture(m_strBarFileName.c_str(), m_eBarTexType);
    loadProgressBarTexture(m_strProgressBarFileName.c_str(), m_eProgressBarTexType);
    addRenderer(m_pBarRenderer, -3);
    addRenderer(m_pProgressBarRenderer, -2);
    switchIgnoreSizeForScale9(m_bScale9Enabled, m_bPrevIgnoreSize);
    setBarCapInsets(m_capInsetsBar);
    setProgressBarCapInsets(m_capInsetsProgressBar);
}

void Slider::setBarCapInsets(const VeRect& capInsets)
{
    // Stored even while scale9 is off, so a later setScale9Enabled can apply them.
    m_capInsetsBar = capInsets;
    setRendererCapInsets(m_pBarRenderer, m_bScale9Enabled, capInsets);
}

void Slider::setProgressBarCapInsets(const VeRect& capInsets)
{
    m_capInsetsProgressBar = capInsets;
    setRendererCapInsets(m_pProgressBarRenderer, m_bScale9Enabled, capInsets);
}

void Slider::setIgnoreSize(bool ignore)
{
    setIgnoreSizeUnlessScale9(ignore, m_bScale9Enabled, m_bPrevIgnoreSize);
}

void Slider::setPercent(int percent)
{
    if (percent > 100) percent = 100;
    if (percent < 0) percent = 0;
    m_nPercent = percent;
    const float fraction = static_cast<float>(percent) / 100.0f;
    // The ball runs from -length/2 at 0 to +length/2 at 100; length 200 at 25 percent gives -100 +
    // 50 = -50.
    m_pBallNode->setPosition(VePoint(-m_fBarLength / 2.0f + m_fBarLength * fraction, 0.0f));
    // A scale9 progress bar is stretched to that fraction of the bar length at the texture height;
    // a plain one goes to cropSpriteWidth with the texture width.
    if (m_bScale9Enabled) {
        static_cast<extension::VeScale9Sprite*>(m_pProgressBarRenderer)
            ->setPreferredSize(VeSize(m_fBarLength * fraction, m_progressBarTextureSize.height));
    } else {
        cropSpriteWidth(m_pProgressBarRenderer, m_progressBarTextureSize.width, fraction);
    }
}

float Slider::percentAtX(float x) const
{
    // A slider without a bar has no length to measure along.
    if (m_fBarLength <= 0.0f) return 0.0f;
    // The span is centred on 0: with length 200, x = 50 gives (50 + 100) / 200 * 100 = 75, and
    // points beyond the ends give values outside 0 to 100.
    return (x + m_fBarLength / 2.0f) / m_fBarLength * 100.0f;
}

int Slider::percentAtPoint(const VePoint& world)
{
    const float percent = percentAtX(convertToNodeSpace(world).x);
    // Clamp before converting: the conversion of a far-out float is undefined.
    if (!(percent > 0.0f)) return 0;
    if (percent > 100.0f) return 100;
    return static_cast<int>(std::trunc(percent));
}

bool Slider::onTouchBegan(VeTouch* touch, VeEvent* event)
{
    const bool taken = Widget::onTouchBegan(touch, event);
    // m_bHitted and m_touchStartPos come from the base handler, so the value jumps to the press
    // point only on a hit.
    if (m_bHitted) setPercent(percentAtPoint(m_touchStartPos));
    return taken;
}

void Slider::onTouchMoved(VeTouch* touch, VeEvent* event)
{
    m_touchMovePos = touch->getLocation();
    const VePoint local = convertToNodeSpace(m_touchMovePos);
    m_pBallNode->setPosition(VePoint(local.x, 0.0f));
    setPercent(percentAtPoint(m_touchMovePos));
}

void Slider::onSizeChanged()
{
    Widget::onSizeChanged();
    fitBarToSize();
    fitProgressBarToSize();
}

void Slider::fitBarToSize()
{
    // Ignoring the size, the bar keeps scale 1 and the widget takes its content size, so the bar
    // length is the texture width.
    if (m_bIgnoreSize) {
        m_pBarRenderer->setScale(1.0f);
        m_size = getContentSize();
        m_fBarLength = m_size.width;
    } else {
        m_fBarLength = m_size.width;
        if (m_bScale9Enabled) {
            static_cast<extension::VeScale9Sprite*>(m_pBarRenderer)->setPreferredSize(m_size);
        } else {
            const VeSize content = m_pBarRenderer->getContentSize();
            // An untextured plain bar gets scale 1 and the method returns before setPercent,
            // leaving the ball and progress bar where they were.
            if (content.width <= 0.0f || content.height <= 0.0f) {
                m_pBarRenderer->setScale(1.0f);
                return;
            }
            fitSpriteToSize(m_pBarRenderer, content, m_size);
        }
    }
    setPercent(m_nPercent);
}

void Slider::fitProgressBarToSize()
{
    if (!m_bIgnoreSize) {
        // The scale9 progress bar takes the full widget size, and its new content size becomes the
        // reference whose height setPercent keeps.
        if (m_bScale9Enabled) {
            static_cast<extension::VeScale9Sprite*>(m_pProgressBarRenderer)->setPreferredSize(m_size);
            m_progressBarTextureSize = m_pProgressBarRenderer->getContentSize();
        } else {
            const VeSize t = m_progressBarTextureSize;
            if (t.width <= 0.0f || t.height <= 0.0f) {
                m_pProgressBarRenderer->setScale(1.0f);
                return;
            }
            fitSpriteToSize(m_pProgressBarRenderer, t, m_size);
        }
    } else if (!m_bScale9Enabled) {
        fitSpriteToSize(m_pProgressBarRenderer, m_progressBarTextureSize, m_size);
    }
    // With the left-middle anchor this puts the progress bar's left end at the bar's left end,
    // -length/2.
    m_pProgressBarRenderer->setPosition(VePoint(-m_fBarLength * 0.5f, 0.0f));
    setPercent(m_nPercent);
}

void Slider::showBall(VeNode* shown)
{
    for (VeNode* ball : {m_pBallNormalRenderer, m_pBallPressedRenderer, m_pBallDisabledRenderer}) {
        ball->setVisible(ball == shown);
    }
}

void Slider::onPressStateNormal() { showBall(m_pBallNormalRenderer); }
void Slider::onPressStatePressed() { showBall(m_pBallPressedRenderer); }
void Slider::onPressStateDisabled() { showBall(m_pBallDisabledRenderer); }

void Slider::updateRendererColor()
{
    for (VeNode* r : {m_pBarRenderer, m_pProgressBarRenderer, m_pBallNormalRenderer, m_pBallPressedRenderer,
                      m_pBallDisabledRenderer}) {
        applyColorToRenderer(r);
    }
}

void Slider::updateRendererOpacity()
{
    for (VeNode* r : {m_pBarRenderer, m_pProgressBarRenderer, m_pBallNormalRenderer, m_pBallPressedRenderer,
                      m_pBallDisabledRenderer}) {
        applyOpacityToRenderer(r);
    }
}

void Slider::updateRendererRGBA()
{
    for (VeNode* r : {m_pBarRenderer, m_pProgressBarRenderer, m_pBallNormalRenderer, m_pBallPressedRenderer,
                      m_pBallDisabledRenderer}) {
        applyRGBAToRenderer(r);
    }
}

void Slider::copyClassProperties(Widget* widget)
{
    auto* model = dynamic_cast<Slider*>(widget);
    if (!model) return;
    // Copied before setScale9Enabled, which passes it to switchIgnoreSizeForScale9; the renderer
    // kind is set before loading so the textures land in it.
    m_bPrevIgnoreSize = model->m_bPrevIgnoreSize;
    setScale9Enabled(model->m_bScale9Enabled);
    loadBarTexture(model->m_strBarFileName.c_str(), model->m_eBarTexType);
    loadProgressBarTexture(model->m_strProgressBarFileName.c_str(), model->m_eProgressBarTexType);
    loadBallNormalTexture(model->m_strBallNormalFileName.c_str(), model->m_eBallNormalTexType);
    loadBallPressedTexture(model->m_strBallPressedFileName.c_str(), model->m_eBallPressedTexType);
    loadBallDisabledTexture(model->m_strBallDisabledFileName.c_str(), model->m_eBallDisabledTexType);
    // Set last, once the loaded textures have fixed the bar length it is placed along.
    setPercent(model->getPercent());
}

} // namespace ve::ui
