#pragma once
// Reading a TMX tile map (XML from a tile-map editor) into plain records: the map description
// with its tilesets, tile layers (tile arrays decoded), object groups with their objects, and
// the properties of the map, layers, groups, objects and tiles.

#include "engine/core/VeGeometry.h"
#include "engine/core/VeObject.h"
#include "engine/support/VeSAXParser.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ve {

class VeArray;
class VeDictionary;

// GID layout: flip bits on top, the global tile id below; 0 is no tile.
constexpr std::uint32_t kVeTMXTileHorizontalFlag = 0x80000000u;
constexpr std::uint32_t kVeTMXTileVerticalFlag = 0x40000000u;
constexpr std::uint32_t kVeTMXTileDiagonalFlag = 0x20000000u;
constexpr std::uint32_t kVeFlippedMask = 0x1FFFFFFFu;

enum { kVeTMXOrientationOrtho = 0, kVeTMXOrientationHex = 1, kVeTMXOrientationIso = 2 };

enum {
    kVeTMXLayerAttribNone = 1 << 0,
    kVeTMXLayerAttribBase64 = 1 << 1,
    kVeTMXLayerAttribGzip = 1 << 2,
    kVeTMXLayerAttribZlib = 1 << 3,
};

enum {
    kVeTMXPropertyNone,
    kVeTMXPropertyMap,
    kVeTMXPropertyLayer,
    kVeTMXPropertyObjectGroup,
    kVeTMXPropertyObject,
    kVeTMXPropertyTile,
};

class VeTMXTilesetInfo : public VeObject {
public:
    // The tile's rectangle in the tileset image, in pixels; flag bits are ignored.
    VeRect getRectForGid(std::uint32_t gid) const;

    std::string m_sName;
    std::uint32_t m_uFirstGid = 0;
    VeSize m_tTileSize;
    std::uint32_t m_uSpacing = 0;
    std::uint32_t m_uMargin = 0;
    std::string m_sSourceImage;
    VeSize m_tImageSize;
};

class VeTMXLayerInfo : public VeObject {
public:
    VeTMXLayerInfo();
    ~VeTMXLayerInfo() override;
    virtual VeDictionary* getProperties() { return m_pProperties; }
    virtual void setProperties(VeDictionary* properties);

    VeDictionary* m_pProperties;
    std::string m_sName;
    VeSize m_tLayerSize;
    // As decoded: may be shorter than width x height when the data was short.
    std::vector<std::uint32_t> m_pTiles;
    bool m_bVisible = true;
    unsigned char m_cOpacity = 255;
    bool m_bOwnTiles = true;
    std::uint32_t m_uMinGID = 100000;
    std::uint32_t m_uMaxGID = 0;
    VePoint m_tOffset;
};

class VeTMXObjectGroup : public VeObject {
public:
    VeTMXObjectGroup();
    ~VeTMXObjectGroup() override;
    virtual const VePoint& getPositionOffset() { return m_tPositionOffset; }
    virtual void setPositionOffset(const VePoint& offset) { m_tPositionOffset = offset; }
    virtual VeDictionary* getProperties() { return m_pProperties; }
    virtual void setProperties(VeDictionary* properties);
    virtual VeArray* getObjects() { return m_pObjects; }
    virtual void setObjects(VeArray* objects);

    const std::string& getGroupName() const { return m_sGroupName; }
    void setGroupName(const std::string& name) { m_sGroupName = name; }

private:
    VePoint m_tPositionOffset;
    VeDictionary* m_pProperties;
    VeArray* m_pObjects;
    std::string m_sGroupName;
};

class VeTMXMapInfo : public VeObject, public VeSAXDelegator {
public:
    // External tileset files nested deeper than this are refused.
    static constexpr unsigned int kMaxTilesetNesting = 8;

    VeTMXMapInfo() = default;
    ~VeTMXMapInfo() override;
    // Null when the file cannot be read or parsed.
    static VeTMXMapInfo* createWithTMXFile(const char* tmxFile);
    void prepare(const char* tmxFile, const char* resourcePath);
    bool parseXMLFile(const char* xmlFilename);
    // The same on a document held in memory (relative paths resolve against the map's file).
    bool parseXMLData(const char* data, unsigned int length);

    virtual int getOrientation() { return m_nOrientation; }
    virtual void setOrientation(int orientation) { m_nOrientation = orientation; }
    virtual const VeSize& getMapSize() { return m_tMapSize; }
    virtual void setMapSize(const VeSize& size) { m_tMapSize = size; }
    virtual const VeSize& getTileSize() { return m_tTileSize; }
    virtual void setTileSize(const VeSize& size) { m_tTileSize = size; }
    virtual VeArray* getLayers() { return m_pLayers; }
    virtual void setLayers(VeArray* layers);
    virtual VeArray* getTilesets() { return m_pTilesets; }
    virtual void setTilesets(VeArray* tilesets);
    virtual VeArray* getObjectGroups() { return m_pObjectGroups; }
    virtual void setObjectGroups(VeArray* groups);
    virtual int getParentElement() { return m_nParentElement; }
    virtual void setParentElement(int element) { m_nParentElement = element; }
    virtual std::uint32_t getParentGID() { return m_uParentGID; }
    virtual void setParentGID(std::uint32_t gid) { m_uParentGID = gid; }
    virtual int getLayerAttribs() { return m_nLayerAttribs; }
    virtual void setLayerAttribs(int attribs) { m_nLayerAttribs = attribs; }
    virtual bool getStoringCharacters() { return m_bStoringCharacters; }
    virtual void setStoringCharacters(bool storing) { m_bStoringCharacters = storing; }
    virtual VeDictionary* getProperties() { return m_pProperties; }
    virtual void setProperties(VeDictionary* properties);

    void startElement(void* ctx, const char* name, const char** atts) override;
    void endElement(void* ctx, const char* name) override;
    void textHandler(void* ctx, const char* s, int len) override;

    VeDictionary* getTileProperties() { return m_pTileProperties; }
    const std::string& getTMXFileName() const { return m_sTMXFileName; }

private:
    bool parseDocument(const std::string& fullPath, const char* data, unsigned int length);
    void decodeLayerData();
    std::string mapDirectory() const;

    int m_nOrientation = kVeTMXOrientationOrtho;
    VeSize m_tMapSize;
    VeSize m_tTileSize;
    VeArray* m_pLayers = nullptr;
    VeArray* m_pTilesets = nullptr;
    VeArray* m_pObjectGroups = nullptr;
    int m_nParentElement = kVeTMXPropertyNone;
    std::uint32_t m_uParentGID = 0;
    int m_nLayerAttribs = kVeTMXLayerAttribNone;
    bool m_bStoringCharacters = false;
    VeDictionary* m_pProperties = nullptr;
    std::string m_sTMXFileName;
    std::string m_sResources;
    std::string m_sCurrentString;
    VeDictionary* m_pTileProperties = nullptr;
    std::uint32_t m_uCurrentFirstGID = 0;
    // Files being parsed, outermost first: a tileset that names one of them is refused.
    std::vector<std::string> m_parsing;
};

}  // namespace ve
