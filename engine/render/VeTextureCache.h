#pragma once
// Process-wide store of textures loaded from files (keyed by full path) or made from decoded
// images (keyed by a caller's key). The cache holds one reference to each texture.

#include "engine/core/VeObject.h"

#include <string>

namespace ve {

class VeDictionary;
class VeImage;
class VeTexture2D;

class VeTextureCache : public VeObject {
public:
    static VeTextureCache* instance();
    static void purge();

    ~VeTextureCache() override;

    // The texture for an image file, loaded on first use; null when the file cannot be found
    // or decoded.
    VeTexture2D* addImage(const char* path);
    VeTexture2D* addPVRImage(const char* path);
    VeTexture2D* addETCImage(const char* path);
    // With a key: cached under it (a texture already there is returned). Without a key: not
    // cached, and the caller owns the one reference.
    VeTexture2D* addImageWithKey(VeImage* image, const char* key);
    VeTexture2D* textureForKey(const char* key);
    // The texture kept under exactly this key, with no search for a file of that name: for
    // textures the engine makes itself, looked up each time a widget is made.
    VeTexture2D* textureForExactKey(const std::string& key);
    void removeTextureForKey(const char* textureKeyName);
    void removeTexture(VeTexture2D* texture);
    void removeAllTextures();
    // Drops every texture nobody else holds.
    void removeUnusedTextures();

    unsigned int count() const;

private:
    VeTextureCache();

    VeDictionary* m_pTextures;
    // The last texture textureForExactKey found, and its key; null after any removal.
    std::string m_lastExactKey;
    VeTexture2D* m_pLastExactTexture = nullptr;
};

} // namespace ve
