/*
 * Computes one bone's pose each update. The tween pose (written by the bone's tween) is combined
 * with the bind pose for newer data, offset by the node's own transform and carried into the
 * parent bone's space. The result is turned into m_tWorldTransform. The display is then refreshed
 * and the child bones are updated. Colour and opacity are the displayed values scaled by the
 * tween's, and are pushed to the display's render node. Nested armatures link through
 * m_pArmatureParentBone and m_pChildArmature. displayChanged signals the scene only while the
 * outermost armature runs.
 */
#include "engine/armature/VeBone.h"

#include "engine/armature/VeArmature.h"
#include "engine/armature/VeColliderDetector.h"
#include "engine/armature/VeDatas.h"
#include "engine/armature/VeDisplayManager.h"
#include "engine/armature/VeTransformHelp.h"
#include "engine/armature/VeTween.h"
#include "engine/core/VeArray.h"
#include "engine/core/VeSceneRevision.h"

namespace ve::extension {

// initWithName always succeeds, so a bone is always returned, autoreleased.
VeBone* VeBone::create(const char* name)
{
    auto* bone = new VeBone();
    if (!bone->initWithName(name)) {
        delete bone;
        return nullptr;
    }
    bone->autorelease();
    return bone;
}

// The display manager is owned by plain new/delete; the other members are reference counted.
VeBone::~VeBone()
{
    VE_SAFE_RELEASE(m_pTweenData);
    VE_SAFE_RELEASE(m_pChildBones);
    VE_SAFE_RELEASE(m_pTween);
    delete m_pDisplayManager;
    VE_SAFE_RELEASE(m_pWorldInfo);
    VE_SAFE_RELEASE(m_pBoneData);
    VE_SAFE_RELEASE(m_pChildArmature);
}

// Each owned object is released before it is replaced, so calling init twice does not leak. The
// tween is bound to this bone.
bool VeBone::initWithName(const char* name)
{
    VeNodeRGBA::init();
    if (name) m_strName = name;
    VE_SAFE_RELEASE(m_pTweenData);
    m_pTweenData = new VeFrameData();
    VE_SAFE_RELEASE(m_pTween);
    m_pTween = new VeTween();
    m_pTween->initWithBone(this);
    delete m_pDisplayManager;
    m_pDisplayManager = new VeDisplayManager();
    m_pDisplayManager->init(this);
    VE_SAFE_RELEASE(m_pWorldInfo);
    m_pWorldInfo = new VeBaseData();
    VE_SAFE_RELEASE(m_pBoneData);
    m_pBoneData = new VeBoneData();
    m_pBoneData->init();
    return true;
}

// A null record is ignored. Retaining before releasing handles a record that is already the
// current one. The name and z order are taken from the record, and the display list is rebuilt
// from it.
void VeBone::setBoneData(VeBoneData* boneData)
{
    if (!boneData) return;
    if (boneData != m_pBoneData) {
        boneData->retain();
        VE_SAFE_RELEASE(m_pBoneData);
        m_pBoneData = boneData;
    }
    m_strName = m_pBoneData->name;
    m_nZOrder = m_pBoneData->zOrder;
    m_pDisplayManager->initDisplayList(boneData);
}

// The animation, data version (0 without data) and parent bone are read once here. Later changes
// on the armature are not seen until this runs again.
void VeBone::setArmature(VeArmature* armature)
{
    m_pArmature = armature;
    if (armature) {
        m_pTween->setAnimation(armature->getAnimation());
        m_fDataVersion = armature->getArmatureData() ? armature->getArmatureData()->dataVersion : 0;
        m_pArmatureParentBone = armature->getParentBone();
    } else {
        m_pArmatureParentBone = nullptr;
    }
}

void VeBone::update(float delta)
{
    // A dirty parent bone, or the bone that shows this nested armature, forces a recompute.
    if (m_pParentBone) m_bBoneTransformDirty = m_bBoneTransformDirty || m_pParentBone->isTransformDirty();
    if (m_pArmatureParentBone && !m_bBoneTransformDirty)
        m_bBoneTransformDirty = m_pArmatureParentBone->isTransformDirty();

    if (m_bBoneTransformDirty) {
        // The displayed pose of newer exports is the tween pose on top of the bind pose. It is
        // combined here, never written back into the tween data: a bone whose tween did not
        // write this frame (one key frame, a finished tween) would otherwise drift by its bind
        // offset every frame its parent moves.
        VeBaseData pose;
        pose.copy(m_pTweenData);
        if (m_fDataVersion >= 0.3f) {
            VeTransformHelp::nodeConcat(pose, *m_pBoneData);
            pose.scaleX -= 1;
            pose.scaleY -= 1;
        }
        // Rotation is folded into skew: rotationX is added to skewX and rotationY is subtracted
        // from skewY.
        m_pWorldInfo->x = pose.x + m_obPosition.x;
        m_pWorldInfo->y = pose.y + m_obPosition.y;
        m_pWorldInfo->scaleX = pose.scaleX * m_fScaleX;
        m_pWorldInfo->scaleY = pose.scaleY * m_fScaleY;
        m_pWorldInfo->skewX = pose.skewX + m_fSkewX + m_fRotationX;
        m_pWorldInfo->skewY = pose.skewY + m_fSkewY - m_fRotationY;

        // A parent bone takes precedence. Only top bones of a nested armature follow the outer
        // bone directly.
        if (m_pParentBone)
            applyParentTransform(m_pParentBone);
        else if (m_pArmatureParentBone)
            applyParentTransform(m_pArmatureParentBone);

        VeTransformHelp::nodeToMatrix(*m_pWorldInfo, m_tWorldTransform);
        // Bones of a nested armature also take the nested armature's own node transform.
        if (m_pArmatureParentBone)
            m_tWorldTransform = VeAffineTransformConcat(m_tWorldTransform, m_pArmature->nodeToParentTransform());
    }

    // The display is refreshed when this bone or the whole armature moved.
    VeDisplayFactory::updateDisplay(this, delta,
                                    m_bBoneTransformDirty || (m_pArmature && m_pArmature->getArmatureTransformDirty()));

    // Children update after this bone, and the dirty flag is cleared only after them. They
    // therefore see this bone's new world transform while it still counts as dirty.
    if (m_pChildBones) {
        for (unsigned int i = 0; i < m_pChildBones->count(); ++i)
            static_cast<VeBone*>(m_pChildBones->objectAtIndex(i))->update(delta);
    }
    m_bBoneTransformDirty = false;
}

// Position goes through the parent's matrix plus the parent's world position. With a = 0, b = 1, c
// = -1, d = 0, a parent at (10, 0) and a child at (5, 0), the result is (10, 5). Scales multiply
// and skews add.
void VeBone::applyParentTransform(VeBone* parent)
{
    const float x = m_pWorldInfo->x;
    const float y = m_pWorldInfo->y;
    const VeAffineTransform& t = parent->m_tWorldTransform;
    const VeBaseData* info = parent->m_pWorldInfo;
    m_pWorldInfo->x = x * t.a + y * t.c + info->x;
    m_pWorldInfo->y = x * t.b + y * t.d + info->y;
    m_pWorldInfo->scaleX *= info->scaleX;
    m_pWorldInfo->scaleY *= info->scaleY;
    m_pWorldInfo->skewX += info->skewX;
    m_pWorldInfo->skewY += info->skewY;
}

void VeBone::updateDisplayedColor(const VeColor3B& parentColor)
{
    // The bone's own colour is reset to white before the base computes the displayed colour.
    m_tRealColor = veWHITE;
    VeNodeRGBA::updateDisplayedColor(parentColor);
    updateColor();
}

void VeBone::updateDisplayedOpacity(unsigned char parentOpacity)
{
    m_cRealOpacity = 255;
    VeNodeRGBA::updateDisplayedOpacity(parentOpacity);
    updateColor();
}

void VeBone::setColor(const VeColor3B& color)
{
    VeNodeRGBA::setColor(color);
    updateColor();
}

void VeBone::setOpacity(unsigned char opacity)
{
    VeNodeRGBA::setOpacity(opacity);
    updateColor();
}

void VeBone::updateColor()
{
    // A render node without colour support takes no tint.
    auto* rgba = dynamic_cast<VeRGBAProtocol*>(m_pDisplayManager->getDisplayRenderNode());
    if (!rgba) return;
    // Tween colours are whatever the export holds; the product is taken wide so none overflows.
    const auto channel = [](int displayed, int tween) {
        // Displayed 200 with tween 128 gives 25600 / 255 = 100.
        return static_cast<unsigned char>((static_cast<long long>(displayed) * tween / 255) & 0xFF);
    };
    rgba->setColor(VeColor3B{channel(m_tDisplayedColor.r, m_pTweenData->r), channel(m_tDisplayedColor.g, m_pTweenData->g),
                             channel(m_tDisplayedColor.b, m_pTweenData->b)});
    rgba->setOpacity(channel(m_cDisplayedOpacity, m_pTweenData->a));
}

void VeBone::updateZOrder()
{
    // Newer data adds the bind z order: tween 2 plus bone 3 gives 5.
    if (m_fDataVersion >= 0.3f)
        setZOrder(m_pTweenData->zOrder + m_pBoneData->zOrder);
    else
        setZOrder(m_pTweenData->zOrder);
}

void VeBone::setZOrder(int zOrder)
{
    // An unchanged z order skips the base call.
    if (m_nZOrder != zOrder) VeNodeRGBA::setZOrder(zOrder);
}

VeAffineTransform VeBone::nodeToWorldTransform()
{
    // Needs m_pArmature set: the bone's transform inside the armature is followed by the
    // armature's node-to-world transform.
    return VeAffineTransformConcat(m_tWorldTransform, m_pArmature->nodeToWorldTransform());
}

void VeBone::setBlendFunc(const _veBlendFunc& blendFunc)
{
    // Only a changed src or dst marks the blend dirty and notifies the scene.
    if (m_sBlendFunc.src != blendFunc.src || m_sBlendFunc.dst != blendFunc.dst) {
        m_sBlendFunc = blendFunc;
        m_bBlendDirty = true;
        displayChanged();
    }
}

void VeBone::displayChanged()
{
    // Climbs armature, then parent bone, then that bone's armature, up to the outermost one. A
    // bone with no armature uses its own running flag.
    VeArmature* outermost = m_pArmature;
    while (outermost && outermost->getParentBone() && outermost->getParentBone()->getArmature())
        outermost = outermost->getParentBone()->getArmature();
    if (outermost ? outermost->isRunning() : m_bRunning) veSceneChanged();
}

void VeBone::setChildArmature(VeArmature* childArmature)
{
    // Setting the same child again does nothing. Clearing it detaches the old child from this
    // bone.
    if (m_pChildArmature == childArmature) return;
    if (!childArmature && m_pChildArmature) m_pChildArmature->setParentBone(nullptr);
    // Shown again after it was let go, a nested armature follows this bone again.
    if (childArmature && childArmature->getParentBone() != this) childArmature->setParentBone(this);
    veAssignRetained(m_pChildArmature, childArmature);
}

VeArray* VeBone::getColliderBodyList()
{
    // Null when there is no current display or it has no collider detector.
    VeDecorativeDisplay* display = m_pDisplayManager->getCurrentDecorativeDisplay();
    VeColliderDetector* detector = display ? display->getColliderDetector() : nullptr;
    return detector ? detector->getColliderBodyList() : nullptr;
}

void VeBone::addChildBone(VeBone* child)
{
    // The list is made on first use. A bone that is already a child is not added twice.
    if (!m_pChildBones) m_pChildBones = new VeArray(4);
    if (m_pChildBones->indexOfObject(child) == VE_INVALID_INDEX) {
        m_pChildBones->addObject(child);
        child->setParentBone(this);
    }
}

void VeBone::removeChildBone(VeBone* bone, bool recursion)
{
    // Does nothing for a bone that is not a child. With recursion, descendants are removed from
    // the last one back. Without it, the removed bone keeps its own children.
    if (!m_pChildBones || m_pChildBones->indexOfObject(bone) == VE_INVALID_INDEX) return;
    if (recursion && bone->m_pChildBones) {
        while (bone->m_pChildBones->count() > 0)
            bone->removeChildBone(static_cast<VeBone*>(bone->m_pChildBones->lastObject()), recursion);
    }
    bone->setParentBone(nullptr);
    // The removed bone's current display is cleared.
    bone->getDisplayManager()->setCurrentDecorativeDisplay(nullptr);
    m_pChildBones->removeObject(bone);
}

void VeBone::removeFromParent(bool recursion)
{
    // A top bone has no parent, so nothing happens.
    if (m_pParentBone) m_pParentBone->removeChildBone(this, recursion);
}

VeNode* VeBone::getDisplayRenderNode()
{
    return m_pDisplayManager->getDisplayRenderNode();
}

int VeBone::getDisplayRenderNodeType()
{
    return m_pDisplayManager->getDisplayRenderNodeType();
}

void VeBone::changeDisplayWithIndex(int index, bool force)
{
    m_pDisplayManager->changeDisplayByIndex(index, force);
}

} // namespace ve::extension
