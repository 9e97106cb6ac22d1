#pragma once
// One tile layer of a map: a sprite batch node over its tileset image in which every tile is
// a quad of the atlas (tiles are not nodes), placed for the map's orientation, flipped and
// rotated by the GID's flag bits, with a vertex Z from the layer's properties.

#include "engine/sprites/VeSpriteBatchNode.h"
#include "engine/tilemap/VeTMXXMLParser.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ve {

class VeSprite;
class VeString;

class VeTMXLayer : public VeSpriteBatchNode {
public:
    VeTMXLayer() = default;
    ~VeTMXLayer() override;
    // Null when the layer's tile array does not cover its size.
    static VeTMXLayer* create(VeTMXTilesetInfo* tileset, VeTMXLayerInfo* layerInfo, VeTMXMapInfo* mapInfo);
    bool initWithTilesetInfo(VeTMXTilesetInfo* tileset, VeTMXLayerInfo* layerInfo, VeTMXMapInfo* mapInfo);

    virtual const VeSize& getLayerSize() { return m_tLayerSize; }
    virtual void setLayerSize(const VeSize& size) { m_tLayerSize = size; }
    virtual const VeSize& getMapTileSize() { return m_tMapTileSize; }
    virtual void setMapTileSize(const VeSize& size) { m_tMapTileSize = size; }
    virtual std::uint32_t* getTiles() { return m_pTiles.data(); }
    virtual void setTiles(std::vector<std::uint32_t> tiles) { m_pTiles = std::move(tiles); }
    virtual VeTMXTilesetInfo* getTileset() { return m_pTileSet; }
    virtual void setTileset(VeTMXTilesetInfo* tileset);
    virtual int getLayerOrientation() { return m_uLayerOrientation; }
    virtual void setLayerOrientation(int orientation) { m_uLayerOrientation = orientation; }
    virtual VeDictionary* getProperties() { return m_pProperties; }
    virtual void setProperties(VeDictionary* properties);

    // Tiles are quads, not children: adding a child does nothing.
    void addChildWithZOrderAndTag(VeNode* child, int zOrder, int tag) override {}
    void removeChildWithCleanup(VeNode* child, bool cleanup) override;

    void buildTiles();
    // The GID without flag bits at a position inside the layer; 0 outside it.
    std::uint32_t getTileGidAt(const VePoint& tileCoordinate);
    VePoint getPositionAt(const VePoint& tileCoordinate);
    VeString* getProperty(const char* propertyName);

    const std::string& getLayerName() const { return m_sLayerName; }
    std::uint32_t getMinGID() const { return m_uMinGID; }
    std::uint32_t getMaxGID() const { return m_uMaxGID; }
    int getVertexZValue() const { return m_nVertexZvalue; }
    bool isUseAutomaticVertexZ() const { return m_bUseAutomaticVertexZ; }
    // For each atlas quad, in atlas order, the index x + y * width of the tile it shows.
    const std::vector<unsigned int>& getAtlasIndexArray() const { return m_atlasIndexArray; }

private:
    VePoint getLayerOffset(const VePoint& offset);
    void readLayerProperties();
    VeSprite* appendTile(std::uint32_t gid, const VePoint& position);
    VeSprite* getReusedTile(const VeRect& rect);
    void prepareTileSprite(VeSprite* sprite, const VePoint& position, std::uint32_t gid);
    int getVertexZAt(const VePoint& position);

    VeSize m_tLayerSize;
    VeSize m_tMapTileSize;
    std::vector<std::uint32_t> m_pTiles;
    VeTMXTilesetInfo* m_pTileSet = nullptr;
    int m_uLayerOrientation = kVeTMXOrientationOrtho;
    VeDictionary* m_pProperties = nullptr;
    std::string m_sLayerName;
    unsigned char m_cOpacity = 255;
    std::uint32_t m_uMinGID = 100000;
    std::uint32_t m_uMaxGID = 0;
    int m_nVertexZvalue = 0;
    bool m_bUseAutomaticVertexZ = false;
    VeSprite* m_pReusedTile = nullptr;
    std::vector<unsigned int> m_atlasIndexArray;
    float m_fContentScaleFactor = 1.0f;
};

}  // namespace ve
