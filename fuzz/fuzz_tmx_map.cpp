// Arbitrary bytes as a TMX map: the parser ends (external tilesets included), never reads a
// tile array past its end, and every layer it keeps covers at most what was decoded.
#include <cstddef>
#include <cstdint>

#include "engine/core/VeArray.h"
#include "engine/core/VeAutoreleasePool.h"
#include "engine/tilemap/VeTMXXMLParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto* info = new ve::VeTMXMapInfo();
    // Relative tileset and image paths resolve against a directory that holds nothing.
    info->prepare("/nonexistent/fuzz/map.tmx", nullptr);
    info->parseXMLData(reinterpret_cast<const char*>(data), static_cast<unsigned int>(size));
    ve::VeObject* object = nullptr;
    VEARRAY_FOREACH(info->getTilesets(), object)
    {
        auto* tileset = static_cast<ve::VeTMXTilesetInfo*>(object);
        tileset->m_tImageSize = ve::VeSize(64, 64);
        (void)tileset->getRectForGid(0xFFFFFFFFu);
        (void)tileset->getRectForGid(1);
    }
    info->release();
    ve::VePoolManager::sharedPoolManager()->pop();
    return 0;
}
