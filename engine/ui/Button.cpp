/*
 * A push button drawn by three image renderers, one each for the normal, pressed and disabled
 * states, with a TTF label on top for its title. Each texture load stores the file name and type,
 * so setScale9Enabled can recreate the renderers as plain or scale-9 images and reload them. A
 * load then refits the renderer to the widget size and reapplies anchor, flips and colour. The
 * onPressState handlers choose the visible renderer and zoom the image while pressed. The
 * TextureScaleChangedWithSize methods keep per-state scale factors that the press handlers zoom
 * from and restore to.
 */
#include "engine/ui/Button.h"

#include "engine/actions/VeActionProperty.h"
#include "engine/label/VeLabelTTF.h"
#include "engine/ui/ImageLoading.h"
#include "engine/ui/ObjectFactory.h"
#include "engine/ui/VeScale9Sprite.h"

namespace ve::ui {

VE_UI_REGISTER_CLASS(Button, "Button")

namespace {
// Added to the fitted scale while pressed: a scale of 1.0 becomes 1.1, reached over 0.05 seconds.
constexpr float kPressZoom = 0.1f;
constexpr float kPressZoomSeconds = 0.05f;

// Sets the scale at once; it is used for a renderer that is hidden or must not animate.
void applyScale(VeNode* renderer, float scaleX, float scaleY)
{
    renderer->setScaleX(scaleX);
    renderer->setScaleY(scaleY);
}

// The press zoom: the image eases to the zoomed (or restored) scale.
void zoomTo(VeNode* renderer, float scaleX, float scaleY)
{
    renderer->runAction(VeScaleTo::createWithScaleXY(kPressZoomSeconds, scaleX, scaleY));
}
} // namespace

Button* Button::create() { return createWidgetOf<Button>(); }

bool Button::init()
{
    if (!Widget::init()) return false;
    // Touch is enabled so that presses reach the press-state handlers.
    setTouchEnabled(true);
    return true;
}

void Button::initRenderer()
{
    // Starts with plain images. The images sit at z -2 and the title at -1, so the title always
    // draws above them.
    m_pNormalRenderer = makeImageRenderer(false);
    m_pPressedRenderer = makeImageRenderer(false);
    m_pDisabledRenderer = makeImageRenderer(false);
    m_pTitleRenderer = VeLabelTTF::create();
    addRenderer(m_pNormalRenderer, -2);
    addRenderer(m_pPressedRenderer, -2);
    addRenderer(m_pDisabledRenderer, -2);
    addRenderer(m_pTitleRenderer, -1);
}

void Button::setScale9Enabled(bool enabled)
{
    if (enabled == m_bScale9Enabled) return;
    // The old bright style referred to renderers about to be replaced; the setBright call at the
    // end applies the look to the new ones.
    m_eBrightStyle = BRIGHT_NONE;
    m_bScale9Enabled = enabled;
    removeRenderer(m_pNormalRenderer);
    removeRenderer(m_pPressedRenderer);
    removeRenderer(m_pDisabledRenderer);
    m_pNormalRenderer = makeImageRenderer(enabled);
    m_pPressedRenderer = makeImageRenderer(enabled);
    m_pDisabledRenderer = makeImageRenderer(enabled);
    // Reloads from the stored names. An empty name returns early, so a state that was never loaded
    // stays blank.
    loadTextureNormal(m_strNormalFileName.c_str(), m_eNormalTexType);
    loadTexturePressed(m_strPressedFileName.c_str(), m_ePressedTexType);
    loadTextureDisabled(m_strDisabledFileName.c_str(), m_eDisabledTexType);
    addRenderer(m_pNormalRenderer, -2);
    addRenderer(m_pPressedRenderer, -2);
    addRenderer(m_pDisabledRenderer, -2);
    switchIgnoreSizeForScale9(m_bScale9Enabled, m_bPrevIgnoreSize);
    // Cap insets are reapplied after the loads because the new renderers start without them.
    setCapInsetsNormalRenderer(m_capInsetsNormal);
    setCapInsetsPressedRenderer(m_capInsetsPressed);
    setCapInsetsDisabledRenderer(m_capInsetsDisabled);
    setBright(m_bBright);
}

void Button::setIgnoreSize(bool ignore)
{
    // Delegates with the scale-9 flag and the remembered earlier setting, which setScale9Enabled
    // uses when it switches modes.
    setIgnoreSizeUnlessScale9(ignore, m_bScale9Enabled, m_bPrevIgnoreSize);
}

void Button::loadStateTexture(VeNode* renderer, std::string& storedName, int& storedType, const char* name,
                              int texType, const VeRect& capInsets, VeSize& textureSize)
{
    // The name and type are stored before loading so setScale9Enabled and copyClassProperties can
    // reload this state later.
    storedName = name;
    storedType = texType;
    loadImageInto(renderer, m_bScale9Enabled, name, texType, capInsets);
    // The content size after loading becomes the texture size that the scale-fitting methods use.
    textureSize = renderer->getContentSize();
}

void Button::loadTextureNormal(const char* name, int texType)
{
    // A null or empty name leaves the current texture and stored name unchanged.
    if (!name || !*name) return;
    loadStateTexture(m_pNormalRenderer, m_strNormalFileName, m_eNormalTexType, name, texType, m_capInsetsNormal,
                     m_normalTextureSize);
    // Refits first, then reapplies anchor, flips and colour to the freshly loaded renderer.
    normalTextureScaleChangedWithSize();
    updateAnchorPoint();
    updateRendererFlipX();
    updateRendererFlipY();
    applyRGBAToRenderer(m_pNormalRenderer);
}

void Button::loadTexturePressed(const char* name, int texType)
{
    if (!name || !*name) return;
    loadStateTexture(m_pPressedRenderer, m_strPressedFileName, m_ePressedTexType, name, texType, m_capInsetsPressed,
                     m_pressedTextureSize);
    pressedTextureScaleChangedWithSize();
    updateAnchorPoint();
    updateRendererFlipX();
    updateRendererFlipY();
    applyRGBAToRenderer(m_pPressedRenderer);
    // Only this load sets the flag, and it selects which branch the press handlers take.
    m_bPressedTextureLoaded = true;
}

void Button::loadTextureDisabled(const char* name, int texType)
{
    if (!name || !*name) return;
    loadStateTexture(m_pDisabledRenderer, m_strDisabledFileName, m_eDisabledTexType, name, texType,
                     m_capInsetsDisabled, m_disabledTextureSize);
    disabledTextureScaleChangedWithSize();
    updateAnchorPoint();
    updateRendererFlipX();
    updateRendererFlipY();
    applyRGBAToRenderer(m_pDisabledRenderer);
}

void Button::loadTextures(const char* normal, const char* pressed, const char* disabled, int texType)
{
    // Each state is loaded separately, so an empty name skips only that state.
    loadTextureNormal(normal, texType);
    loadTexturePressed(pressed, texType);
    loadTextureDisabled(disabled, texType);
}

void Button::setCapInsets(const VeRect& capInsets)
{
    setCapInsetsNormalRenderer(capInsets);
    setCapInsetsPressedRenderer(capInsets);
    setCapInsetsDisabledRenderer(capInsets);
}

void Button::setCapInsetsNormalRenderer(const VeRect& capInsets)
{
    // The insets are stored even when scale-9 is off, so a later setScale9Enabled(true) can apply
    // them.
    m_capInsetsNormal = capInsets;
    setRendererCapInsets(m_pNormalRenderer, m_bScale9Enabled, capInsets);
}

void Button::setCapInsetsPressedRenderer(const VeRect& capInsets)
{
    m_capInsetsPressed = capInsets;
    setRendererCapInsets(m_pPressedRenderer, m_bScale9Enabled, capInsets);
}

void Button::setCapInsetsDisabledRenderer(const VeRect& capInsets)
{
    m_capInsetsDisabled = capInsets;
    setRendererCapInsets(m_pDisabledRenderer, m_bScale9Enabled, capInsets);
}

// --- looks ------------------------------------------------------------------------------------

void Button::onPressStateNormal()
{
    m_pNormalRenderer->setVisible(true);
    m_pPressedRenderer->setVisible(false);
    m_pDisabledRenderer->setVisible(false);
    // With a pressed image and the press action on, the normal image eases back from the zoomed
    // scale while the pressed image snaps back.
    if (m_bPressedTextureLoaded) {
        if (m_bPressedActionEnabled) {
            m_pNormalRenderer->stopAllActions();
            m_pPressedRenderer->stopAllActions();
            zoomTo(m_pNormalRenderer, m_fNormalScaleX, m_fNormalScaleY);
            applyScale(m_pPressedRenderer, m_fPressedScaleX, m_fPressedScaleY);
        }
    } else {
        // Without a pressed image, the normal image carried the zoom itself and is restored at
        // once.
        m_pNormalRenderer->stopAllActions();
        applyScale(m_pNormalRenderer, m_fNormalScaleX, m_fNormalScaleY);
    }
}

void Button::onPressStatePressed()
{
    // With a pressed image, it eases to its fitted scale plus kPressZoom, for example 1.0 to 1.1.
    // The hidden normal image is snapped to the same scale so the release animation starts from
    // there.
    if (m_bPressedTextureLoaded) {
        m_pNormalRenderer->setVisible(false);
        m_pPressedRenderer->setVisible(true);
        m_pDisabledRenderer->setVisible(false);
        if (m_bPressedActionEnabled) {
            m_pNormalRenderer->stopAllActions();
            m_pPressedRenderer->stopAllActions();
            zoomTo(m_pPressedRenderer, m_fPressedScaleX + kPressZoom, m_fPressedScaleY + kPressZoom);
            applyScale(m_pNormalRenderer, m_fPressedScaleX + kPressZoom, m_fPressedScaleY + kPressZoom);
        }
    } else {
        // Without a pressed image, the normal image stands in for it and is scaled up immediately.
        m_pNormalRenderer->setVisible(true);
        m_pPressedRenderer->setVisible(true);
        m_pDisabledRenderer->setVisible(false);
        m_pNormalRenderer->stopAllActions();
        applyScale(m_pNormalRenderer, m_fNormalScaleX + kPressZoom, m_fNormalScaleY + kPressZoom);
    }
}

void Button::onPressStateDisabled()
{
    m_pNormalRenderer->setVisible(false);
    m_pPressedRenderer->setVisible(false);
    m_pDisabledRenderer->setVisible(true);
    // Both images are reset so no zoom left from a press survives into the disabled look.
    applyScale(m_pNormalRenderer, m_fNormalScaleX, m_fNormalScaleY);
    applyScale(m_pPressedRenderer, m_fPressedScaleX, m_fPressedScaleY);
}

VeNode* Button::getRenderer()
{
    // A button that is not bright always reports the disabled image. Any style other than normal
    // or highlight, such as none, yields null.
    if (!m_bBright) return m_pDisabledRenderer;
    switch (m_eBrightStyle) {
    case BRIGHT_NORMAL: return m_pNormalRenderer;
    case BRIGHT_HIGHLIGHT: return m_pPressedRenderer;
    default: return nullptr;
    }
}

// --- size -------------------------------------------------------------------------------------

void Button::setAnchorPoint(const VePoint& pt)
{
    VeNode::setAnchorPoint(pt);
    // Returns early while the renderers do not exist yet.
    if (!m_pNormalRenderer) return;
    m_pNormalRenderer->setAnchorPoint(pt);
    m_pPressedRenderer->setAnchorPoint(pt);
    m_pDisabledRenderer->setAnchorPoint(pt);
    // Keeps the title centred whatever the anchor: a 100 x 40 button with anchor (0,0) puts it at
    // (50,20), and anchor (0.5,0.5) puts it at (0,0).
    m_pTitleRenderer->setPosition(VePoint(m_size.width * (0.5f - pt.x), m_size.height * (0.5f - pt.y)));
}

void Button::onSizeChanged()
{
    Widget::onSizeChanged();
    normalTextureScaleChangedWithSize();
    pressedTextureScaleChangedWithSize();
    disabledTextureScaleChangedWithSize();
}

void Button::normalTextureScaleChangedWithSize()
{
    // When size is ignored and scale-9 is off, the normal texture sets the button's size and the
    // image keeps scale 1. In scale-9 mode nothing changes.
    if (m_bIgnoreSize) {
        if (!m_bScale9Enabled) {
            m_pNormalRenderer->setScale(1.0f);
            m_fNormalScaleX = m_fNormalScaleY = 1.0f;
            m_size = m_normalTextureSize;
        }
    } else if (m_bScale9Enabled) {
        // A scale-9 image stretches to the widget's size itself, so its scale factors stay 1.
        static_cast<extension::VeScale9Sprite*>(m_pNormalRenderer)->setPreferredSize(m_size);
        m_fNormalScaleX = m_fNormalScaleY = 1.0f;
    } else if (m_normalTextureSize.width > 0.0f && m_normalTextureSize.height > 0.0f) {
        // The fitted scale is stored so the press handlers zoom from it and restore to it.
        const VePoint s = fitSpriteToSize(m_pNormalRenderer, m_normalTextureSize, m_size);
        m_fNormalScaleX = s.x;
        m_fNormalScaleY = s.y;
    } else {
        // A texture with zero width or height is not fitted; the image stays at scale 1.
        m_pNormalRenderer->setScale(1.0f);
    }
}

void Button::pressedTextureScaleChangedWithSize()
{
    // Unlike the normal state, the pressed texture never sets the button's size.
    if (m_bIgnoreSize) {
        if (!m_bScale9Enabled) {
            m_pPressedRenderer->setScale(1.0f);
            m_fPressedScaleX = m_fPressedScaleY = 1.0f;
        }
    } else if (m_bScale9Enabled) {
        static_cast<extension::VeScale9Sprite*>(m_pPressedRenderer)->setPreferredSize(m_size);
        m_fPressedScaleX = m_fPressedScaleY = 1.0f;
    } else if (m_pressedTextureSize.width > 0.0f && m_pressedTextureSize.height > 0.0f) {
        const VePoint s = fitSpriteToSize(m_pPressedRenderer, m_pressedTextureSize, m_size);
        m_fPressedScaleX = s.x;
        m_fPressedScaleY = s.y;
    } else {
        m_pPressedRenderer->setScale(1.0f);
    }
}

void Button::disabledTextureScaleChangedWithSize()
{
    // No scale factors are kept here because the press handlers never zoom the disabled image.
    if (m_bIgnoreSize) {
        if (!m_bScale9Enabled) m_pDisabledRenderer->setScale(1.0f);
    } else if (m_bScale9Enabled) {
        static_cast<extension::VeScale9Sprite*>(m_pDisabledRenderer)->setPreferredSize(m_size);
    } else {
        fitSpriteToSize(m_pDisabledRenderer, m_disabledTextureSize, m_size);
    }
}

// --- colour, flips, title ---------------------------------------------------------------------

void Button::updateRendererColor()
{
    applyColorToRenderer(m_pNormalRenderer);
    applyColorToRenderer(m_pPressedRenderer);
    applyColorToRenderer(m_pDisabledRenderer);
}

void Button::updateRendererOpacity()
{
    applyOpacityToRenderer(m_pNormalRenderer);
    applyOpacityToRenderer(m_pPressedRenderer);
    applyOpacityToRenderer(m_pDisabledRenderer);
}

void Button::updateRendererRGBA()
{
    applyRGBAToRenderer(m_pNormalRenderer);
    applyRGBAToRenderer(m_pPressedRenderer);
    applyRGBAToRenderer(m_pDisabledRenderer);
}

void Button::updateRendererFlipX()
{
    // The title label flips along with the three images.
    m_pTitleRenderer->setFlipX(m_bFlipX);
    for (VeNode* r : {m_pNormalRenderer, m_pPressedRenderer, m_pDisabledRenderer}) {
        flipRendererX(r, m_bScale9Enabled, m_bFlipX);
    }
}

void Button::updateRendererFlipY()
{
    m_pTitleRenderer->setFlipY(m_bFlipY);
    for (VeNode* r : {m_pNormalRenderer, m_pPressedRenderer, m_pDisabledRenderer}) {
        flipRendererY(r, m_bScale9Enabled, m_bFlipY);
    }
}

// The title accessors read and write the label directly; they keep no copy on the button.
void Button::setTitleText(const std::string& text) { m_pTitleRenderer->setString(text.c_str()); }
const char* Button::getTitleText() { return m_pTitleRenderer->getString(); }
void Button::setTitleColor(const VeColor3B& color) { m_pTitleRenderer->setColor(color); }
const VeColor3B& Button::getTitleColor() { return m_pTitleRenderer->getColor(); }
void Button::setTitleFontSize(float size) { m_pTitleRenderer->setFontSize(size); }
float Button::getTitleFontSize() { return m_pTitleRenderer->getFontSize(); }
void Button::setTitleFontName(const char* name) { m_pTitleRenderer->setFontName(name); }
const char* Button::getTitleFontName() { return m_pTitleRenderer->getFontName(); }

void Button::copyClassProperties(Widget* widget)
{
    auto* model = dynamic_cast<Button*>(widget);
    // Any widget that is not a Button is ignored.
    if (!model) return;
    // Copied before setScale9Enabled, which reads it when switching modes.
    m_bPrevIgnoreSize = model->m_bPrevIgnoreSize;
    // Scale-9 is set before the textures so they load into the right kind of renderer; cap insets
    // follow the loads.
    setScale9Enabled(model->m_bScale9Enabled);
    loadTextureNormal(model->m_strNormalFileName.c_str(), model->m_eNormalTexType);
    loadTexturePressed(model->m_strPressedFileName.c_str(), model->m_ePressedTexType);
    loadTextureDisabled(model->m_strDisabledFileName.c_str(), model->m_eDisabledTexType);
    setCapInsetsNormalRenderer(model->m_capInsetsNormal);
    setCapInsetsPressedRenderer(model->m_capInsetsPressed);
    setCapInsetsDisabledRenderer(model->m_capInsetsDisabled);
    setTitleText(model->getTitleText());
    setTitleFontName(model->getTitleFontName());
    setTitleFontSize(model->getTitleFontSize());
    setTitleColor(model->getTitleColor());
    setPressedActionEnabled(model->m_bPressedActionEnabled);
}

} // namespace ve::ui
