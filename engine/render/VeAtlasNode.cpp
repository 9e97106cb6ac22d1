/*
 * Holds a grid of equal cells cut from one texture as quads in a retained texture atlas, and draws
 * them in one call with a colour uniform. initWithTexture builds the atlas and works out how many
 * cells fit; subclasses fill the quads. Colour and opacity interact: while opacity modifies RGB,
 * the stored colour is the tint premultiplied by opacity, and the tint itself is kept apart.
 */
#include "engine/render/VeAtlasNode.h"
#include "engine/core/VeSceneRevision.h"

#include "engine/render/VeGLProgram.h"
#include "engine/render/VeGLStateCache.h"
#include "engine/render/VeShaderCache.h"
#include "engine/render/VeTexture2D.h"
#include "engine/render/VeTextureAtlas.h"

namespace ve {

VeAtlasNode::~VeAtlasNode()
{
    VE_SAFE_RELEASE(m_pTextureAtlas);
}

bool VeAtlasNode::initWithTexture(VeTexture2D* texture, unsigned int tileWidth, unsigned int tileHeight,
                                  unsigned int itemsToRender)
{
    // A cell of zero size would divide by zero in the grid and in every label built on it.
    if (!texture || tileWidth == 0 || tileHeight == 0) return false;
    m_uItemWidth = tileWidth;
    m_uItemHeight = tileHeight;
    m_tColorUnmodified = veWHITE;
    m_bIsOpacityModifyRGB = true;
    m_tBlendFunc = kVeBlendFuncPremultiplied;

    // The node retains the atlas in setTextureAtlas and then drops the reference it got from new,
    // so the node becomes its only owner.
    auto* atlas = new VeTextureAtlas();
    atlas->initWithTexture(texture, itemsToRender);
    setTextureAtlas(atlas);
    atlas->release();

    // These calls need the atlas already in place, because they read its texture.
    updateBlendFunc();
    updateOpacityModifyRGB();
    calculateMaxItems();
    m_uQuadsToDraw = itemsToRender;

    setShaderProgram(VeShaderCache::instance()->getProgram(kVeShader_PositionTexture_uColor));
    m_nUniformColor = m_pShaderProgram->getUniformLocationForName("u_color");
    return true;
}

// Works out whole cells per row and column: a 256×64 texture with 32×32 cells gives 8 per row and
// 2 per column.
void VeAtlasNode::calculateMaxItems()
{
    VeTexture2D* texture = m_pTextureAtlas->getTexture();
    const VeSize size = m_bIgnoreContentScaleFactor ? texture->getContentSizeInPixels() : texture->getContentSize();
    m_uItemsPerColumn = static_cast<int>(size.height / static_cast<float>(m_uItemHeight));
    m_uItemsPerRow = static_cast<int>(size.width / static_cast<float>(m_uItemWidth));
}

void VeAtlasNode::setTextureAtlas(VeTextureAtlas* textureAtlas)
{
    markPictureChanged();
    // Retains before releasing, so handing in the atlas already held does not free it.
    VE_SAFE_RETAIN(textureAtlas);
    VE_SAFE_RELEASE(m_pTextureAtlas);
    m_pTextureAtlas = textureAtlas;
}

VeTexture2D* VeAtlasNode::getTexture()
{
    return m_pTextureAtlas ? m_pTextureAtlas->getTexture() : nullptr;
}

void VeAtlasNode::setTexture(VeTexture2D* texture)
{
    m_pTextureAtlas->setTexture(texture);
    updateBlendFunc();
    updateOpacityModifyRGB();
}

void VeAtlasNode::updateBlendFunc()
{
    // This only ever switches to straight blending; a premultiplied texture leaves the current
    // function as it is.
    if (!m_pTextureAtlas->getTexture()->hasPremultipliedAlpha()) m_tBlendFunc = kVeBlendFuncStraight;
}

void VeAtlasNode::updateOpacityModifyRGB()
{
    m_bIsOpacityModifyRGB = m_pTextureAtlas->getTexture()->hasPremultipliedAlpha();
}

void VeAtlasNode::draw()
{
    veGLEnableServerState(m_eGLServerState);
    m_pShaderProgram->use();
    m_pShaderProgram->setBuiltinUniforms();
    veGLBlendFunc(m_tBlendFunc.src, m_tBlendFunc.dst);
    // Bytes become 0..1 floats for the shader: 255 gives 1.0.
    const GLfloat colors[4] = {m_tDisplayedColor.r / 255.0f, m_tDisplayedColor.g / 255.0f,
                               m_tDisplayedColor.b / 255.0f, m_cDisplayedOpacity / 255.0f};
    m_pShaderProgram->setUniformLocationWith4fv(m_nUniformColor, colors, 1);
    m_pTextureAtlas->drawNumberOfQuads(m_uQuadsToDraw);
}

const VeColor3B& VeAtlasNode::getColor()
{
    // While opacity modifies RGB, the stored colour is premultiplied, so the tint as it was set is
    // returned instead.
    return m_bIsOpacityModifyRGB ? m_tColorUnmodified : VeNodeRGBA::getColor();
}

void VeAtlasNode::setColor(const VeColor3B& color)
{
    VeColor3B tmp = color;
    m_tColorUnmodified = color;
    if (m_bIsOpacityModifyRGB) {
        // With a displayed opacity of 128, a channel of 200 becomes 200·128/255 = 100.
        tmp.r = static_cast<unsigned char>(tmp.r * m_cDisplayedOpacity / 255);
        tmp.g = static_cast<unsigned char>(tmp.g * m_cDisplayedOpacity / 255);
        tmp.b = static_cast<unsigned char>(tmp.b * m_cDisplayedOpacity / 255);
    }
    VeNodeRGBA::setColor(tmp);
}

void VeAtlasNode::setOpacity(unsigned char opacity)
{
    VeNodeRGBA::setOpacity(opacity);
    // Premultiplies the kept tint again with the new opacity.
    if (m_bIsOpacityModifyRGB) setColor(m_tColorUnmodified);
}

void VeAtlasNode::setOpacityModifyRGB(bool isOpacityModifyRGB)
{
    // The colour is read before the flag changes, so the caller's tint carries over and is not the
    // premultiplied one.
    const VeColor3B oldColor = getColor();
    m_bIsOpacityModifyRGB = isOpacityModifyRGB;
    setColor(oldColor);
}

} // namespace ve
