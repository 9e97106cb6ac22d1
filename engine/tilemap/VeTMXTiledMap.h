#pragma once
// A TMX file as a node: the map's size, tile size, orientation, object groups and properties,
// and one VeTMXLayer child per visible tile layer (z-order and tag count visible layers).

#include "engine/core/VeNode.h"
#include "engine/tilemap/VeTMXXMLParser.h"

namespace ve {

class VeTMXLayer;

class VeTMXTiledMap : public VeNode {
public:
    VeTMXTiledMap() = default;
    ~VeTMXTiledMap() override;
    // Null when the file cannot be parsed.
    static VeTMXTiledMap* create(const char* tmxFile);
    bool initWithTMXFile(const char* tmxFile);
    void buildWithMapInfo(VeTMXMapInfo* mapInfo);

    virtual const VeSize& getMapSize() { return m_tMapSize; }
    virtual void setMapSize(const VeSize& size) { m_tMapSize = size; }
    virtual const VeSize& getTileSize() { return m_tTileSize; }
    virtual void setTileSize(const VeSize& size) { m_tTileSize = size; }
    virtual int getMapOrientation() { return m_nMapOrientation; }
    virtual void setMapOrientation(int orientation) { m_nMapOrientation = orientation; }
    virtual VeArray* getObjectGroups() { return m_pObjectGroups; }
    virtual void setObjectGroups(VeArray* groups);
    virtual VeDictionary* getProperties() { return m_pProperties; }
    virtual void setProperties(VeDictionary* properties);

    VeTMXLayer* getLayerByName(const char* layerName);
    VeTMXObjectGroup* getObjectGroupByName(const char* groupName);
    // Callers pass the GID without flag bits.
    VeDictionary* getTilePropertiesForGID(int gid);

private:
    VeTMXLayer* makeLayer(VeTMXLayerInfo* layerInfo, VeTMXMapInfo* mapInfo);
    VeTMXTilesetInfo* findTilesetForLayer(VeTMXLayerInfo* layerInfo, VeTMXMapInfo* mapInfo);

    VeSize m_tMapSize;
    VeSize m_tTileSize;
    int m_nMapOrientation = kVeTMXOrientationOrtho;
    VeArray* m_pObjectGroups = nullptr;
    VeDictionary* m_pProperties = nullptr;
    VeDictionary* m_pTileProperties = nullptr;
};

}  // namespace ve
