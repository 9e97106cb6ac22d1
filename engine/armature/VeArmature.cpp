/*
 * Builds a tree of bones from armature data held by the data manager, posed at the first key frame
 * of the first movement. Each bone is also a child node of the armature. Each update advances the
 * animation, then the top-level bones. Drawing walks the child nodes and batches sprite displays
 * into texture atlases, flushing whenever the atlas or blend function changes. Nested armatures
 * reach their atlases through their parent bone's armature, so their quads can share the outer
 * armature's batches.
 */
#include "engine/armature/VeArmature.h"
#include "engine/core/VeSceneRevision.h"

#include "engine/armature/VeArmatureAnimation.h"
#include "engine/armature/VeArmatureDataManager.h"
#include "engine/armature/VeBone.h"
#include "engine/armature/VeColliderDetector.h"
#include "engine/armature/VeDatas.h"
#include "engine/armature/VeDisplayManager.h"
#include "engine/armature/VeSkin.h"
#include "engine/core/VeArray.h"
#include "engine/core/VeDictionary.h"
#include "engine/effects/VeDrawingPrimitives.h"
#include "engine/math/kmGLMatrix.h"
#include "engine/render/VeGLProgram.h"
#include "engine/render/VeGLStateCache.h"
#include "engine/render/VeGridBase.h"
#include "engine/render/VeShaderCache.h"
#include "engine/render/VeTexture2D.h"
#include "engine/render/VeTextureAtlas.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <vector>

namespace ve::extension {

namespace {
constexpr float kDegToRad = 0.017453292f;
}

// Returns null when initialisation fails, as it does for an unknown name; otherwise the armature
// is returned autoreleased.
VeArmature* VeArmature::create(const char* name)
{
    auto* armature = new VeArmature();
    if (!armature->initWithName(name)) {
        delete armature;
        return nullptr;
    }
    armature->autorelease();
    return armature;
}

VeArmature* VeArmature::createWithParentBone(const char* name, VeBone* parentBone)
{
    auto* armature = new VeArmature();
    if (!armature->initWithNameAndParentBone(name, parentBone)) {
        delete armature;
        return nullptr;
    }
    armature->autorelease();
    return armature;
}

VeArmature::~VeArmature()
{
    // Both containers are emptied before their last reference is released.
    if (m_pBoneDic) m_pBoneDic->removeAllObjects();
    VE_SAFE_RELEASE(m_pBoneDic);
    if (m_pTopBoneList) m_pTopBoneList->removeAllObjects();
    VE_SAFE_RELEASE(m_pTopBoneList);
    VE_SAFE_RELEASE(m_pAnimation);
    VE_SAFE_RELEASE(m_pTextureAtlasDic);
}

bool VeArmature::initWithNameAndParentBone(const char* name, VeBone* parentBone)
{
    m_pParentBone = parentBone;
    return initWithName(name);
}

bool VeArmature::initWithName(const char* name)
{
    VeNodeRGBA::init();
    // Calling init again rebuilds from scratch: old children, bones and atlases are dropped first.
    removeAllChildrenWithCleanup(true);

    VE_SAFE_RELEASE(m_pAnimation);
    m_pAnimation = new VeArmatureAnimation();
    m_pAnimation->initWithArmature(this);
    VE_SAFE_RELEASE(m_pBoneDic);
    m_pBoneDic = new VeDictionary();
    VE_SAFE_RELEASE(m_pTopBoneList);
    m_pTopBoneList = new VeArray();
    VE_SAFE_RELEASE(m_pTextureAtlasDic);
    m_pTextureAtlasDic = new VeDictionary();
    m_sBlendFunc = kVeBlendFuncPremultiplied;
    m_strName = name ? name : "";

    VeArmatureDataManager* manager = VeArmatureDataManager::instance();
    if (!m_strName.empty()) {
        m_pArmatureData = manager->getArmatureData(m_strName.c_str());
        if (!m_pArmatureData) {
            // Unknown (or not yet loaded) armature: there is nothing to build.
            std::fprintf(stderr, "armature: no armature named \"%s\"\n", m_strName.c_str());
            return false;
        }
        VeAnimationData* animationData = manager->getAnimationData(m_strName.c_str());
        m_pAnimation->setAnimationData(animationData);

        // The bind pose shows the first key frame of the first movement, when there is one.
        VeMovementData* first = animationData && !animationData->movementNames.empty()
                                    ? animationData->getMovement(animationData->movementNames.front().c_str())
                                    : nullptr;
        // Every bone in the data is created, parents included, before a few of them get their
        // first-frame pose and display index.
        VEDICT_FOREACH(&m_pArmatureData->boneDataDic, element)
        {
            VeBone* bone = createBone(element->getStrKey());
            if (!bone || !first) continue;
            VeMovementBoneData* track = first->getMovementBoneData(bone->getName().c_str());
            VeFrameData* frame = track && track->frameList.count() > 0 ? track->getFrameData(0) : nullptr;
            if (!frame) continue;
            bone->getTweenData()->copy(frame);
            bone->changeDisplayWithIndex(frame->displayIndex, false);
        }
        // The bones are posed by update(0) before updateOffsetPoint measures the bounding box that
        // depends on them.
        update(0);
        updateOffsetPoint();
    } else {
        // Without a name, empty armature and animation data are made and registered with the
        // manager under this default name.
        m_strName = "new_armature";
        m_pArmatureData = VeArmatureData::create();
        m_pArmatureData->name = m_strName;
        VeAnimationData* animationData = VeAnimationData::create();
        animationData->name = m_strName;
        manager->addArmatureData(m_strName.c_str(), m_pArmatureData);
        manager->addAnimationData(m_strName.c_str(), animationData);
        m_pAnimation->setAnimationData(animationData);
    }

    setShaderProgram(VeShaderCache::instance()->getProgram(kVeShader_PositionTextureColor));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

VeBone* VeArmature::createBone(const char* boneName)
{
    // A bone already built, for example as the parent of another, is returned rather than made
    // twice.
    if (VeBone* existing = getBone(boneName)) return existing;
    VeBoneData* boneData = m_pArmatureData->getBoneData(boneName);
    if (!boneData) return nullptr;

    // A parent that does not exist, or one that leads back to this bone, leaves the bone at the
    // top of the tree.
    std::string parentName = boneData->parentName;
    // m_creating holds the chain of bones waiting for their parents. With A's parent B and B's
    // parent A, createBone(A) pushes A and recurses to B; B's parent A is on the chain, so B
    // becomes top-level, and A is then made under B.
    if (!parentName.empty() &&
        (!m_pArmatureData->getBoneData(parentName.c_str()) ||
         std::find(m_creating.begin(), m_creating.end(), parentName) != m_creating.end() || parentName == boneName)) {
        std::fprintf(stderr, "armature: %s: bone \"%s\" has no usable parent \"%s\"\n", m_strName.c_str(), boneName,
                     parentName.c_str());
        parentName.clear();
    }
    if (!parentName.empty()) {
        m_creating.push_back(boneName);
        createBone(parentName.c_str());
        m_creating.pop_back();
        // Returns the bone if building the parent chain has already added it.
        if (VeBone* existing = getBone(boneName)) return existing;  // made on the way
    }

    VeBone* bone = VeBone::create(boneName);
    addBone(bone, parentName.c_str());
    bone->setBoneData(boneData);
    bone->getDisplayManager()->changeDisplayByIndex(-1, false);
    return bone;
}

void VeArmature::addBone(VeBone* bone, const char* parentName)
{
    // A null or unknown parent name puts the bone among the top-level bones that update drives.
    VeBone* parent = parentName ? getBone(parentName) : nullptr;
    if (parent)
        parent->addChildBone(bone);
    else
        m_pTopBoneList->addObject(bone);
    bone->setArmature(this);
    // The bone is found by name through the dictionary and drawn as a child node in z order.
    m_pBoneDic->setObject(bone, bone->getName());
    addChildWithZOrder(bone, bone->getZOrder());
}

VeBone* VeArmature::getBone(const char* name) const
{
    return name ? static_cast<VeBone*>(m_pBoneDic->objectForKey(name)) : nullptr;
}

void VeArmature::removeBone(VeBone* bone, bool recursion)
{
    if (!bone) return;
    // The bone is kept alive while it is taken out of the lists that may hold its last references.
    bone->retain();
    bone->setArmature(nullptr);
    bone->removeFromParent(recursion);
    if (m_pTopBoneList->containsObject(bone)) m_pTopBoneList->removeObject(bone);
    m_pBoneDic->removeObjectForKey(bone->getName());
    removeChildWithCleanup(bone, true);
    bone->release();
}

void VeArmature::changeBoneParent(VeBone* bone, const char* parentName)
{
    if (!bone) return;
    // The bone leaves its old parent's child list first; the retain keeps it alive across that
    // removal.
    if (VeBone* oldParent = bone->getParentBone()) {
        bone->retain();
        oldParent->getChildBones()->removeObject(bone);
        bone->setParentBone(nullptr);
        bone->release();
    }
    if (!parentName) return;
    // An unknown parent name makes the bone top-level.
    if (VeBone* parent = getBone(parentName)) {
        parent->addChildBone(bone);
        if (m_pTopBoneList->containsObject(bone)) m_pTopBoneList->removeObject(bone);
    } else {
        m_pTopBoneList->addObject(bone);
    }
}

void VeArmature::setParentBone(VeBone* parentBone)
{
    m_pParentBone = parentBone;
    // Every bone is given this armature again so it picks up the new parent bone.
    VEDICT_FOREACH(m_pBoneDic, element) static_cast<VeBone*>(element->getObject())->setArmature(this);
}

void VeArmature::onEnter()
{
    VeNodeRGBA::onEnter();
    // The armature updates only while it is in the running scene.
    scheduleUpdate();
}

void VeArmature::onExit()
{
    VeNodeRGBA::onExit();
    unscheduleUpdate();
}

void VeArmature::update(float dt)
{
    // A listener may remove this armature from the scene while its events are delivered.
    retain();
    // The animation sets the bones' tween data before the top-level bones are updated.
    m_pAnimation->update(dt);
    for (unsigned int i = 0; i < m_pTopBoneList->count(); ++i)
        static_cast<VeBone*>(m_pTopBoneList->objectAtIndex(i))->update(dt);
    // The dirty flag raised by nodeToParentTransform holds only until the bones have been updated
    // once.
    m_bArmatureTransformDirty = false;
    release();
}

VeAffineTransform VeArmature::nodeToParentTransform()
{
    // Clean transforms are returned as cached; the offset below is added only when the transform
    // is recomputed.
    if (!m_bTransformDirty) return m_sTransform;
    m_bArmatureTransformDirty = true;
    // The additional-transform flag and matrix are read before the base computation, so the offset
    // uses the values in force when this call began.
    const bool additional = m_bAdditionalTransformDirty;
    const VeAffineTransform extra = m_sAdditionalTransform;
    VeNodeRGBA::nodeToParentTransform();

    // The offset point moves the bounding box's origin onto the node origin, turned and scaled
    // with the node.
    float cx = 1, sx = 0, cy = 1, sy = 0;
    if (m_fRotationX != 0 || m_fRotationY != 0) {
        const float rx = -m_fRotationX * kDegToRad, ry = -m_fRotationY * kDegToRad;
        cx = std::cos(rx);
        sx = std::sin(rx);
        cy = std::cos(ry);
        sy = std::sin(ry);
    }
    // With offset (10, 5), no rotation and scale 2, the translation grows by (20, 10).
    float ox = cy * m_pOffsetPoint.x * m_fScaleX - sx * m_pOffsetPoint.y * m_fScaleY;
    float oy = sy * m_pOffsetPoint.x * m_fScaleX + cx * m_pOffsetPoint.y * m_fScaleY;
    if (additional) {
        const float px = ox * extra.a + oy * extra.c;
        oy = ox * extra.b + oy * extra.d;
        ox = px;
    }
    m_sTransform.tx += ox;
    m_sTransform.ty += oy;
    return m_sTransform;
}

void VeArmature::updateOffsetPoint()
{
    const VeRect rect = boundingBox();
    setContentSize(rect.size);
    // A box with origin (−30, −10) and size 60 × 40 gives offset (30, 10) and anchor (0.5, 0.25).
    // A zero width or height leaves the anchor unchanged rather than dividing by zero.
    m_pOffsetPoint = VePoint(-rect.origin.x, -rect.origin.y);
    if (rect.size.width != 0 && rect.size.height != 0)
        setAnchorPoint(VePoint(m_pOffsetPoint.x / rect.size.width, m_pOffsetPoint.y / rect.size.height));
}

VeRect VeArmature::boundingBox()
{
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool first = true;
    VeRect box(0, 0, 0, 0);
    VeObject* object = nullptr;
    // The union covers only children that are bones; with none, the box stays the zero rectangle
    // at the origin before the transform.
    VEARRAY_FOREACH(m_pChildren, object)
    {
        auto* bone = dynamic_cast<VeBone*>(object);
        if (!bone) continue;
        const VeRect r = bone->getDisplayManager()->getBoundingBox();
        if (first) {
            minX = r.getMinX();
            minY = r.getMinY();
            maxX = r.getMaxX();
            maxY = r.getMaxY();
            first = false;
        } else {
            minX = std::min(r.getMinX(), minX);
            minY = std::min(r.getMinY(), minY);
            maxX = std::max(r.getMaxX(), maxX);
            maxY = std::max(r.getMaxY(), maxY);
        }
        box = VeRect(minX, minY, maxX - minX, maxY - minY);
    }
    return VeRectApplyAffineTransform(box, nodeToParentTransform());
}

VeTextureAtlas* VeArmature::getTextureAtlasForTexture(VeTexture2D* texture)
{
    // A nested armature uses the outermost armature's atlases, so its quads join the same batches.
    if (m_pParentBone && m_pParentBone->getArmature())
        return m_pParentBone->getArmature()->getTextureAtlasForTexture(texture);
    // Atlases are keyed by the texture's name, with 0 for a null texture, and are created with
    // room for 4 quads on first use.
    const int key = texture ? static_cast<int>(texture->getName()) : 0;
    auto* atlas = static_cast<VeTextureAtlas*>(m_pTextureAtlasDic->objectForIntKey(key));
    if (!atlas) {
        atlas = VeTextureAtlas::create(texture, 4);
        if (atlas) m_pTextureAtlasDic->setObjectForIntKey(atlas, key);
    }
    return atlas;
}

void VeArmature::visit()
{
    if (!m_bVisible) return;
    // Only this node's own draw runs here; bones and other children are reached through draw.
    noteShown();
    kmGLPushMatrix();
    if (m_pGrid && m_pGrid->isActive()) m_pGrid->beforeDraw();
    transform();
    sortAllChildren();
    draw();
    m_uOrderOfArrival = 0;
    if (m_pGrid && m_pGrid->isActive()) m_pGrid->afterDraw(this);
    kmGLPopMatrix();
}

void VeArmature::setUpGL()
{
    veGLEnableServerState(m_eGLServerState);
    m_pShaderProgram->use();
    m_pShaderProgram->setBuiltinUniforms();
    veGLBlendFunc(m_sBlendFunc.src, m_sBlendFunc.dst);
}

void VeArmature::flush()
{
    // Queued quads are drawn and cleared; before any sprite display has set an atlas there is
    // nothing to draw.
    if (!m_pAtlas) return;
    m_pAtlas->drawQuads();
    m_pAtlas->removeAllQuads();
}

void VeArmature::drawContour()
{
    std::vector<VePoint> points;
    VEDICT_FOREACH(m_pBoneDic, element)
    {
        // Each collider body's calculated vertices are drawn as one closed polygon.
        VeArray* bodies = static_cast<VeBone*>(element->getObject())->getColliderBodyList();
        for (unsigned int b = 0; bodies && b < bodies->count(); ++b) {
            VeArray* vertices = static_cast<ColliderBody*>(bodies->objectAtIndex(b))->getCalculatedVertexList();
            points.clear();
            for (unsigned int v = 0; v < vertices->count(); ++v) {
                const auto* vertex = static_cast<VeContourVertex2*>(vertices->objectAtIndex(v));
                points.emplace_back(vertex->x, vertex->y);
            }
            if (!points.empty()) veDrawPoly(points.data(), static_cast<unsigned int>(points.size()), true);
        }
    }
}

void VeArmature::draw()
{
    // Its bones move every frame without telling while it plays: then every frame it shows is
    // drawn. The frame of its last pose (the update that ends the movement) is still drawn, as
    // the draw before it moved the revision.
    if (m_pAnimation->isPlaying()) veSceneChanged();
    // A nested armature or a batched one leaves GL setup, and the final flush, to the node drawing
    // it.
    if (!m_pParentBone && !m_pBatchNode) setUpGL();

    VeObject* object = nullptr;
    VEARRAY_FOREACH(m_pChildren, object)
    {
        auto* bone = dynamic_cast<VeBone*>(object);
        // Pending quads are flushed before a non-bone child draws, to keep drawing order. GL state
        // is set again afterwards in case the child changed it.
        if (!bone) {
            flush();
            static_cast<VeNode*>(object)->visit();
            setUpGL();
            continue;
        }
        VeNode* node = bone->getDisplayRenderNode();
        if (!node) continue;
        switch (bone->getDisplayRenderNodeType()) {
        case DISPLAY_ARMATURE: {
            auto* nested = static_cast<VeArmature*>(node);
            // A nested armature adds to the current atlas when it shares it; otherwise earlier
            // quads are flushed first.
            if (m_pAtlas && m_pAtlas != nested->getTextureAtlas()) flush();
            nested->draw();
            m_pAtlas = nested->getTextureAtlas();
            break;
        }
        case DISPLAY_SPRITE: {
            auto* skin = static_cast<VeSkin*>(node);
            VeTextureAtlas* atlas = skin->getTextureAtlas();
            if (!atlas) break;
            // A bone given a blend function of its own (by its key frames or by code) is drawn
            // with it in every frame, not only the first after the change: a frame drawn again
            // must show what the one on screen shows. A bone with the default follows the armature.
            const _veBlendFunc func = bone->getBlendFunc();
            const bool ownBlend =
                func.src != kVeBlendFuncPremultiplied.src || func.dst != kVeBlendFuncPremultiplied.dst;
            // Quads queued for another atlas or under the armature's blend are flushed before this
            // bone adds its quad.
            if (m_pAtlas && (m_pAtlas != atlas || ownBlend)) flush();
            m_pAtlas = atlas;
            // A full atlas is doubled. If that fails, drawing stops here and the remaining bones
            // are not drawn.
            if (atlas->getCapacity() == atlas->getTotalQuads() && !atlas->resizeCapacity(atlas->getCapacity() * 2))
                return;
            skin->updateTransform();
            // The bone's quad, just added by updateTransform, is drawn alone with the bone's blend
            // function, which is then reset.
            if (ownBlend) {
                veGLBlendFunc(func.src, func.dst);
                flush();
                veGLBlendFunc(m_sBlendFunc.src, m_sBlendFunc.dst);
            }
            bone->setBlendDirty(false);
            break;
        }
        default:
            // Any other display is flushed around and visited as a normal node, with GL state set
            // again afterwards.
            flush();
            node->visit();
            setUpGL();
            break;
        }
    }
    if (!m_pBatchNode && !m_pParentBone) flush();
}

} // namespace ve::extension
