/*
 * Draws a string as a row of cells cut from one character-map texture. create and
 * initWithCharMapFile load the map through the texture cache, and initWithTexture sizes the atlas
 * node for the string's length and stores the first mapped code before calling setString.
 * setString stores the text, rewrites one quad per byte in updateAtlasValues, and sets the content
 * size and the count of quads to draw. Each byte is mapped relative to m_uMapStartChar, so that
 * value is set before the first setString.
 */
#include "engine/render/VeLabelAtlas.h"

#include "engine/render/VeRenderSupport.h"
#include "engine/render/VeTexture2D.h"
#include "engine/render/VeTextureAtlas.h"
#include "engine/render/VeTextureCache.h"

#include <cstring>

namespace ve {

VeLabelAtlas* VeLabelAtlas::create(const char* string, const char* charMapFile, unsigned int itemWidth,
                                   unsigned int itemHeight, unsigned int startCharMap)
{
    // A failed init releases the label instead of returning it, so only a fully built label
    // reaches the autorelease pool.
    auto* label = new VeLabelAtlas();
    if (label->initWithCharMapFile(string, charMapFile, itemWidth, itemHeight, startCharMap)) {
        label->autorelease();
        return label;
    }
    label->release();
    return nullptr;
}

bool VeLabelAtlas::initWithCharMapFile(const char* string, const char* charMapFile, unsigned int itemWidth,
                                       unsigned int itemHeight, unsigned int startCharMap)
{
    VeTexture2D* texture = VeTextureCache::instance()->addImage(charMapFile);
    // A map file the cache cannot load gives no texture, and so a failed init.
    return texture && initWithTexture(string, texture, itemWidth, itemHeight, startCharMap);
}

bool VeLabelAtlas::initWithTexture(const char* string, VeTexture2D* texture, unsigned int itemWidth,
                                   unsigned int itemHeight, unsigned int startCharMap)
{
    if (!string) string = "";
    // The atlas starts with room for one quad per byte of the initial text. A null text counts as
    // empty and asks for zero.
    if (!VeAtlasNode::initWithTexture(texture, itemWidth, itemHeight, static_cast<unsigned int>(std::strlen(string))))
        return false;
    m_uMapStartChar = startCharMap;
    setString(string);
    return true;
}

void VeLabelAtlas::updateAtlasValues()
{
    const size_t n = m_sString.size();
    VeTexture2D* texture = m_pTextureAtlas->getTexture();
    const auto textureWide = static_cast<float>(texture->getPixelsWide());
    const auto textureHigh = static_cast<float>(texture->getPixelsHigh());
    const float scale = m_bIgnoreContentScaleFactor ? 1.0f : veContentScaleFactor();
    const float itemWidthInPixels = m_uItemWidth * scale;
    const float itemHeightInPixels = m_uItemHeight * scale;

    _veV3F_C4B_T2F_Quad* quads = m_pTextureAtlas->getQuads();
    if (n == 0) return;
    // A texture narrower than one cell has no row to index into.
    const unsigned int itemsPerRow = m_uItemsPerRow > 0 ? static_cast<unsigned int>(m_uItemsPerRow) : 1;
    const _veColor4B colour = {m_tDisplayedColor.r, m_tDisplayedColor.g, m_tDisplayedColor.b, m_cDisplayedOpacity};
    for (size_t i = 0; i < n && i < m_pTextureAtlas->getCapacity(); ++i) {
        // The byte's offset from the map's first code picks the cell, and it wraps in unsigned
        // char for bytes below that code. With the map starting at '0', 10 cells per row, 16-pixel
        // cells and a 256-pixel-wide texture, '7' gives a = 7, row 0 and column 7, so left =
        // 16*7/256 = 0.4375 and right = 0.5.
        const unsigned char a = static_cast<unsigned char>(static_cast<unsigned char>(m_sString[i]) - m_uMapStartChar);
        const unsigned int row = a / itemsPerRow;
        const unsigned int col = a % itemsPerRow;

        const float left = itemWidthInPixels * col / textureWide;
        const float top = itemHeightInPixels * row / textureHigh;
        const float right = left + itemWidthInPixels / textureWide;
        const float bottom = top + itemHeightInPixels / textureHigh;

        // Vertices are laid out in points, with cell i spanning i*itemWidth to (i+1)*itemWidth.
        // The texture coordinates above use item sizes scaled by the content factor.
        const auto x0 = static_cast<float>(i * m_uItemWidth);
        const auto x1 = static_cast<float>((i + 1) * m_uItemWidth);
        const auto h = static_cast<float>(m_uItemHeight);
        _veV3F_C4B_T2F_Quad& q = quads[i];
        q.tl = {{x0, h, 0}, colour, {left, top}};
        q.bl = {{x0, 0, 0}, colour, {left, bottom}};
        q.tr = {{x1, h, 0}, colour, {right, top}};
        q.br = {{x1, 0, 0}, colour, {right, bottom}};
    }
    // The atlas's quad count grows to the text's length but is not shrunk here. setString limits
    // drawing through m_uQuadsToDraw instead.
    if (m_pTextureAtlas->getTotalQuads() < n)
        m_pTextureAtlas->increaseTotalQuadsWith(static_cast<unsigned int>(n) - m_pTextureAtlas->getTotalQuads());
}

void VeLabelAtlas::setString(const char* label)
{
    const std::string text = label ? label : "";
    const size_t n = text.size();
    // Capacity grows only when the text has more bytes than the atlas's current quad count.
    if (n > m_pTextureAtlas->getTotalQuads()) m_pTextureAtlas->resizeCapacity(static_cast<unsigned int>(n));
    m_sString = text;
    updateAtlasValues();
    setContentSize(VeSize(static_cast<float>(n * m_uItemWidth), static_cast<float>(m_uItemHeight)));
    m_uQuadsToDraw = static_cast<unsigned int>(n);
}

} // namespace ve
