#pragma once
// Every sprite frame by name. Frames come from sprite-sheet property lists (formats 0 to 3);
// a sheet file is read once, the first sheet to define a name wins, and format 3 sheets may
// give frames extra names (aliases).

#include "engine/core/VeObject.h"

#include <set>
#include <string>

namespace ve {

class VeDictionary;
class VeSpriteFrame;
class VeTexture2D;

class VeSpriteFrameCache : public VeObject {
public:
    static VeSpriteFrameCache* instance();
    static void purge();
    ~VeSpriteFrameCache() override;

    void addSpriteFramesWithFile(const char* pszPlist);
    void addSpriteFramesWithTextureFile(const char* plist, const char* textureFileName);
    void addSpriteFramesWithTexture(const char* pszPlist, VeTexture2D* pobTexture);
    void addSpriteFramesWithDictionary(VeDictionary* pobDictionary, VeTexture2D* pobTexture);

    void removeSpriteFramesFromFile(const char* plist);
    void removeSpriteFramesFromDictionary(VeDictionary* dictionary);

    VeSpriteFrame* getSpriteFrameByName(const char* pszName);

private:
    VeSpriteFrameCache();

    VeDictionary* m_pSpriteFrames;
    VeDictionary* m_pSpriteFramesAliases;
    std::set<std::string> m_loadedFileNames;
};

} // namespace ve
