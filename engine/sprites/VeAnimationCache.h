#pragma once
// Every named sprite-frame animation of the process. Filled from animation property lists
// (format 1: frame names and a delay; format 2: frames with delay units, loops and restore),
// whose frames come from the sprite-frame cache.

#include "engine/core/VeObject.h"

namespace ve {

class VeAnimation;
class VeDictionary;

class VeAnimationCache : public VeObject {
public:
    static VeAnimationCache* instance();
    static void purge();
    ~VeAnimationCache() override;

    // Replaces an earlier animation of the same name.
    void addAnimation(VeAnimation* animation, const char* name);
    VeAnimation* getAnimationByName(const char* name);
    // A parsed animation property list; sprite sheets it names are found relative to plist.
    void addAnimationsWithDictionary(VeDictionary* dictionary, const char* plist = nullptr);

private:
    VeAnimationCache();
    void parseVersion1(VeDictionary* animations);
    void parseVersion2(VeDictionary* animations);

    VeDictionary* m_pAnimations;
};

} // namespace ve
