/*
 * A process-wide holder, built on first use, that only forwards a plist path and its image path to
 * the sprite-frame cache.
 */
#include "engine/armature/VeSpriteFrameCacheHelper.h"

#include "engine/sprites/VeSpriteFrameCache.h"

namespace ve::extension {

VeSpriteFrameCacheHelper* VeSpriteFrameCacheHelper::instance()
{
    static VeSpriteFrameCacheHelper helper;
    return &helper;
}

void VeSpriteFrameCacheHelper::addSpriteFrameFromFile(const char* plistPath, const char* imagePath)
{
    VeSpriteFrameCache::instance()->addSpriteFramesWithTextureFile(plistPath, imagePath);
}

} // namespace ve::extension
