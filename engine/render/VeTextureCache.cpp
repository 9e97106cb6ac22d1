/*
 * Keeps a process-wide dictionary from string keys to textures, made on the first instance() call
 * and dropped by purge. Textures loaded from files are keyed by the path file utils resolve (PVR
 * and ETC files by the path handed to their own loaders), and each add method looks the key up
 * before loading anything. A stored texture is released right after being put in the dictionary,
 * so the cache's reference is the only one it adds. textureForExactKey remembers its last hit, and
 * every removal forgets it.
 */
#include "engine/render/VeTextureCache.h"

#include "engine/core/VeArray.h"
#include "engine/core/VeDictionary.h"
#include "engine/core/VeFileUtils.h"
#include "engine/core/VeString.h"
#include "engine/render/VeImage.h"
#include "engine/render/VeTexture2D.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace ve {

namespace {
// Null until instance() and again after purge.
VeTextureCache* s_sharedTextureCache = nullptr;

std::string lowerCase(std::string text)
{
    // Each byte goes through unsigned char so bytes above 127 never reach tolower as negative
    // values.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

VeImage::EImageFormat formatForPath(const std::string& lower)
{
    static const struct {
        const char* extension;
        VeImage::EImageFormat format;
    } kFormats[] = {
        {".png", VeImage::kFmtPng},   {".jpg", VeImage::kFmtJpg},   {".jpeg", VeImage::kFmtJpg},
        {".tif", VeImage::kFmtTiff},  {".tiff", VeImage::kFmtTiff}, {".webp", VeImage::kFmtWebp},
    };
    // Substring search anywhere in the path, first table entry wins: "photo.tiff" matches ".tif"
    // and "a.jpg.png" matches ".png".
    for (const auto& entry : kFormats)
        if (lower.find(entry.extension) != std::string::npos) return entry.format;
    return VeImage::kFmtUnKnown;
}
} // namespace

VeTextureCache* VeTextureCache::instance()
{
    if (!s_sharedTextureCache) s_sharedTextureCache = new VeTextureCache();
    return s_sharedTextureCache;
}

void VeTextureCache::purge()
{
    // The next instance() call then makes a new, empty cache.
    VE_SAFE_RELEASE_NULL(s_sharedTextureCache);
}

VeTextureCache::VeTextureCache() : m_pTextures(new VeDictionary()) {}

VeTextureCache::~VeTextureCache()
{
    m_pTextures->release();
}

unsigned int VeTextureCache::count() const
{
    return m_pTextures->count();
}

VeTexture2D* VeTextureCache::addImage(const char* path)
{
    if (!path) return nullptr;
    const std::string fullPath = VeFileUtils::sharedFileUtils()->fullPathForFilename(path);
    if (fullPath.empty()) return nullptr;
    if (auto* texture = static_cast<VeTexture2D*>(m_pTextures->objectForKey(fullPath))) return texture;

    const std::string lower = lowerCase(fullPath);
    // The extension test runs on the lowercased path; PVR and ETC files are keyed by this resolved
    // path, which their loaders resolve again.
    if (lower.find(".pvr") != std::string::npos) return addPVRImage(fullPath.c_str());
    if (lower.find(".pkm") != std::string::npos) return addETCImage(fullPath.c_str());

    auto* image = new VeImage();
    if (!image->initWithImageFile(fullPath.c_str(), formatForPath(lower))) {
        // An image too large for GL is never decoded, but callers still get what a
        // too-large texture gives: an empty one that is not stored.
        const bool tooLarge = image->isSideExceeded();
        image->release();
        if (!tooLarge) return nullptr;
        auto* empty = new VeTexture2D();
        empty->autorelease();
        return empty;
    }
    auto* texture = new VeTexture2D();
    if (texture->initWithImage(image)) {
        // The dictionary keeps the texture; dropping the creation reference leaves the cache's as
        // the only one.
        m_pTextures->setObject(texture, fullPath);
        texture->release();
    } else {
        // Only an image beyond the GL maximum reaches this: an empty texture, not cached.
        texture->autorelease();
    }
    image->release();
    return texture;
}

VeTexture2D* VeTextureCache::addPVRImage(const char* path)
{
    if (!path) return nullptr;
    // Keyed by the path as given, while the file is read from the resolved one.
    const std::string key(path);
    if (auto* texture = static_cast<VeTexture2D*>(m_pTextures->objectForKey(key))) return texture;
    auto* texture = new VeTexture2D();
    if (!texture->initWithPVRFile(VeFileUtils::sharedFileUtils()->fullPathForFilename(path).c_str())) {
        texture->release();
        return nullptr;
    }
    m_pTextures->setObject(texture, key);
    texture->release();
    return texture;
}

// VeTexture2D::initWithETCFile is always false here, so this stores nothing and returns null
// unless the key is already cached.
VeTexture2D* VeTextureCache::addETCImage(const char* path)
{
    if (!path) return nullptr;
    const std::string key(path);
    if (auto* texture = static_cast<VeTexture2D*>(m_pTextures->objectForKey(key))) return texture;
    auto* texture = new VeTexture2D();
    if (!texture->initWithETCFile(VeFileUtils::sharedFileUtils()->fullPathForFilename(path).c_str())) {
        texture->release();
        return nullptr;
    }
    m_pTextures->setObject(texture, key);
    texture->release();
    return texture;
}

VeTexture2D* VeTextureCache::addImageWithKey(VeImage* image, const char* key)
{
    std::string fullKey;
    if (key) {
        // The key is resolved like a file path, so it shares the key space of addImage.
        fullKey = VeFileUtils::sharedFileUtils()->fullPathForFilename(key);
        if (auto* texture = static_cast<VeTexture2D*>(m_pTextures->objectForKey(fullKey))) return texture;
    }
    auto* texture = new VeTexture2D();
    texture->initWithImage(image);
    if (key) {
        m_pTextures->setObject(texture, fullKey);
        texture->release();
    }
    return texture;
}

VeTexture2D* VeTextureCache::textureForKey(const char* key)
{
    // Resolving the key makes it match addImage keys; keys from a direct addPVRImage call match
    // only when they were already full paths.
    if (!key) return nullptr;
    return static_cast<VeTexture2D*>(
        m_pTextures->objectForKey(VeFileUtils::sharedFileUtils()->fullPathForFilename(key)));
}

VeTexture2D* VeTextureCache::textureForExactKey(const std::string& key)
{
    // Nearly every call asks for the same key; the last texture found stays valid until a
    // removal, which forgets it.
    if (m_pLastExactTexture && key == m_lastExactKey) return m_pLastExactTexture;
    // A miss leaves the remembered texture in place.
    auto* texture = static_cast<VeTexture2D*>(m_pTextures->objectForKey(key));
    if (texture) {
        m_lastExactKey = key;
        m_pLastExactTexture = texture;
    }
    return texture;
}

void VeTextureCache::removeTextureForKey(const char* textureKeyName)
{
    if (!textureKeyName) return;
    // Forgotten even when the key is absent.
    m_pLastExactTexture = nullptr;
    m_pTextures->removeObjectForKey(VeFileUtils::sharedFileUtils()->fullPathForFilename(textureKeyName));
}

void VeTextureCache::removeTexture(VeTexture2D* texture)
{
    if (!texture) return;
    m_pLastExactTexture = nullptr;
    // Keys are collected first and removed after the walk, so the dictionary never changes during
    // iteration; every key holding the texture goes.
    std::vector<std::string> keys;
    VEDICT_FOREACH(m_pTextures, element)
    {
        if (element->getObject() == texture) keys.emplace_back(element->getStrKey());
    }
    for (const auto& key : keys) m_pTextures->removeObjectForKey(key);
}

void VeTextureCache::removeAllTextures()
{
    m_pLastExactTexture = nullptr;
    m_pTextures->removeAllObjects();
}

void VeTextureCache::removeUnusedTextures()
{
    m_pLastExactTexture = nullptr;
    std::vector<std::string> unused;
    VEDICT_FOREACH(m_pTextures, element)
    {
        // A count of 1 means the dictionary's reference is the only one.
        if (element->getObject()->retainCount() == 1) unused.emplace_back(element->getStrKey());
    }
    for (const auto& key : unused) m_pTextures->removeObjectForKey(key);
}

} // namespace ve
