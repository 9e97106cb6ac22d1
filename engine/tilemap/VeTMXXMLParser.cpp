/*
 * Reads TMX XML into the record objects declared in the header by acting as the SAX delegate.
 * startElement appends tileset, layer, object-group and object records as their elements open,
 * textHandler gathers the text of a base64 data element, and endElement decodes that text into the
 * last layer's tile array. Nested elements such as image, tile, property and polygon attach to the
 * last record of the matching array, and m_nParentElement decides where a property goes. External
 * tileset files are parsed recursively into the same object, with m_parsing holding the files
 * currently open. prepare must run first, since it creates the arrays and dictionaries that
 * startElement writes into.
 */
#include "engine/tilemap/VeTMXXMLParser.h"

#include "engine/core/VeArray.h"
#include "engine/core/VeDictionary.h"
#include "engine/core/VeFileUtils.h"
#include "engine/core/VeString.h"
#include "engine/support/VeFileData.h"
#include "engine/support/ZipUtils.h"
#include "engine/support/base64.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace ve {
namespace {

// Integers from attributes: leading decimal digits (with a sign), 0 when none, held to int.
long long intAttr(const std::string& text)
{
    // strtoll saturates at the long long bounds and returns 0 when there are no digits; the clamp
    // then narrows to the int32 range, so "99999999999" yields 2147483647 and later casts to int
    // or uint32 stay in range.
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    return std::clamp<long long>(v, INT32_MIN, INT32_MAX);
}

float floatAttr(const std::string& text)
{
    const float v = std::strtof(text.c_str(), nullptr);
    // strtof gives infinity for text like "1e99" and accepts "inf" or "nan"; mapping every
    // non-finite result to 0 keeps sizes, offsets and opacity finite.
    return std::isfinite(v) ? v : 0.0f;
}

// Truncation toward zero that stays defined for values beyond the integer range.
long long truncate(double v)
{
    // NaN is the only value not equal to itself, and casting NaN to an integer is undefined, so it
    // maps to 0.
    if (!(v == v)) return 0;
    // The bounds lie just inside the long long range, so the cast stays defined: 1e30 becomes
    // 9e18.
    return static_cast<long long>(std::clamp(v, -9.0e18, 9.0e18));
}

std::string directoryOf(const std::string& path)
{
    // Keeps the trailing slash so a relative name can be appended directly: "maps/level1.tmx"
    // gives "maps/". A path with no slash gives an empty prefix, and the relative name is then
    // used unchanged.
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

VeRect VeTMXTilesetInfo::getRectForGid(std::uint32_t gid) const
{
    // The flip bits are masked off before the tileset's first GID is subtracted. With first GID 1,
    // GID 0x8000000A gives local id 9.
    const std::uint32_t id = (gid & kVeFlippedMask) - m_uFirstGid;
    const double step = static_cast<double>(m_tTileSize.width) + m_uSpacing;
    // Counts whole tiles across the image. For a 256-pixel-wide image with margin 1, spacing 2 and
    // 32-pixel tiles: (256 - 2 + 2) / 34 = 7.53, which truncates to 7 columns.
    long long columns = truncate((m_tImageSize.width - 2.0 * m_uMargin + m_uSpacing) / step);
    // An image narrower than one tile has no full column; its tiles all sit in the first.
    if (columns < 1) columns = 1;
    // Continuing the example with 32-pixel-high tiles, id 9 falls in column 2, row 1, so x = 1 +
    // 34 * 2 = 69 and y = 1 + 34 * 1 = 35.
    const double x = m_uMargin + (m_tTileSize.width + m_uSpacing) * static_cast<double>(id % columns);
    const double y = m_uMargin + (m_tTileSize.height + m_uSpacing) * static_cast<double>(id / columns);
    return VeRect(static_cast<float>(x), static_cast<float>(y), m_tTileSize.width, m_tTileSize.height);
}

// The dictionary is created and retained at construction, so property elements can be added to a
// new layer without a null check.
VeTMXLayerInfo::VeTMXLayerInfo() : m_pProperties(VeDictionary::create()) { m_pProperties->retain(); }

VeTMXLayerInfo::~VeTMXLayerInfo() { VE_SAFE_RELEASE(m_pProperties); }

void VeTMXLayerInfo::setProperties(VeDictionary* properties) { veAssignRetained(m_pProperties, properties); }

// Both containers exist from construction, so startElement can add objects and properties to a
// fresh group straight away.
VeTMXObjectGroup::VeTMXObjectGroup() : m_pProperties(VeDictionary::create()), m_pObjects(VeArray::create())
{
    m_pProperties->retain();
    m_pObjects->retain();
}

VeTMXObjectGroup::~VeTMXObjectGroup()
{
    VE_SAFE_RELEASE(m_pObjects);
    VE_SAFE_RELEASE(m_pProperties);
}

void VeTMXObjectGroup::setProperties(VeDictionary* properties) { veAssignRetained(m_pProperties, properties); }
void VeTMXObjectGroup::setObjects(VeArray* objects) { veAssignRetained(m_pObjects, objects); }

VeTMXMapInfo::~VeTMXMapInfo()
{
    VE_SAFE_RELEASE(m_pTilesets);
    VE_SAFE_RELEASE(m_pLayers);
    VE_SAFE_RELEASE(m_pProperties);
    VE_SAFE_RELEASE(m_pTileProperties);
    VE_SAFE_RELEASE(m_pObjectGroups);
}

void VeTMXMapInfo::setLayers(VeArray* layers) { veAssignRetained(m_pLayers, layers); }
void VeTMXMapInfo::setTilesets(VeArray* tilesets) { veAssignRetained(m_pTilesets, tilesets); }
void VeTMXMapInfo::setObjectGroups(VeArray* groups) { veAssignRetained(m_pObjectGroups, groups); }
void VeTMXMapInfo::setProperties(VeDictionary* properties) { veAssignRetained(m_pProperties, properties); }

VeTMXMapInfo* VeTMXMapInfo::createWithTMXFile(const char* tmxFile)
{
    // prepare runs even for a null name, so the containers exist when the failure path releases
    // the object.
    auto* info = new VeTMXMapInfo();
    info->prepare(tmxFile, nullptr);
    // Parses the resolved full path. Success hands the object to the autorelease pool; failure
    // releases the only reference and returns null.
    if (tmxFile && info->parseXMLFile(info->m_sTMXFileName.c_str())) {
        info->autorelease();
        return info;
    }
    std::fprintf(stderr, "tile map: cannot read %s\n", tmxFile ? tmxFile : "(null)");
    info->release();
    return nullptr;
}

// Resets all parse state and assigns fresh containers. It must precede parseXMLFile or
// parseXMLData, and calling it again discards earlier results. The tile-property dictionary has no
// setter, so it is assigned directly.
void VeTMXMapInfo::prepare(const char* tmxFile, const char* resourcePath)
{
    setTilesets(VeArray::create());
    setLayers(VeArray::create());
    if (tmxFile) m_sTMXFileName = VeFileUtils::sharedFileUtils()->fullPathForFilename(tmxFile);
    if (resourcePath) m_sResources = resourcePath;
    setObjectGroups(VeArray::createWithCapacity(4));
    setProperties(VeDictionary::create());
    veAssignRetained(m_pTileProperties, VeDictionary::create());
    m_sCurrentString.clear();
    m_bStoringCharacters = false;
    m_nLayerAttribs = kVeTMXLayerAttribNone;
    m_nParentElement = kVeTMXPropertyNone;
    m_uCurrentFirstGID = 0;
}

bool VeTMXMapInfo::parseXMLFile(const char* xmlFilename)
{
    // Also reached recursively for external tilesets, where the path comes from the map's tileset
    // element.
    if (xmlFilename == nullptr) return false;
    const std::string fullPath = VeFileUtils::sharedFileUtils()->fullPathForFilename(xmlFilename);
    std::vector<unsigned char> data;
    // An unreadable or empty file counts as failure, which the tileset branch reports without
    // stopping the map.
    if (!readWholeFile(fullPath.c_str(), data) || data.empty()) return false;
    return parseDocument(fullPath, reinterpret_cast<const char*>(data.data()), static_cast<unsigned int>(data.size()));
}

bool VeTMXMapInfo::parseXMLData(const char* data, unsigned int length)
{
    // The map's own path goes on the nesting stack, so a tileset that refers back to the map file
    // is refused.
    return parseDocument(m_sTMXFileName, data, length);
}

bool VeTMXMapInfo::parseDocument(const std::string& fullPath, const char* data, unsigned int length)
{
    // A tileset file that includes itself, directly or through others, would never end.
    if (std::find(m_parsing.begin(), m_parsing.end(), fullPath) != m_parsing.end()) {
        std::fprintf(stderr, "tile map: %s includes itself; refused\n", fullPath.c_str());
        return false;
    }
    // A parse is refused while nine files are already open, so the map plus eight levels of nested
    // tilesets can be read.
    if (m_parsing.size() > kMaxTilesetNesting) {
        std::fprintf(stderr, "tile map: tilesets nested too deeply at %s; refused\n", fullPath.c_str());
        return false;
    }
    // The push and pop bracket the parse, so m_parsing lists only files still being read, and
    // sibling tilesets may name the same file.
    m_parsing.push_back(fullPath);
    VeSAXParser parser;
    parser.init("UTF-8");
    parser.setDelegator(this);
    // Callbacks arrive synchronously on this object. A nested tileset parse re-enters startElement
    // and writes into the same arrays as the map.
    const bool ok = parser.parse(data, length);
    m_parsing.pop_back();
    return ok;
}

std::string VeTMXMapInfo::mapDirectory() const { return directoryOf(m_sTMXFileName); }

void VeTMXMapInfo::startElement(void* ctx, const char* name, const char** atts)
{
    // Attributes are copied into a map; a null value becomes "". A missing attribute also reads as
    // "", so numeric helpers return 0 and string comparisons fail.
    std::map<std::string, std::string> attributes;
    for (const char** a = atts; a && a[0]; a += 2) attributes.emplace(a[0], a[1] ? a[1] : "");
    auto attr = [&](const char* key) -> std::string {
        const auto it = attributes.find(key);
        return it == attributes.end() ? std::string() : it->second;
    };
    const std::string element(name);

    if (element == "map") {
        // An unknown or missing orientation leaves the previous value, which starts as orthogonal.
        const std::string orientation = attr("orientation");
        if (orientation == "orthogonal")
            m_nOrientation = kVeTMXOrientationOrtho;
        else if (orientation == "isometric")
            m_nOrientation = kVeTMXOrientationIso;
        else if (orientation == "hexagonal")
            m_nOrientation = kVeTMXOrientationHex;
        // The map size is in tiles and the tile size in pixels; both are used later to flip object
        // y coordinates.
        m_tMapSize = VeSize(floatAttr(attr("width")), floatAttr(attr("height")));
        m_tTileSize = VeSize(floatAttr(attr("tilewidth")), floatAttr(attr("tileheight")));
        m_nParentElement = kVeTMXPropertyMap;
    } else if (element == "tileset") {
        // An external tileset's firstgid is given only in the map, so it is parked in
        // m_uCurrentFirstGID for the tileset element inside the referenced file to consume.
        const std::string source = attr("source");
        if (!source.empty()) {
            const std::string path =
                VeFileUtils::sharedFileUtils()->fullPathForFilename((mapDirectory() + source).c_str());
            m_uCurrentFirstGID = static_cast<std::uint32_t>(intAttr(attr("firstgid")));
            if (!parseXMLFile(path.c_str())) std::fprintf(stderr, "tile map: tileset %s not loaded\n", path.c_str());
            // A tileset file that never declared its tileset must not hand its first GID on.
            m_uCurrentFirstGID = 0;
        } else {
            auto* tileset = new VeTMXTilesetInfo();
            tileset->m_sName = attr("name");
            // A non-zero parked GID means this tileset comes from an external file. It is consumed
            // once, so any later tileset reads its own firstgid attribute.
            if (m_uCurrentFirstGID != 0) {
                tileset->m_uFirstGid = m_uCurrentFirstGID;
                m_uCurrentFirstGID = 0;
            } else {
                tileset->m_uFirstGid = static_cast<std::uint32_t>(intAttr(attr("firstgid")));
            }
            tileset->m_uSpacing = static_cast<std::uint32_t>(intAttr(attr("spacing")));
            tileset->m_uMargin = static_cast<std::uint32_t>(intAttr(attr("margin")));
            tileset->m_tTileSize = VeSize(floatAttr(attr("tilewidth")), floatAttr(attr("tileheight")));
            // The array keeps the tileset alive; the release drops the reference from new.
            m_pTilesets->addObject(tileset);
            tileset->release();
        }
    } else if (element == "tile") {
        // A tile element belongs to the most recent tileset.
        auto* tileset = static_cast<VeTMXTilesetInfo*>(m_pTilesets->lastObject());
        if (!tileset) {
            // Tile properties need a tileset to number them; without one they are dropped.
            m_nParentElement = kVeTMXPropertyNone;
            return;
        }
        // Local ids become global GIDs, for example first GID 1 and id 4 give 5. A fresh
        // dictionary replaces any earlier properties stored for that GID.
        m_uParentGID = tileset->m_uFirstGid + static_cast<std::uint32_t>(intAttr(attr("id")));
        m_pTileProperties->setObjectForIntKey(VeDictionary::create(), static_cast<int>(m_uParentGID));
        m_nParentElement = kVeTMXPropertyTile;
    } else if (element == "layer") {
        auto* layer = new VeTMXLayerInfo();
        layer->m_sName = attr("name");
        layer->m_tLayerSize = VeSize(floatAttr(attr("width")), floatAttr(attr("height")));
        // Only "0" hides a layer; a missing attribute leaves it visible.
        layer->m_bVisible = attr("visible") != "0";
        const std::string opacity = attr("opacity");
        // Opacity maps 0..1 to 0..255 by truncation: "0.5" gives 127.5, which becomes 127. A
        // missing attribute means fully opaque.
        layer->m_cOpacity = opacity.empty() ? 255
                                            : static_cast<unsigned char>(truncate(floatAttr(opacity) * 255.0) & 0xFF);
        layer->m_tOffset = VePoint(floatAttr(attr("x")), floatAttr(attr("y")));
        m_pLayers->addObject(layer);
        layer->release();
        m_nParentElement = kVeTMXPropertyLayer;
    } else if (element == "objectgroup") {
        auto* group = new VeTMXObjectGroup();
        group->setGroupName(attr("name"));
        // Group offsets are read in tiles and stored in pixels: x = 2 with 32-pixel tiles gives
        // 64.
        group->setPositionOffset(
            VePoint(floatAttr(attr("x")) * m_tTileSize.width, floatAttr(attr("y")) * m_tTileSize.height));
        m_pObjectGroups->addObject(group);
        group->release();
        m_nParentElement = kVeTMXPropertyObjectGroup;
    } else if (element == "image") {
        auto* tileset = static_cast<VeTMXTilesetInfo*>(m_pTilesets->lastObject());
        // Sets only the image path, relative to the map's directory, on the most recent tileset.
        if (tileset) tileset->m_sSourceImage = mapDirectory() + attr("source");
    } else if (element == "data") {
        // Each layer's data says its own encoding: nothing carries over from earlier layers.
        m_nLayerAttribs = kVeTMXLayerAttribNone;
        m_sCurrentString.clear();
        // Only base64 data sets m_bStoringCharacters. Other encodings leave textHandler idle, so
        // the layer's tile array stays empty.
        if (attr("encoding") == "base64") {
            m_nLayerAttribs |= kVeTMXLayerAttribBase64;
            m_bStoringCharacters = true;
            const std::string compression = attr("compression");
            if (compression == "gzip")
                m_nLayerAttribs |= kVeTMXLayerAttribGzip;
            else if (compression == "zlib")
                m_nLayerAttribs |= kVeTMXLayerAttribZlib;
        } else {
            std::fprintf(stderr, "tile map: layer data encoded as \"%s\" is not read\n", attr("encoding").c_str());
        }
    } else if (element == "object") {
        // Objects are dictionaries of strings. An object outside any group is dropped, and its
        // properties then go nowhere.
        auto* group = static_cast<VeTMXObjectGroup*>(m_pObjectGroups->lastObject());
        if (!group) {
            m_nParentElement = kVeTMXPropertyNone;
            return;
        }
        VeDictionary* object = VeDictionary::create();
        // Missing attributes are stored as empty strings, so every object has all five keys.
        for (const char* key : {"name", "type", "width", "height", "gid"}) object->setObject(VeString::create(attr(key)), key);
        const VePoint offset = group->getPositionOffset();
        const long long x = intAttr(attr("x")) + truncate(offset.x);
        const long long mapHeight = truncate(static_cast<double>(m_tMapSize.height) * m_tTileSize.height);
        // The y axis is flipped to count from the map's bottom edge. With a map 10 tiles high,
        // 32-pixel tiles, y 40, height 16 and no offset: 320 - 40 - 16 = 264.
        const long long y = mapHeight - (intAttr(attr("y")) + truncate(offset.y)) - intAttr(attr("height"));
        object->setObject(VeString::createWithFormat("%lld", x), "x");
        object->setObject(VeString::createWithFormat("%lld", y), "y");
        group->getObjects()->addObject(object);
        m_nParentElement = kVeTMXPropertyObject;
    } else if (element == "property") {
        VeString* value = VeString::create(attr("value"));
        const std::string key = attr("name");
        // Properties go to the element named by m_nParentElement. endElement resets it to none
        // after map, layer, object group and object, so a property that follows those closings is
        // ignored.
        switch (m_nParentElement) {
        case kVeTMXPropertyMap: m_pProperties->setObject(value, key); break;
        case kVeTMXPropertyLayer:
            if (auto* layer = static_cast<VeTMXLayerInfo*>(m_pLayers->lastObject())) layer->getProperties()->setObject(value, key);
            break;
        case kVeTMXPropertyObjectGroup:
            if (auto* group = static_cast<VeTMXObjectGroup*>(m_pObjectGroups->lastObject()))
                group->getProperties()->setObject(value, key);
            break;
        case kVeTMXPropertyObject:
            if (auto* group = static_cast<VeTMXObjectGroup*>(m_pObjectGroups->lastObject()))
                if (auto* object = static_cast<VeDictionary*>(group->getObjects()->lastObject()))
                    object->setObject(value, key);
            break;
        // Reads the dictionary created by the most recent tile element. A tile with no tileset set
        // the parent to none, so its properties fall through to the default case.
        case kVeTMXPropertyTile:
            if (auto* tile = static_cast<VeDictionary*>(m_pTileProperties->objectForIntKey(static_cast<int>(m_uParentGID))))
                tile->setObject(value, key);
            break;
        default: break;
        }
    } else if (element == "polygon") {
        // Polygon points attach to the last object of the last group, as space-separated "x,y"
        // pairs shifted by the group's pixel offset. Their y values are not flipped the way the
        // object's own y is.
        auto* group = static_cast<VeTMXObjectGroup*>(m_pObjectGroups->lastObject());
        auto* object = group ? static_cast<VeDictionary*>(group->getObjects()->lastObject()) : nullptr;
        if (!object) return;
        VeArray* points = VeArray::create();
        const VePoint offset = group->getPositionOffset();
        const std::string text = attr("points");
        size_t start = 0;
        // With offset (64, 0), "0,0 32,-16" yields {x:64, y:0} and {x:96, y:-16}. A piece without
        // a comma gets only x, and an empty piece from a double space adds an empty point.
        while (start < text.size()) {
            size_t end = text.find(' ', start);
            if (end == std::string::npos) end = text.size();
            const std::string piece = text.substr(start, end - start);
            VeDictionary* point = VeDictionary::create();
            const size_t comma = piece.find(',');
            const std::string first = piece.substr(0, comma);
            if (!first.empty())
                point->setObject(VeString::createWithFormat("%lld", intAttr(first) + truncate(offset.x)), "x");
            if (comma != std::string::npos) {
                // The second field stops at any further comma, so "1,2,3" gives y = 2.
                const std::string second = piece.substr(comma + 1, piece.find(',', comma + 1) - comma - 1);
                point->setObject(VeString::createWithFormat("%lld", intAttr(second) + truncate(offset.y)), "y");
            }
            points->addObject(point);
            // Skips the separating space. At the last piece, end equals the text size and the loop
            // ends.
            start = end + 1;
        }
        object->setObject(points, "points");
    }
}

// Runs from endElement for base64 data and fills the last layer. Each decode and inflate buffer is
// freed on every path after it is no longer needed.
void VeTMXMapInfo::decodeLayerData()
{
    m_bStoringCharacters = false;
    auto* layer = static_cast<VeTMXLayerInfo*>(m_pLayers->lastObject());
    unsigned char* decodedRaw = nullptr;
    const int decodedLength = base64Decode(reinterpret_cast<const unsigned char*>(m_sCurrentString.data()),
                                           static_cast<unsigned int>(m_sCurrentString.size()), &decodedRaw);
    // On failure the gathered text is left in place; the next data element clears it.
    if (!decodedRaw) {
        std::fprintf(stderr, "tile map: layer data is not base64\n");
        return;
    }
    std::vector<unsigned char> bytes;
    if (m_nLayerAttribs & (kVeTMXLayerAttribGzip | kVeTMXLayerAttribZlib)) {
        // The inflate size hint allows four bytes per cell: a 40 x 30 layer gives 4800, clamped
        // between 1 and kInflateLimit.
        const double cells = layer ? static_cast<double>(layer->m_tLayerSize.width) * layer->m_tLayerSize.height : 0;
        const auto hint = static_cast<unsigned int>(std::clamp(cells * 4.0, 1.0, static_cast<double>(kInflateLimit)));
        unsigned char* inflated = nullptr;
        const int inflatedLength =
            inflateMemoryWithHint(decodedRaw, static_cast<unsigned int>(decodedLength), &inflated, hint);
        std::free(decodedRaw);
        if (!inflated) {
            std::fprintf(stderr, "tile map: layer data does not inflate\n");
            return;
        }
        bytes.assign(inflated, inflated + inflatedLength);
        std::free(inflated);
    } else {
        bytes.assign(decodedRaw, decodedRaw + decodedLength);
        std::free(decodedRaw);
    }
    m_sCurrentString.clear();
    // Data that arrives before any layer is decoded and then discarded.
    if (!layer) return;
    // GIDs are stored little-endian, whatever the machine.
    layer->m_pTiles.resize(bytes.size() / 4);
    // Trailing bytes short of a full GID are dropped: 10 bytes give 2 tiles.
    for (size_t i = 0; i < layer->m_pTiles.size(); ++i) {
        const unsigned char* b = &bytes[i * 4];
        // Assembles each GID byte by byte, so bytes 01 00 00 80 give 0x80000001: tile 1 with the
        // horizontal flip bit set.
        layer->m_pTiles[i] = static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                             static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
    }
}

void VeTMXMapInfo::endElement(void* ctx, const char* name)
{
    const std::string element(name);
    if (element == "data") {
        // Decodes only after the whole text has arrived. Resetting the attributes and the storing
        // flag stops later text from being collected.
        if (m_nLayerAttribs & kVeTMXLayerAttribBase64) decodeLayerData();
        m_nLayerAttribs = kVeTMXLayerAttribNone;
        m_bStoringCharacters = false;
    } else if (element == "map" || element == "layer" || element == "objectgroup" || element == "object") {
        // Tile and tileset closings do not reset the parent, so a property after </tile> still
        // goes to that tile.
        m_nParentElement = kVeTMXPropertyNone;
    }
}

void VeTMXMapInfo::textHandler(void* ctx, const char* s, int len)
{
    // SAX may deliver one text node in several pieces, so the pieces are appended until data
    // closes.
    if (m_bStoringCharacters && s && len > 0) m_sCurrentString.append(s, static_cast<size_t>(len));
}

}  // namespace ve
