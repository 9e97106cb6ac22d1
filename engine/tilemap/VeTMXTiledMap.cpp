/*
 * Loads a tile map from a TMX file and builds it as a node. The parsed map info supplies the size,
 * orientation, object groups and properties, which the map retains. Each visible layer becomes a
 * VeTMXLayer child, in file order, using the tileset chosen for it, and the map's content size
 * grows to the largest layer. Lookups by layer name, group name or GID then read the children and
 * retained data.
 */
#include "engine/tilemap/VeTMXTiledMap.h"

#include "engine/core/VeArray.h"
#include "engine/core/VeDictionary.h"
#include "engine/tilemap/VeTMXLayer.h"

#include <algorithm>
#include <cmath>

namespace ve {

VeTMXTiledMap* VeTMXTiledMap::create(const char* tmxFile)
{
    // On failure the map is deleted outright rather than released, since it was never
    // autoreleased.
    auto* map = new VeTMXTiledMap();
    if (map->initWithTMXFile(tmxFile)) {
        map->autorelease();
        return map;
    }
    delete map;
    return nullptr;
}

VeTMXTiledMap::~VeTMXTiledMap()
{
    VE_SAFE_RELEASE(m_pProperties);
    VE_SAFE_RELEASE(m_pObjectGroups);
    VE_SAFE_RELEASE(m_pTileProperties);
}

void VeTMXTiledMap::setObjectGroups(VeArray* groups) { veAssignRetained(m_pObjectGroups, groups); }

void VeTMXTiledMap::setProperties(VeDictionary* properties) { veAssignRetained(m_pProperties, properties); }

bool VeTMXTiledMap::initWithTMXFile(const char* tmxFile)
{
    // The content size starts at zero and is then widened by each added layer.
    setContentSize(VeSize(0, 0));
    VeTMXMapInfo* mapInfo = VeTMXMapInfo::createWithTMXFile(tmxFile);
    if (!mapInfo) return false;
    buildWithMapInfo(mapInfo);
    return true;
}

void VeTMXTiledMap::buildWithMapInfo(VeTMXMapInfo* mapInfo)
{
    m_tMapSize = mapInfo->getMapSize();
    m_tTileSize = mapInfo->getTileSize();
    m_nMapOrientation = mapInfo->getOrientation();
    setObjectGroups(mapInfo->getObjectGroups());
    setProperties(mapInfo->getProperties());
    veAssignRetained(m_pTileProperties, mapInfo->getTileProperties());

    VeArray* layers = mapInfo->getLayers();
    if (!layers) return;
    int index = 0;
    VeObject* object = nullptr;
    VEARRAY_FOREACH(layers, object)
    {
        auto* layerInfo = static_cast<VeTMXLayerInfo*>(object);
        // Invisible layers are never built, so getLayerByName will not find them.
        if (!layerInfo->m_bVisible) continue;
        VeTMXLayer* layer = makeLayer(layerInfo, mapInfo);
        // A layer whose data cannot be used is left out (it was reported) and takes no number.
        if (!layer) continue;
        // The running index serves as both the z-order and the tag, so the layers that are kept
        // are numbered 0, 1, 2 and so on in file order.
        addChild(layer, index, index);
        const VeSize layerSize = layer->getContentSize();
        const VeSize current = getContentSize();
        setContentSize(VeSize(std::max(current.width, layerSize.width), std::max(current.height, layerSize.height)));
        ++index;
    }
}

VeTMXLayer* VeTMXTiledMap::makeLayer(VeTMXLayerInfo* layerInfo, VeTMXMapInfo* mapInfo)
{
    VeTMXTilesetInfo* tileset = findTilesetForLayer(layerInfo, mapInfo);
    VeTMXLayer* layer = VeTMXLayer::create(tileset, layerInfo, mapInfo);
    if (!layer) return nullptr;
    // The layer has taken the tile array, so the layer info is marked as no longer owning it.
    layerInfo->m_bOwnTiles = false;
    // Tiles are built only after create, because buildTiles needs the texture atlas and the
    // settings that init installs.
    layer->buildTiles();
    return layer;
}

VeTMXTilesetInfo* VeTMXTiledMap::findTilesetForLayer(VeTMXLayerInfo* layerInfo, VeTMXMapInfo* mapInfo)
{
    VeArray* tilesets = mapInfo->getTilesets();
    if (!tilesets || tilesets->count() == 0) return nullptr;
    // The size is the file's and not yet checked: only the tiles that exist are looked at, and
    // the area is taken in floating point so that no size converts out of range.
    const double area = std::trunc(static_cast<double>(std::max(0.0f, layerInfo->m_tLayerSize.width))) *
                        std::trunc(static_cast<double>(std::max(0.0f, layerInfo->m_tLayerSize.height)));
    const size_t tiles = layerInfo->m_pTiles.size();
    // Scans the smaller of the area and the array: a 10x10 layer with 80 tiles scans 80.
    const size_t cells = area < static_cast<double>(tiles) ? static_cast<size_t>(area) : tiles;
    // Tilesets are tried from last to first, and the first one with some non-zero GID at or above
    // its first GID wins. With first GIDs 1 and 50, a layer holding 60 gets the second tileset,
    // and one holding only 3 gets the first. A layer with no tiles gets null and stays empty.
    for (unsigned int t = tilesets->count(); t-- > 0;) {
        auto* tileset = static_cast<VeTMXTilesetInfo*>(tilesets->objectAtIndex(t));
        for (size_t i = 0; i < cells; ++i) {
            const std::uint32_t gid = layerInfo->m_pTiles[i];
            if (gid != 0 && (gid & kVeFlippedMask) >= tileset->m_uFirstGid) return tileset;
        }
    }
    return nullptr;
}

VeTMXLayer* VeTMXTiledMap::getLayerByName(const char* layerName)
{
    if (!layerName || !m_pChildren) return nullptr;
    VeObject* object = nullptr;
    VEARRAY_FOREACH(m_pChildren, object)
    {
        auto* layer = dynamic_cast<VeTMXLayer*>(object);
        // Children that are not layers are skipped. The first layer with a matching name is
        // returned.
        if (layer && layer->getLayerName() == layerName) return layer;
    }
    return nullptr;
}

VeTMXObjectGroup* VeTMXTiledMap::getObjectGroupByName(const char* groupName)
{
    if (!groupName || !m_pObjectGroups) return nullptr;
    VeObject* object = nullptr;
    VEARRAY_FOREACH(m_pObjectGroups, object)
    {
        auto* group = static_cast<VeTMXObjectGroup*>(object);
        if (group->getGroupName() == groupName) return group;
    }
    return nullptr;
}

VeDictionary* VeTMXTiledMap::getTilePropertiesForGID(int gid)
{
    if (!m_pTileProperties) return nullptr;
    // Looks up the GID as an integer key. A GID without properties gives null.
    return static_cast<VeDictionary*>(m_pTileProperties->objectForIntKey(gid));
}

}  // namespace ve
