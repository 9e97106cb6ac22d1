/*
 * Builds system-font labels, each a sprite showing one texture with the whole text drawn on it.
 * initWithString stores the font, size, box and alignments, and setString then draws the first
 * picture. Each setter returns early on an unchanged value and redraws only when there is text.
 * drawText renders a new texture from makeFontDefinition, passing the displayed colour as tint,
 * and notes the tint it drew with, so that a colour change redraws only a text with colour glyphs
 * whose tint really differs. visit keeps decoding the colour glyphs that are left, frame by frame.
 */
#include "engine/label/VeLabelTTF.h"

#include <algorithm>

#include "engine/core/VeDirector.h"
#include "engine/core/VeSceneRevision.h"
#include "engine/label/VeSystemFont.h"
#include "engine/render/VeGLProgram.h"
#include "engine/render/VeShaderCache.h"
#include "engine/render/VeTexture2D.h"

namespace ve {

namespace {
template <class Init>
VeLabelTTF* make(Init init)
{
    // On failure the new label is released and null is returned; on success it is handed back
    // autoreleased.
    auto* pRet = new VeLabelTTF();
    if (init(pRet)) {
        pRet->autorelease();
        return pRet;
    }
    pRet->release();
    return nullptr;
}
} // namespace

VeLabelTTF* VeLabelTTF::create()
{
    return make([](VeLabelTTF* l) { return l->init(); });
}

VeLabelTTF* VeLabelTTF::createWithFont(const char* string, const char* fontName, float fontSize)
{
    return make([&](VeLabelTTF* l) {
        return l->initWithString(string, fontName, fontSize, VeSize(0, 0), kVeTextAlignmentCenter,
                                 kVeVerticalTextAlignmentTop);
    });
}

VeLabelTTF* VeLabelTTF::createWithDimensions(const char* string, const char* fontName, float fontSize,
                                             const VeSize& dimensions, int hAlignment)
{
    return make([&](VeLabelTTF* l) {
        return l->initWithString(string, fontName, fontSize, dimensions, hAlignment, kVeVerticalTextAlignmentTop);
    });
}

VeLabelTTF* VeLabelTTF::createWithAlignment(const char* string, const char* fontName, float fontSize,
                                            const VeSize& dimensions, int hAlignment, int vAlignment)
{
    return make([&](VeLabelTTF* l) {
        return l->initWithString(string, fontName, fontSize, dimensions, hAlignment, vAlignment);
    });
}

bool VeLabelTTF::init()
{
    return initWithString("", "Helvetica", 12, VeSize(0, 0), kVeTextAlignmentLeft, kVeVerticalTextAlignmentTop);
}

bool VeLabelTTF::initWithFont(const char* string, const char* fontName, float fontSize)
{
    return initWithString(string, fontName, fontSize, VeSize(0, 0), kVeTextAlignmentLeft,
                          kVeVerticalTextAlignmentTop);
}

bool VeLabelTTF::initWithString(const char* string, const char* fontName, float fontSize, const VeSize& dimensions,
                                int hAlignment, int vAlignment)
{
    if (!VeSprite::init()) return false;
    veInstallSystemFontRenderer();
    setShaderProgram(VeShaderCache::instance()->getProgram(kVeShader_PositionTextureColor));
    m_tDimensions = VeSize(dimensions.width, dimensions.height);
    m_hAlignment = hAlignment;
    m_vAlignment = vAlignment;
    m_pFontName = fontName ? fontName : "";
    m_fFontSize = fontSize;
    // m_string starts empty, so an empty or null text returns early in setString and draws no
    // texture at init.
    setString(string);
    return true;
}

void VeLabelTTF::setString(const char* string)
{
    const std::string text = string ? string : "";
    if (text == m_string) return;
    m_string = text;
    rebuildTexture();
}

void VeLabelTTF::setFontName(const char* fontName)
{
    const std::string name = fontName ? fontName : "";
    if (name == m_pFontName) return;
    m_pFontName = name;
    // With no text nothing is drawn; the next setString draws with the new name.
    if (!m_string.empty()) rebuildTexture();
}

void VeLabelTTF::setFontSize(float fontSize)
{
    if (m_fFontSize == fontSize) return;
    m_fFontSize = fontSize;
    if (!m_string.empty()) rebuildTexture();
}

void VeLabelTTF::setDimensions(const VeSize& dim)
{
    if (dim.width == m_tDimensions.width && dim.height == m_tDimensions.height) return;
    m_tDimensions = dim;
    if (!m_string.empty()) rebuildTexture();
}

void VeLabelTTF::setHorizontalAlignment(int alignment)
{
    if (alignment == m_hAlignment) return;
    m_hAlignment = alignment;
    if (!m_string.empty()) rebuildTexture();
}

void VeLabelTTF::setVerticalAlignment(int verticalAlignment)
{
    if (verticalAlignment == m_vAlignment) return;
    m_vAlignment = verticalAlignment;
    if (!m_string.empty()) rebuildTexture();
}

void VeLabelTTF::enableShadow(const VeSize& shadowOffset, float shadowOpacity, float shadowBlur, bool mustUpdateTexture)
{
    bool valueChanged = false;
    if (!m_shadowEnabled) {
        m_shadowEnabled = true;
        valueChanged = true;
    }
    if (m_shadowOffset.width != shadowOffset.width || m_shadowOffset.height != shadowOffset.height) {
        m_shadowOffset = shadowOffset;
        valueChanged = true;
    }
    if (m_shadowOpacity != shadowOpacity) {
        m_shadowOpacity = shadowOpacity;
        valueChanged = true;
    }
    if (m_shadowBlur != shadowBlur) {
        m_shadowBlur = shadowBlur;
        valueChanged = true;
    }
    // With mustUpdateTexture false the values are stored but the picture stays as it is until
    // something else redraws it.
    if (valueChanged && mustUpdateTexture) rebuildTexture();
}

_veFontDefinition VeLabelTTF::makeFontDefinition(bool adjustForResolution)
{
    // Sizes are turned into pixels: size 12 at a factor of 2 gives 24.
    const float s = adjustForResolution ? VeDirector::sharedDirector()->getContentScaleFactor() : 1.0f;
    _veFontDefinition def;
    // Sizes from data files may be huge: keep the conversion to int defined (the rasterizer
    // refuses sizes it cannot draw).
    const float size = m_fFontSize * s;
    // A size of 0 or below, and NaN, which fails the comparison, become 0; anything above 65536 is
    // cut to 65536 before the conversion.
    def.m_fontSize = size > 0.0f ? static_cast<int>(std::min(size, 65536.0f)) : 0;
    def.m_fontName = m_pFontName;
    def.m_alignment = m_hAlignment;
    def.m_vertAlignment = m_vAlignment;
    def.m_dimensions = VeSize(m_tDimensions.width * s, m_tDimensions.height * s);
    def.m_stroke.m_strokeEnabled = m_strokeEnabled;
    // Stroke and shadow values are copied only when enabled; otherwise the definition keeps its
    // own defaults for them.
    if (m_strokeEnabled) {
        def.m_stroke.m_strokeColor = m_strokeColor;
        def.m_stroke.m_strokeSize = m_strokeSize * s;
    }
    def.m_shadow.m_shadowEnabled = m_shadowEnabled;
    if (m_shadowEnabled) {
        def.m_shadow.m_shadowBlur = m_shadowBlur;
        def.m_shadow.m_shadowOpacity = m_shadowOpacity;
        def.m_shadow.m_shadowOffset = VeSize(m_shadowOffset.width * s, m_shadowOffset.height * s);
    }
    def.m_fontFillColor = m_textFillColor;
    return def;
}

// Colour glyphs not decoded yet are left for the frames the label is drawn in: a label made
// and dropped before it is drawn (a flood of messages in one frame) decodes nothing.
void VeLabelTTF::rebuildTexture() { drawText(VeColourGlyphs::KeptOnly); }

void VeLabelTTF::drawText(VeColourGlyphs decoding)
{
    auto* tex = new VeTexture2D();
    _veFontDefinition def = makeFontDefinition(true);
    def.m_colourTextTint = m_tDisplayedColor;
    def.m_colourGlyphs = decoding;
    // The current frame number goes with the request, so decoding work can be tied to this frame.
    def.m_frame = VeDirector::sharedDirector()->getTotalFrames();
    // Drawing also fills m_colourGlyphs: whether the text has colour glyphs and whether some are
    // still left.
    tex->initWithString(m_string.c_str(), def, &m_colourGlyphs);
    // Recorded so that colour changes can tell whether the picture already holds this tint.
    m_drawnTint = m_tDisplayedColor;
    setTexture(tex);
    // The creation reference is dropped once the texture is handed to the sprite.
    tex->release();
    VeRect rect(0, 0, 0, 0);
    // The texture rect covers the whole drawn texture.
    rect.size = tex->getContentSize();
    setTextureRect(rect);
    updateColor();
}

void VeLabelTTF::setColor(const VeColor3B& color3)
{
    VeSprite::setColor(color3);
    // Only a text with colour glyphs has its tint drawn into the picture; other texts are tinted
    // through the quad colour and need no redraw.
    if (m_colourGlyphs.colour && !(m_tDisplayedColor == m_drawnTint)) rebuildTexture();
}

void VeLabelTTF::updateDisplayedColor(const VeColor3B& parentColor)
{
    VeSprite::updateDisplayedColor(parentColor);
    if (m_colourGlyphs.colour && !(m_tDisplayedColor == m_drawnTint)) rebuildTexture();
}

// Drawn: the colour glyphs left decode while the frame's time lasts; another frame is asked
// for while some are still left.
void VeLabelTTF::visit()
{
    // Hidden labels decode nothing, and labels with nothing left skip this.
    if (m_colourGlyphs.left && m_bVisible) {
        if (platform::colourGlyphDecodeTimeLeft(VeDirector::sharedDirector()->getTotalFrames()))
            drawText(VeColourGlyphs::DecodeInFrame);
        // While glyphs remain, a change is signalled so that another frame comes and decoding goes
        // on.
        if (m_colourGlyphs.left) veSceneChanged();
    }
    VeSprite::visit();
}

} // namespace ve
