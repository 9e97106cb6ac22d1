/*
 * Declares the bone as a VeNodeRGBA that overrides update, z-order, world-transform and
 * colour/opacity propagation, and keeps its own dirty flags for transform and blend state beside
 * the node's. Bone data, armature links, tween, display manager and child-bone list are held by
 * pointer. The header only forward-declares their types, so code that dereferences them must
 * include their own headers.
 */
#pragma once
// One bone of an armature: its record, the tween that animates it, the pose the tween writes,
// its displays and its world transform (bone space to armature space). Child bones are updated
// by their parent, after it.

#include "engine/core/VeNode.h"
#include "engine/render/VeTypes.h"

#include <string>

namespace ve {
class VeArray;
}

namespace ve::extension {

class VeArmature;
class VeBaseData;
class VeBoneData;
class VeDisplayManager;
class VeFrameData;
class VeTween;

class VeBone : public VeNodeRGBA {
public:
    static VeBone* create(const char* name = nullptr);
    ~VeBone() override;

    // Plain init is initWithName with no name, so both creation paths go through the same setup.
    bool init() override { return initWithName(nullptr); }
    virtual bool initWithName(const char* name);
    void update(float delta) override;
    void setZOrder(int zOrder) override;
    VeAffineTransform nodeToWorldTransform() override;
    void setOpacity(unsigned char opacity) override;
    void updateDisplayedOpacity(unsigned char parentOpacity) override;
    void setColor(const VeColor3B& color) override;
    void updateDisplayedColor(const VeColor3B& parentColor) override;

    // Setting the flag recomputes nothing; m_tWorldTransform keeps its last computed value until
    // it is rebuilt.
    virtual void setTransformDirty(bool dirty) { m_bBoneTransformDirty = dirty; }
    virtual bool isTransformDirty() const { return m_bBoneTransformDirty; }
    virtual void setBlendFunc(const _veBlendFunc& blendFunc);
    virtual _veBlendFunc getBlendFunc() const { return m_sBlendFunc; }
    virtual void setBlendDirty(bool dirty) { m_bBlendDirty = dirty; }
    virtual bool isBlendDirty() const { return m_bBlendDirty; }
    // Returns a copy of the cached bone-to-armature transform. It is only as current as the last
    // time that transform was computed.
    virtual VeAffineTransform getNodeToArmatureTransform() const { return m_tWorldTransform; }
    virtual VeArray* getColliderBodyList();
    virtual VeBoneData* getBoneData() { return m_pBoneData; }
    virtual void setBoneData(VeBoneData* boneData);
    virtual VeArmature* getArmature() { return m_pArmature; }
    virtual void setArmature(VeArmature* armature);
    virtual VeArmature* getChildArmature() { return m_pChildArmature; }
    virtual void setChildArmature(VeArmature* childArmature);
    virtual VeDisplayManager* getDisplayManager() { return m_pDisplayManager; }
    virtual bool getIgnoreMovementBoneData() const { return m_bIgnoreMovementBoneData; }
    virtual void setIgnoreMovementBoneData(bool ignore) { m_bIgnoreMovementBoneData = ignore; }
    virtual void applyParentTransform(VeBone* parent);
    virtual VeFrameData* getTweenData() { return m_pTweenData; }
    virtual std::string getName() const { return m_strName; }
    virtual void setName(const std::string& name) { m_strName = name; }
    virtual VeBaseData* getWorldInfo() { return m_pWorldInfo; }

    void updateColor();
    void updateZOrder();
    void addChildBone(VeBone* child);
    void removeChildBone(VeBone* bone, bool recursion);
    void removeFromParent(bool recursion);
    using VeNode::removeFromParent;
    // Stores the pointer as given. Nothing here retains it or touches the parent's child list.
    void setParentBone(VeBone* parent) { m_pParentBone = parent; }
    VeBone* getParentBone() { return m_pParentBone; }
    VeArray* getChildBones() { return m_pChildBones; }
    VeTween* getTween() { return m_pTween; }
    VeNode* getDisplayRenderNode();
    int getDisplayRenderNodeType();
    void changeDisplayWithIndex(int index, bool force);
    // What the bone shows changed (its display, a display's visibility, its blend function).
    // Displays are drawn by the outermost armature without being in the scene themselves, so
    // the change counts while that armature is.
    void displayChanged();

private:
    VeBoneData* m_pBoneData = nullptr;
    VeArmature* m_pArmature = nullptr;
    VeArmature* m_pChildArmature = nullptr;
    VeDisplayManager* m_pDisplayManager = nullptr;
    bool m_bIgnoreMovementBoneData = false;
    VeTween* m_pTween = nullptr;
    VeFrameData* m_pTweenData = nullptr;
    std::string m_strName;
    VeBone* m_pParentBone = nullptr;
    // Null until something creates the array, so getChildBones can return null.
    VeArray* m_pChildBones = nullptr;
    // Starts true, so the bone counts as needing its transform computed before m_tWorldTransform
    // holds anything but the identity below.
    bool m_bBoneTransformDirty = true;
    VeAffineTransform m_tWorldTransform = VeAffineTransformIdentity;
    VeBaseData* m_pWorldInfo = nullptr;
    VeBone* m_pArmatureParentBone = nullptr;
    float m_fDataVersion = 0;
    // Premultiplied-alpha blending unless setBlendFunc changes it.
    _veBlendFunc m_sBlendFunc = kVeBlendFuncPremultiplied;
    bool m_bBlendDirty = false;
};

} // namespace ve::extension
