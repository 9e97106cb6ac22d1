/*
 * Keeps one process-wide dictionary of named animations and fills it from parsed animation
 * property lists. addAnimationsWithDictionary reads the optional properties block, loads each
 * listed sprite sheet into the sprite-frame cache, then hands the animations block to the format-1
 * or format-2 parser; loading comes first so frame names resolve during parsing. Both parsers look
 * frames up in the sprite-frame cache and store each result through addAnimation, keyed by the
 * animation's dictionary key.
 */
#include "engine/sprites/VeAnimationCache.h"

#include "engine/core/VeArray.h"
#include "engine/core/VeDictionary.h"
#include "engine/core/VeFileUtils.h"
#include "engine/core/VeString.h"
#include "engine/sprites/VeAnimation.h"
#include "engine/sprites/VeSpriteFrame.h"
#include "engine/sprites/VeSpriteFrameCache.h"

#include <string>

namespace ve {

namespace {

// Created on the first instance() call and released by purge(); a later instance() builds a new,
// empty cache.
VeAnimationCache* s_pSharedAnimationCache = nullptr;

VeDictionary* dictionaryAt(VeDictionary* d, const char* key)
{
    return dynamic_cast<VeDictionary*>(d->objectForKey(key));
}

VeArray* arrayAt(VeDictionary* d, const char* key)
{
    return dynamic_cast<VeArray*>(d->objectForKey(key));
}

// A sprite frame by name or alias; names missing from the sheets are skipped by the callers.
VeSpriteFrame* spriteFrameNamed(const VeString* name)
{
    // A null name, as from an element that is not a string, yields null.
    return name ? VeSpriteFrameCache::instance()->getSpriteFrameByName(name->getCString()) : nullptr;
}

} // namespace

VeAnimationCache* VeAnimationCache::instance()
{
    if (!s_pSharedAnimationCache) s_pSharedAnimationCache = new VeAnimationCache();
    return s_pSharedAnimationCache;
}

void VeAnimationCache::purge()
{
    VE_SAFE_RELEASE_NULL(s_pSharedAnimationCache);
}

VeAnimationCache::VeAnimationCache() : m_pAnimations(new VeDictionary())
{
}

VeAnimationCache::~VeAnimationCache()
{
    m_pAnimations->release();
}

void VeAnimationCache::addAnimation(VeAnimation* animation, const char* name)
{
    // A null animation or name leaves the cache unchanged.
    if (!animation || !name) return;
    m_pAnimations->setObject(animation, name);
}

VeAnimation* VeAnimationCache::getAnimationByName(const char* name)
{
    return name ? dynamic_cast<VeAnimation*>(m_pAnimations->objectForKey(name)) : nullptr;
}

void VeAnimationCache::addAnimationsWithDictionary(VeDictionary* dictionary, const char* plist)
{
    if (!dictionary) return;
    VeDictionary* animations = dictionaryAt(dictionary, "animations");
    if (!animations) return;
    VeDictionary* properties = dictionaryAt(dictionary, "properties");
    // Without a properties block the list is read as format 1, and no sprite sheets are loaded.
    if (!properties) {
        parseVersion1(animations);
        return;
    }

    const int format = properties->valueForKey("format")->intValue();
    VeObject* pObj = nullptr;
    VEARRAY_FOREACH(arrayAt(properties, "spritesheets"), pObj)
    {
        auto* sheet = dynamic_cast<VeString*>(pObj);
        if (!sheet) continue;
        // Sheet paths are resolved relative to the plist file when one is given, otherwise used as
        // written.
        const std::string path =
            plist ? VeFileUtils::sharedFileUtils()->fullPathFromRelativeFile(sheet->getCString(), plist)
                  : sheet->getString();
        VeSpriteFrameCache::instance()->addSpriteFramesWithFile(path.c_str());
    }

    // Any format other than 1 or 2 adds no animations, though the listed sheets have already been
    // loaded.
    if (format == 2)
        parseVersion2(animations);
    else if (format == 1)
        parseVersion1(animations);
}

void VeAnimationCache::parseVersion1(VeDictionary* animations)
{
    VEDICT_FOREACH(animations, pElement)
    {
        auto* animationDict = dynamic_cast<VeDictionary*>(pElement->getObject());
        if (!animationDict) continue;
        VeArray* frameNames = arrayAt(animationDict, "frames");
        if (!frameNames) continue;
        // Every frame gets one delay unit, so delay is the time per frame: three found names with
        // delay 0.2 give a 0.6 s animation played once.
        const float delay = animationDict->valueForKey("delay")->floatValue();

        auto* frames = VeArray::createWithCapacity(frameNames->count());
        VeObject* pObj = nullptr;
        VEARRAY_FOREACH(frameNames, pObj)
        {
            if (VeSpriteFrame* spriteFrame = spriteFrameNamed(dynamic_cast<VeString*>(pObj)))
                frames->addObject(VeAnimationFrame::create(spriteFrame, 1, nullptr));
        }
        // Names missing from the sheets are dropped; an animation left with no frames is not
        // added.
        if (frames->count() == 0) continue;
        addAnimation(VeAnimation::create(frames, delay, 1), pElement->getStrKey());
    }
}

void VeAnimationCache::parseVersion2(VeDictionary* animations)
{
    VEDICT_FOREACH(animations, pElement)
    {
        auto* animationDict = dynamic_cast<VeDictionary*>(pElement->getObject());
        if (!animationDict) continue;
        VeArray* frameList = arrayAt(animationDict, "frames");
        if (!frameList) continue;
        const VeString* loops = animationDict->valueForKey("loops");
        const bool restoreOriginalFrame = animationDict->valueForKey("restoreOriginalFrame")->boolValue();

        auto* frames = VeArray::createWithCapacity(frameList->count());
        VeObject* pObj = nullptr;
        VEARRAY_FOREACH(frameList, pObj)
        {
            auto* entry = dynamic_cast<VeDictionary*>(pObj);
            if (!entry) continue;
            VeSpriteFrame* spriteFrame = spriteFrameNamed(entry->valueForKey("spriteframe"));
            if (!spriteFrame) continue;
            const float delayUnits = entry->valueForKey("delayUnits")->floatValue();
            VeDictionary* userInfo = dictionaryAt(entry, "notification");
            frames->addObject(VeAnimationFrame::create(spriteFrame, delayUnits, userInfo));
        }

        const float delayPerUnit = animationDict->valueForKey("delayPerUnit")->floatValue();
        auto* animation = new VeAnimation();
        // An empty loops value means one loop, while "3" gives three. Unlike format 1, an
        // animation with no resolved frames is still added.
        animation->initWithAnimationFrames(frames, delayPerUnit,
                                           loops->length() ? static_cast<unsigned int>(loops->intValue()) : 1u);
        animation->setRestoreOriginalFrame(restoreOriginalFrame);
        addAnimation(animation, pElement->getStrKey());
        // Drops the reference from new once addAnimation has stored the animation.
        animation->release();
    }
}

} // namespace ve
