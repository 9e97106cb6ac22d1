#pragma once
// The sprite of a bone's sprite display. It follows its bone (its transform is kept in armature
// space) and is never visited: the armature's draw appends its quad to the shared atlas.

#include "engine/armature/VeDatas.h"
#include "engine/render/VeSprite.h"

#include <string>

namespace ve::extension {

class VeArmature;
class VeBone;

class VeSkin : public VeSprite {
public:
    static VeSkin* create();
    // Null when the sprite-frame cache has no frame of that name.
    static VeSkin* createWithSpriteFrameName(const char* pszSpriteFrameName);

    bool initWithSpriteFrameName(const char* pszSpriteFrameName) override;
    bool initWithFile(const char* pszFilename) override;
    void updateTransform() override;
    VeAffineTransform nodeToWorldTransform() override;

    virtual const VeBaseData& getSkinData() const { return m_sSkinData; }
    virtual void setSkinData(const VeBaseData& data);
    virtual VeBone* getBone() { return m_pBone; }
    virtual void setBone(VeBone* bone);
    virtual std::string getDisplayName() const { return m_strDisplayName; }

    void updateArmatureTransform();

private:
    VeBaseData m_sSkinData;
    VeBone* m_pBone = nullptr;
    VeArmature* m_pArmature = nullptr;
    VeAffineTransform m_tSkinTransform = VeAffineTransformIdentity;
    std::string m_strDisplayName;
};

} // namespace ve::extension
