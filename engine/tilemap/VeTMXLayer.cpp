/*
 * Builds and serves one tile layer as a sprite batch. initWithTilesetInfo checks the layer's size
 * against its tile array, takes ownership of the array and copies settings from the layer and map
 * info. buildTiles, which the caller must run after init, reads the vertex-Z properties and then
 * turns each non-zero GID into one atlas quad. It does this through a single sprite that is reused
 * for every tile. m_atlasIndexArray records, for each quad, which cell it shows, and
 * removeChildWithCleanup uses that record to clear the cell when a quad is removed.
 */
#include "engine/tilemap/VeTMXLayer.h"

#include "engine/core/VeDictionary.h"
#include "engine/core/VeString.h"
#include "engine/render/VeGLProgram.h"
#include "engine/render/VeRenderSupport.h"
#include "engine/render/VeShaderCache.h"
#include "engine/render/VeSprite.h"
#include "engine/render/VeTexture2D.h"
#include "engine/render/VeTextureAtlas.h"
#include "engine/render/VeTextureCache.h"

#include <cstdio>

namespace ve {

VeTMXLayer* VeTMXLayer::create(VeTMXTilesetInfo* tileset, VeTMXLayerInfo* layerInfo, VeTMXMapInfo* mapInfo)
{
    // On failure the layer is deleted outright rather than released, since it was never
    // autoreleased.
    auto* layer = new VeTMXLayer();
    if (layer->initWithTilesetInfo(tileset, layerInfo, mapInfo)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

VeTMXLayer::~VeTMXLayer()
{
    VE_SAFE_RELEASE(m_pTileSet);
    // The reused tile sprite was created with new in getReusedTile and belongs to the layer alone.
    VE_SAFE_RELEASE(m_pReusedTile);
    VE_SAFE_RELEASE(m_pProperties);
}

void VeTMXLayer::setTileset(VeTMXTilesetInfo* tileset) { veAssignRetained(m_pTileSet, tileset); }

void VeTMXLayer::setProperties(VeDictionary* properties) { veAssignRetained(m_pProperties, properties); }

bool VeTMXLayer::initWithTilesetInfo(VeTMXTilesetInfo* tileset, VeTMXLayerInfo* layerInfo, VeTMXMapInfo* mapInfo)
{
    const VeSize size = layerInfo->m_tLayerSize;
    // The tile array is read for every cell: a layer whose data does not cover its size (or
    // has no sensible size) is not made.
    if (!(size.width >= 1 && size.height >= 1) ||
        static_cast<double>(size.width) * size.height > static_cast<double>(layerInfo->m_pTiles.size())) {
        std::fprintf(stderr, "tile map: layer \"%s\" has %zu tiles for %gx%g cells; skipped\n",
                     layerInfo->m_sName.c_str(), layerInfo->m_pTiles.size(), static_cast<double>(size.width),
                     static_cast<double>(size.height));
        return false;
    }
    const auto width = static_cast<unsigned int>(size.width);
    const auto height = static_cast<unsigned int>(size.height);
    const unsigned int cells = width * height;

    VeTexture2D* texture = nullptr;
    if (tileset) texture = VeTextureCache::instance()->addImage(tileset->m_sSourceImage.c_str());
    // The atlas starts with room for about a third of the cells: a 10x10 layer gets 100 * 0.35 + 1
    // = 36 quads.
    if (!initWithTexture(texture, static_cast<unsigned int>(cells * 0.35f + 1))) return false;

    m_sLayerName = layerInfo->m_sName;
    m_tLayerSize = VeSize(static_cast<float>(width), static_cast<float>(height));
    // The tiles are moved out of the layer info, and clearing the source afterwards leaves it as a
    // definite empty vector.
    m_pTiles = std::move(layerInfo->m_pTiles);
    layerInfo->m_pTiles.clear();
    m_uMinGID = layerInfo->m_uMinGID;
    m_uMaxGID = layerInfo->m_uMaxGID;
    m_cOpacity = layerInfo->m_cOpacity;
    // The properties are copied into a dictionary of the layer's own, which is retained through
    // setProperties.
    setProperties(VeDictionary::createWithDictionary(layerInfo->getProperties()));
    m_fContentScaleFactor = veContentScaleFactor();
    setTileset(tileset);
    m_tMapTileSize = mapInfo->getTileSize();
    m_uLayerOrientation = mapInfo->getOrientation();

    const VePoint offset = getLayerOffset(layerInfo->m_tOffset);
    // The offset is in pixels and is scaled down to points, as are the content size and the tile
    // positions.
    setPosition(offset / m_fContentScaleFactor);
    m_atlasIndexArray.reserve(cells);
    setContentSize(VeSize(m_tLayerSize.width * m_tMapTileSize.width, m_tLayerSize.height * m_tMapTileSize.height) /
                   m_fContentScaleFactor);
    m_bUseAutomaticVertexZ = false;
    m_nVertexZvalue = 0;
    return true;
}

VePoint VeTMXLayer::getLayerOffset(const VePoint& offset)
{
    switch (m_uLayerOrientation) {
    // An ortho offset of (2, 1) tiles with 32x16 tiles becomes (64, -16), with y negated because
    // rows grow downward. The iso case with the same values gives (16 * (2 - 1), 8 * (-2 - 1)) =
    // (16, -24).
    case kVeTMXOrientationOrtho: return VePoint(offset.x * m_tMapTileSize.width, -m_tMapTileSize.height * offset.y);
    case kVeTMXOrientationIso:
        return VePoint(m_tMapTileSize.width / 2 * (offset.x - offset.y),
                       m_tMapTileSize.height / 2 * (-offset.x - offset.y));
    default: return VePoint(0, 0);
    }
}

void VeTMXLayer::buildTiles()
{
    VeTexture2D* texture = getTextureAtlas()->getTexture();
    // Without a tileset (no tile matched one) the layer stays empty.
    if (!m_pTileSet || !texture) return;
    // The tileset learns its image size from the texture, which getRectForGid later uses to find
    // each GID's rectangle.
    m_pTileSet->m_tImageSize = texture->getContentSizeInPixels();
    texture->setNearestFiltering();
    // This must run before any tile is placed, because getVertexZAt depends on the mode it sets.
    readLayerProperties();

    const auto width = static_cast<unsigned int>(m_tLayerSize.width);
    const auto height = static_cast<unsigned int>(m_tLayerSize.height);
    for (unsigned int y = 0; y < height; ++y) {
        for (unsigned int x = 0; x < width; ++x) {
            const std::uint32_t gid = m_pTiles[x + y * width];
            // GID 0 is an empty cell and gets no quad.
            if (gid == 0) continue;
            appendTile(gid, VePoint(static_cast<float>(x), static_cast<float>(y)));
            m_uMinGID = std::min(gid, m_uMinGID);
            m_uMaxGID = std::max(gid, m_uMaxGID);
        }
    }
}

void VeTMXLayer::readLayerProperties()
{
    VeString* vertexz = getProperty("ve_vertexz");
    if (!vertexz) return;
    // With "automatic", each tile gets a Z from its position, and the alpha-test shader is used
    // with the threshold from ve_alpha_func, or 0 when that is absent. Any other value is a fixed
    // Z for every tile.
    if (std::string(vertexz->getCString()) == "automatic") {
        m_bUseAutomaticVertexZ = true;
        VeString* alphaFunc = getProperty("ve_alpha_func");
        const float alpha = alphaFunc ? alphaFunc->floatValue() : 0.0f;
        VeGLProgram* program = VeShaderCache::instance()->getProgram(kVeShader_PositionTextureColorAlphaTest);
        setShaderProgram(program);
        program->use();
        program->setUniformLocationWith1f(program->getUniformLocationForName(kVeUniformAlphaTestValue), alpha);
    } else {
        m_nVertexZvalue = vertexz->intValue();
    }
}

VeString* VeTMXLayer::getProperty(const char* propertyName)
{
    if (!m_pProperties || !propertyName) return nullptr;
    // A property that is not a string yields null.
    return dynamic_cast<VeString*>(m_pProperties->objectForKey(propertyName));
}

VeSprite* VeTMXLayer::appendTile(std::uint32_t gid, const VePoint& position)
{
    VeRect rect = m_pTileSet->getRectForGid(gid);
    rect = VeRect(rect.origin.x / m_fContentScaleFactor, rect.origin.y / m_fContentScaleFactor,
                  rect.size.width / m_fContentScaleFactor, rect.size.height / m_fContentScaleFactor);
    // The cell's index in the tile array: cell (3, 2) in a 10-wide layer is 3 + 2 * 10 = 23.
    const auto z = static_cast<unsigned int>(position.x + position.y * m_tLayerSize.width);
    VeSprite* tile = getReusedTile(rect);
    prepareTileSprite(tile, position, gid);
    // Tiles are appended in row order, so the new quad and its index entry both go at the end.
    const auto index = static_cast<unsigned int>(m_atlasIndexArray.size());
    const unsigned int before = getTextureAtlas()->getTotalQuads();
    insertQuadFromSprite(tile, index);
    // A quad the atlas could not take has no index entry either.
    if (getTextureAtlas()->getTotalQuads() > before) m_atlasIndexArray.insert(m_atlasIndexArray.begin() + index, z);
    return tile;
}

VeSprite* VeTMXLayer::getReusedTile(const VeRect& rect)
{
    // A single sprite serves as the template for every quad. It is detached from the batch before
    // its rectangle changes and attached again afterwards.
    if (!m_pReusedTile) {
        m_pReusedTile = new VeSprite();
        m_pReusedTile->initWithTextureRectRotated(getTextureAtlas()->getTexture(), rect, false);
    } else {
        m_pReusedTile->setBatchNode(nullptr);
        m_pReusedTile->setTextureRectRotated(rect, false, rect.size);
    }
    m_pReusedTile->setBatchNode(this);
    return m_pReusedTile;
}

void VeTMXLayer::prepareTileSprite(VeSprite* sprite, const VePoint& position, std::uint32_t gid)
{
    sprite->setPosition(getPositionAt(position));
    sprite->setVertexZ(static_cast<float>(getVertexZAt(position)));
    sprite->setAnchorPoint(VePoint(0, 0));
    sprite->setOpacity(m_cOpacity);
    // Every property is reset because the sprite still carries the previous tile's state.
    sprite->setFlipX(false);
    sprite->setFlipY(false);
    sprite->setRotation(0.0f);
    sprite->setAnchorPoint(VePoint(0, 0));

    // A diagonal flip is drawn as a rotation about the centre. The anchor moves to the middle, and
    // the position shifts by half the size with width and height swapped, since the tile is turned
    // by 90 or 270 degrees.
    if (gid & kVeTMXTileDiagonalFlag) {
        sprite->setAnchorPoint(VePoint(0.5f, 0.5f));
        const VePoint at = getPositionAt(position);
        const VeSize size = sprite->getContentSize();
        sprite->setPosition(VePoint(at.x + size.height / 2, at.y + size.width / 2));
        const std::uint32_t flags = gid & (kVeTMXTileHorizontalFlag | kVeTMXTileVerticalFlag);
        // Horizontal alone gives 90 degrees, vertical alone 270, both 90 with an x flip, and
        // neither 270 with an x flip.
        if (flags == kVeTMXTileHorizontalFlag) {
            sprite->setRotation(90.0f);
        } else if (flags == kVeTMXTileVerticalFlag) {
            sprite->setRotation(270.0f);
        } else if (flags == (kVeTMXTileHorizontalFlag | kVeTMXTileVerticalFlag)) {
            sprite->setRotation(90.0f);
            sprite->setFlipX(true);
        } else {
            sprite->setRotation(270.0f);
            sprite->setFlipX(true);
        }
    } else {
        if (gid & kVeTMXTileHorizontalFlag) sprite->setFlipX(true);
        if (gid & kVeTMXTileVerticalFlag) sprite->setFlipY(true);
    }
}

VePoint VeTMXLayer::getPositionAt(const VePoint& pos)
{
    const float W = m_tLayerSize.width;
    const float H = m_tLayerSize.height;
    const float w = m_tMapTileSize.width;
    const float h = m_tMapTileSize.height;
    VePoint ret(0, 0);
    switch (m_uLayerOrientation) {
    // Row 0 is at the top: with H = 10 and h = 32, row 0 is at y = 9 * 32 = 288.
    case kVeTMXOrientationOrtho: ret = VePoint(pos.x * w, h * (H - pos.y - 1)); break;
    // For a 10x10 iso map with 64x32 tiles, cell (0, 0) lands at (32 * 9, 16 * 18) = (288, 288).
    case kVeTMXOrientationIso: ret = VePoint(w / 2 * (W + pos.x - pos.y - 1), h / 2 * (H * 2 - pos.x - pos.y - 2)); break;
    case kVeTMXOrientationHex: {
        // Odd columns sit half a tile lower, and columns step by three quarters of the tile width.
        const float diffY = (static_cast<int>(pos.x) % 2 == 1) ? -h / 2 : 0.0f;
        ret = VePoint(pos.x * w * 3 / 4, (H - pos.y - 1) * h + diffY);
        break;
    }
    default: break;
    }
    return ret / m_fContentScaleFactor;
}

int VeTMXLayer::getVertexZAt(const VePoint& pos)
{
    if (!m_bUseAutomaticVertexZ) return m_nVertexZvalue;
    switch (m_uLayerOrientation) {
    // Rows nearer the bottom get higher values: with height 10, row 3 gets -7 and row 9 gets -1.
    case kVeTMXOrientationOrtho: return static_cast<int>(-(m_tLayerSize.height - pos.y));
    case kVeTMXOrientationIso: {
        const auto maxVal = static_cast<unsigned int>(m_tLayerSize.width + m_tLayerSize.height);
        // Cells further along x + y get higher values: in a 10x10 map, (0, 0) gets -20 and (9, 9)
        // gets -2.
        return static_cast<int>(-(static_cast<float>(maxVal) - (pos.x + pos.y)));
    }
    default: return 0;
    }
}

std::uint32_t VeTMXLayer::getTileGidAt(const VePoint& pos)
{
    if (pos.x < 0 || pos.y < 0 || pos.x >= m_tLayerSize.width || pos.y >= m_tLayerSize.height) return 0;
    const auto index = static_cast<size_t>(pos.x) + static_cast<size_t>(m_tLayerSize.width) * static_cast<size_t>(pos.y);
    // The flag bits are masked off, so a flipped tile reports the same GID as an unflipped one.
    return m_pTiles[index] & kVeFlippedMask;
}

void VeTMXLayer::removeChildWithCleanup(VeNode* child, bool cleanup)
{
    auto* sprite = dynamic_cast<VeSprite*>(child);
    if (!sprite) return;
    // The quad's atlas index leads through m_atlasIndexArray to its cell, which is zeroed so that
    // the tile array matches the atlas. The entry is erased so that later entries line up with the
    // quads that shift down.
    const unsigned int atlasIndex = sprite->getAtlasIndex();
    if (atlasIndex < m_atlasIndexArray.size()) {
        const unsigned int z = m_atlasIndexArray[atlasIndex];
        if (z < m_pTiles.size()) m_pTiles[z] = 0;
        m_atlasIndexArray.erase(m_atlasIndexArray.begin() + atlasIndex);
    }
    VeSpriteBatchNode::removeChildWithCleanup(child, cleanup);
}

}  // namespace ve
