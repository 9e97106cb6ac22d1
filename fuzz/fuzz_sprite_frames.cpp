// Arbitrary bytes as a sprite-sheet property list: read, add every frame (without a texture),
// look each name up, then remove the sheet's frames again.
#include <cstddef>
#include <cstdint>

#include "engine/core/VeAutoreleasePool.h"
#include "engine/core/VeDictionary.h"
#include "engine/core/VePropertyList.h"
#include "engine/sprites/VeSpriteFrameCache.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ve::VeDictionary* sheet = ve::plistDictionaryFromData(reinterpret_cast<const char*>(data), size);
    if (sheet == nullptr) return 0;
    ve::VeSpriteFrameCache* cache = ve::VeSpriteFrameCache::instance();
    cache->addSpriteFramesWithDictionary(sheet, nullptr);
    if (auto* frames = dynamic_cast<ve::VeDictionary*>(sheet->objectForKey("frames"))) {
        VEDICT_FOREACH(frames, el) {
            if (ve::VeSpriteFrame* frame = cache->getSpriteFrameByName(el->getStrKey())) (void)frame;
        }
    }
    cache->removeSpriteFramesFromDictionary(sheet);
    sheet->release();
    ve::VeSpriteFrameCache::purge();
    ve::VePoolManager::sharedPoolManager()->pop();
    return 0;
}
