#pragma once
// Loads one sprite sheet (a plist and its image) into the sprite-frame cache for the armature
// data manager.

namespace ve::extension {

class VeSpriteFrameCacheHelper {
public:
    static VeSpriteFrameCacheHelper* instance();

    void addSpriteFrameFromFile(const char* plistPath, const char* imagePath);

private:
    VeSpriteFrameCacheHelper() = default;
};

} // namespace ve::extension
