// Arbitrary bytes as an animation property list (format 1 or 2). The animations it names are
// built from the frames of a sheet already in the sprite-frame cache ("a.png" to "c.png");
// sheets it names are looked for beside a plist in a directory that does not exist. Every
// animation that results then runs as an action through its whole time and reversed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/actions/VeAnimate.h"
#include "engine/core/VeAutoreleasePool.h"
#include "engine/core/VeDictionary.h"
#include "engine/core/VeNode.h"
#include "engine/core/VePropertyList.h"
#include "engine/sprites/VeAnimation.h"
#include "engine/sprites/VeAnimationCache.h"
#include "engine/sprites/VeSpriteFrameCache.h"

namespace {

const char kSheet[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>frames</key><dict>
<key>a.png</key><dict><key>frame</key><string>{{0,0},{8,8}}</string><key>offset</key><string>{0,0}</string>
<key>rotated</key><false/><key>sourceSize</key><string>{8,8}</string></dict>
<key>b.png</key><dict><key>frame</key><string>{{8,0},{8,8}}</string><key>offset</key><string>{0,0}</string>
<key>rotated</key><false/><key>sourceSize</key><string>{8,8}</string></dict>
<key>c.png</key><dict><key>frame</key><string>{{16,0},{8,8}}</string><key>offset</key><string>{0,0}</string>
<key>rotated</key><false/><key>sourceSize</key><string>{8,8}</string></dict>
</dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>)";

void addSheet()
{
    ve::VeDictionary* sheet = ve::plistDictionaryFromData(kSheet, sizeof kSheet - 1);
    if (!sheet) std::abort();
    ve::VeSpriteFrameCache::instance()->addSpriteFramesWithDictionary(sheet, nullptr);
    sheet->release();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ve::VeDictionary* list = ve::plistDictionaryFromData(reinterpret_cast<const char*>(data), size);
    if (list == nullptr) return 0;
    addSheet();
    ve::VeAnimationCache* cache = ve::VeAnimationCache::instance();
    cache->addAnimationsWithDictionary(list, "/nonexistent/velm_fuzz/anim.plist");

    ve::VeNode* target = ve::VeNode::create();
    if (auto* animations = dynamic_cast<ve::VeDictionary*>(list->objectForKey("animations"))) {
        VEDICT_FOREACH(animations, el) {
            ve::VeAnimation* animation = cache->getAnimationByName(el->getStrKey());
            if (!animation) continue;
            ve::VeAnimate* animate = ve::VeAnimate::create(animation);
            for (ve::VeFiniteTimeAction* action : {static_cast<ve::VeFiniteTimeAction*>(animate), animate->reverse()}) {
                action->startWithTarget(target);
                for (float t : {0.0f, 0.25f, 0.5f, 0.999f, 1.0f}) action->update(t);
                action->stop();
            }
        }
    }
    list->release();
    ve::VeAnimationCache::purge();
    ve::VeSpriteFrameCache::purge();
    ve::VePoolManager::sharedPoolManager()->pop();
    return 0;
}
