#pragma once
// The node that shows one skeletal animation: a tree of bones built from an armature record,
// played through its movement player, and drawn by itself, consecutive skins of one texture
// in one draw call. A nested armature (the display of another armature's bone) draws into the
// outermost armature's atlases.

#include "engine/core/VeNode.h"
#include "engine/core/VeSceneRevision.h"
#include "engine/render/VeProtocols.h"

#include <string>
#include <vector>

namespace ve {
class VeArray;
class VeDictionary;
class VeTexture2D;
class VeTextureAtlas;
}

namespace ve::extension {

class VeArmatureAnimation;
class VeArmatureData;
class VeBone;

class VeArmature : public VeNodeRGBA, public VeBlendProtocol {
public:
    // Null when the data manager has no armature of that name. An empty or null name makes an
    // empty armature named "new_armature".
    static VeArmature* create(const char* name = nullptr);
    static VeArmature* createWithParentBone(const char* name, VeBone* parentBone);
    ~VeArmature() override;

    bool init() override { return initWithName(nullptr); }
    virtual bool initWithName(const char* name);
    virtual bool initWithNameAndParentBone(const char* name, VeBone* parentBone);

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    void draw() override;
    void visit() override;
    // Its children are drawn from its own buffers, not by their visits.
    bool visitsChildren() const override { return false; }
    VeAffineTransform nodeToParentTransform() override;

    virtual void addBone(VeBone* bone, const char* parentName);
    virtual VeBone* getBone(const char* name) const;
    virtual void changeBoneParent(VeBone* bone, const char* parentName);
    virtual void removeBone(VeBone* bone, bool recursion);
    virtual VeRect boundingBox();
    virtual void updateOffsetPoint();
    void setBlendFunc(_veBlendFunc blendFunc) override
    {
        m_sBlendFunc = blendFunc;
        markPictureChanged();
    }
    _veBlendFunc getBlendFunc() override { return m_sBlendFunc; }
    virtual void setAnimation(VeArmatureAnimation* animation) { m_pAnimation = animation; }
    virtual VeArmatureAnimation* getAnimation() { return m_pAnimation; }
    virtual VeTextureAtlas* getTextureAtlasForTexture(VeTexture2D* texture);
    // Debug drawing: every bone's current collider bodies as closed outlines, in the caller's
    // transform (the bodies are in the armature's parent space).
    virtual void drawContour();
    virtual VeArmatureData* getArmatureData() { return m_pArmatureData; }
    virtual void setArmatureData(VeArmatureData* data) { m_pArmatureData = data; }
    virtual VeNode* getBatchNode() { return m_pBatchNode; }
    virtual void setBatchNode(VeNode* batchNode) { m_pBatchNode = batchNode; }
    virtual std::string getName() const { return m_strName; }
    virtual void setName(const std::string& name) { m_strName = name; }
    virtual VeTextureAtlas* getTextureAtlas() { return m_pAtlas; }
    virtual void setTextureAtlas(VeTextureAtlas* atlas) { m_pAtlas = atlas; }
    virtual VeBone* getParentBone() { return m_pParentBone; }
    virtual void setParentBone(VeBone* parentBone);
    virtual float getVersion() const { return m_fVersion; }
    virtual void setVersion(float version) { m_fVersion = version; }
    virtual bool getArmatureTransformDirty() const { return m_bArmatureTransformDirty; }

    VeBone* createBone(const char* boneName);
    VeDictionary* getBoneDic() { return m_pBoneDic; }
    VeArray* getTopBoneList() { return m_pTopBoneList; }

private:
    void setUpGL();
    void flush();

    VeArmatureData* m_pArmatureData = nullptr;
    VeNode* m_pBatchNode = nullptr;
    std::string m_strName;
    VeTextureAtlas* m_pAtlas = nullptr;
    VeBone* m_pParentBone = nullptr;
    float m_fVersion = 0;
    bool m_bArmatureTransformDirty = true;
    VeDictionary* m_pBoneDic = nullptr;
    VeArray* m_pTopBoneList = nullptr;
    _veBlendFunc m_sBlendFunc = kVeBlendFuncPremultiplied;
    VePoint m_pOffsetPoint;
    VeArmatureAnimation* m_pAnimation = nullptr;
    VeDictionary* m_pTextureAtlasDic = nullptr;
    // Bone names on the way of the bone being created, to refuse parent cycles.
    std::vector<std::string> m_creating;
};

} // namespace ve::extension
