/*
 * Keeps sprite frames by name in one dictionary and maps alias names to frame names in a second. A
 * sheet file is read from its full path into a dictionary whose "frames" entries become frames
 * according to the metadata format, all attached to one texture. That texture comes from the
 * metadata's texture file name or the sheet name with ".png". Sheets loaded by file name are
 * recorded so a second load is skipped, and removing by file clears the record. Lookups try frame
 * names first, then aliases.
 */
#include "engine/sprites/VeSpriteFrameCache.h"

#include "engine/core/VeArray.h"
#include "engine/core/VeDictionary.h"
#include "engine/core/VeFileUtils.h"
#include "engine/core/VeString.h"
#include "engine/render/VeTexture2D.h"
#include "engine/render/VeTextureCache.h"
#include "engine/sprites/VeSpriteFrame.h"

#include <cstdlib>

namespace ve {

namespace {

// Built on the first instance() call; after purge the next call starts with an empty cache.
VeSpriteFrameCache* s_pSharedSpriteFrameCache = nullptr;

// A sheet dictionary read from a name's full path, with the caller's one reference; null when
// the file is missing or not a dictionary.
VeDictionary* readSheet(const char* pszPlist)
{
    const std::string fullPath = VeFileUtils::sharedFileUtils()->fullPathForFilename(pszPlist);
    return VeDictionary::createWithContentsOfFileRetained(fullPath.c_str());
}

VeDictionary* framesOf(VeDictionary* sheet)
{
    // A sheet without a "frames" dictionary yields null, which makes both adding and removing do
    // nothing.
    return sheet ? dynamic_cast<VeDictionary*>(sheet->objectForKey("frames")) : nullptr;
}

float number(VeDictionary* d, const char* key)
{
    return d->valueForKey(key)->floatValue();
}

const char* text(VeDictionary* d, const char* key)
{
    return d->valueForKey(key)->getCString();
}

} // namespace

VeSpriteFrameCache* VeSpriteFrameCache::instance()
{
    if (!s_pSharedSpriteFrameCache) s_pSharedSpriteFrameCache = new VeSpriteFrameCache();
    return s_pSharedSpriteFrameCache;
}

void VeSpriteFrameCache::purge()
{
    VE_SAFE_RELEASE_NULL(s_pSharedSpriteFrameCache);
}

VeSpriteFrameCache::VeSpriteFrameCache() : m_pSpriteFrames(new VeDictionary()), m_pSpriteFramesAliases(new VeDictionary())
{
}

VeSpriteFrameCache::~VeSpriteFrameCache()
{
    m_pSpriteFrames->release();
    m_pSpriteFramesAliases->release();
}

void VeSpriteFrameCache::addSpriteFramesWithDictionary(VeDictionary* dictionary, VeTexture2D* pobTexture)
{
    VeDictionary* framesDict = framesOf(dictionary);
    if (!framesDict) return;
    int format = 0;
    // Without metadata the format stays 0.
    if (auto* metadata = dynamic_cast<VeDictionary*>(dictionary->objectForKey("metadata")))
        format = metadata->valueForKey("format")->intValue();
    // An unknown format leaves the cache untouched rather than reading the sheet in part.
    if (format < 0 || format > 3) return;

    VEDICT_FOREACH(framesDict, pElement)
    {
        auto* frameDict = dynamic_cast<VeDictionary*>(pElement->getObject());
        if (!frameDict) continue;
        const std::string frameName = pElement->getStrKey();
        // An existing name is kept: the first sheet to define it wins and later sheets cannot
        // replace it.
        if (m_pSpriteFrames->objectForKey(frameName)) continue;

        VeSpriteFrame* spriteFrame = nullptr;
        if (format == 0) {
            // Format 0 gives rectangle and offset as plain numbers, taken as pixels by
            // VeSpriteFrame.
            const float x = number(frameDict, "x"), y = number(frameDict, "y");
            const float w = number(frameDict, "width"), h = number(frameDict, "height");
            const float ox = number(frameDict, "offsetX"), oy = number(frameDict, "offsetY");
            // Sizes are taken whole in 64 bits: the magnitude of any int a sheet holds.
            const long long ow = std::llabs(frameDict->valueForKey("originalWidth")->intValue());
            const long long oh = std::llabs(frameDict->valueForKey("originalHeight")->intValue());
            spriteFrame = VeSpriteFrame::create(pobTexture, VeRect(x, y, w, h), false, VePoint(ox, oy),
                                                VeSize(static_cast<float>(ow), static_cast<float>(oh)));
        } else if (format == 1 || format == 2) {
            // Formats 1 and 2 hold strings parsed by the geometry helpers; only format 2 reads the
            // rotated flag, so format 1 frames are never rotated.
            const VeRect frame = VeRectFromString(text(frameDict, "frame"));
            const bool rotated = format == 2 && frameDict->valueForKey("rotated")->boolValue();
            const VePoint offset = VePointFromString(text(frameDict, "offset"));
            const VeSize sourceSize = VeSizeFromString(text(frameDict, "sourceSize"));
            spriteFrame = VeSpriteFrame::create(pobTexture, frame, rotated, offset, sourceSize);
        } else {
            const VeSize spriteSize = VeSizeFromString(text(frameDict, "spriteSize"));
            const VePoint spriteOffset = VePointFromString(text(frameDict, "spriteOffset"));
            const VeSize spriteSourceSize = VeSizeFromString(text(frameDict, "spriteSourceSize"));
            const VeRect textureRect = VeRectFromString(text(frameDict, "textureRect"));
            const bool textureRotated = frameDict->valueForKey("textureRotated")->boolValue();
            // Each alias maps to this frame's name rather than to the frame, so alias lookups go
            // back through m_pSpriteFrames.
            VeObject* alias = nullptr;
            VEARRAY_FOREACH(dynamic_cast<VeArray*>(frameDict->objectForKey("aliases")), alias)
            {
                auto* aliasName = dynamic_cast<VeString*>(alias);
                if (!aliasName) continue;
                m_pSpriteFramesAliases->setObject(VeString::create(frameName), aliasName->getString());
            }
            // The rectangle takes its origin from textureRect but its size from spriteSize.
            spriteFrame = VeSpriteFrame::create(
                pobTexture,
                VeRect(textureRect.origin.x, textureRect.origin.y, spriteSize.width, spriteSize.height),
                textureRotated, spriteOffset, spriteSourceSize);
        }
        m_pSpriteFrames->setObject(spriteFrame, frameName);
    }
}

void VeSpriteFrameCache::addSpriteFramesWithTexture(const char* pszPlist, VeTexture2D* pobTexture)
{
    VeDictionary* dict = readSheet(pszPlist);
    // A missing or unreadable sheet adds nothing.
    if (!dict) return;
    addSpriteFramesWithDictionary(dict, pobTexture);
    // Releases the reference readSheet handed over.
    dict->release();
}

void VeSpriteFrameCache::addSpriteFramesWithTextureFile(const char* plist, const char* textureFileName)
{
    // Without a texture from the file the sheet is not read at all.
    if (VeTexture2D* texture = VeTextureCache::instance()->addImage(textureFileName))
        addSpriteFramesWithTexture(plist, texture);
}

void VeSpriteFrameCache::addSpriteFramesWithFile(const char* pszPlist)
{
    // The check uses the name as passed, so the same sheet under another path string is read
    // again, though existing names keep their first frames.
    if (!pszPlist || m_loadedFileNames.count(pszPlist)) return;
    VeDictionary* dict = readSheet(pszPlist);
    if (!dict) return;

    std::string texturePath;
    if (auto* metadata = dynamic_cast<VeDictionary*>(dict->objectForKey("metadata"))) {
        texturePath = metadata->valueForKey("textureFileName")->getString();
        if (!texturePath.empty())
            texturePath = VeFileUtils::sharedFileUtils()->fullPathFromRelativeFile(texturePath.c_str(), pszPlist);
    }
    // Example: "ui/hero.plist" with no texture name falls back to "ui/hero.png"; a name without a
    // dot just gets ".png" appended.
    if (texturePath.empty()) {
        texturePath = pszPlist;
        const size_t dot = texturePath.rfind('.');
        if (dot != std::string::npos) texturePath.erase(dot);
        texturePath += ".png";
    }

    if (VeTexture2D* texture = VeTextureCache::instance()->addImage(texturePath.c_str())) {
        addSpriteFramesWithDictionary(dict, texture);
        // Recorded only once a texture was found, so a failed load can be retried.
        m_loadedFileNames.insert(pszPlist);
    }
    dict->release();
}

void VeSpriteFrameCache::removeSpriteFramesFromDictionary(VeDictionary* dictionary)
{
    VeDictionary* framesDict = framesOf(dictionary);
    if (!framesDict) return;
    // Collects only the names the cache holds, then removes them in one call.
    VeArray* keysToRemove = VeArray::create();
    VEDICT_FOREACH(framesDict, pElement)
    {
        if (m_pSpriteFrames->objectForKey(pElement->getStrKey()))
            keysToRemove->addObject(VeString::create(pElement->getStrKey()));
    }
    m_pSpriteFrames->removeObjectsForKeys(keysToRemove);
}

void VeSpriteFrameCache::removeSpriteFramesFromFile(const char* plist)
{
    if (!plist) return;
    VeDictionary* dict = readSheet(plist);
    if (dict) {
        removeSpriteFramesFromDictionary(dict);
        dict->release();
    }
    // Forgotten even when the sheet could not be read, so addSpriteFramesWithFile will load it
    // again.
    m_loadedFileNames.erase(plist);
}

VeSpriteFrame* VeSpriteFrameCache::getSpriteFrameByName(const char* pszName)
{
    if (!pszName) return nullptr;
    // A real frame name wins over an alias spelled the same.
    if (auto* frame = dynamic_cast<VeSpriteFrame*>(m_pSpriteFrames->objectForKey(pszName))) return frame;
    if (auto* key = dynamic_cast<VeString*>(m_pSpriteFramesAliases->objectForKey(pszName)))
        return dynamic_cast<VeSpriteFrame*>(m_pSpriteFrames->objectForKey(key->getString()));
    return nullptr;
}

} // namespace ve
