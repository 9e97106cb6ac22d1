// Arbitrary bytes as a sprite-sheet property list: read, add every frame (without a texture),
// look each name up, then remove the sheet's frames again.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/VeAutoreleasePool.h"
#include "engine/core/VeDictionary.h"
#include "engine/core/VePropertyList.h"
#include "engine/sprites/VeSpriteFrameCache.h"

namespace {

struct ScratchFile {
    std::string path = "/tmp/fuzz_sprite_frames_" + std::to_string(getpid()) + ".plist";
    ~ScratchFile() { std::remove(path.c_str()); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScratchFile scratch;
    std::FILE* f = std::fopen(scratch.path.c_str(), "wb");
    if (f == nullptr) return 0;
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);

    ve::VeDictionary* sheet = ve::plistDictionaryFromFile(scratch.path);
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
