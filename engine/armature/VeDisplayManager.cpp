/*
 * Builds the display nodes a bone can show and switches between them. Initialising the manager
 * wraps each display record of the bone in a VeDecorativeDisplay and asks VeDisplayFactory for its
 * node: a skin sprite, a child armature or a particle system, plus a collider detector when the
 * texture has contours. changeDisplayByIndex picks one entry, and setCurrentDecorativeDisplay
 * retains that entry's node as the render node, activates only its detector and passes on colour,
 * opacity and visibility. On each bone update, VeDisplayFactory::updateDisplay places the render
 * node according to its display type and refreshes the detector's transform when the bone is
 * dirty.
 */
#include "engine/armature/VeDisplayManager.h"

#include "engine/armature/VeArmature.h"
#include "engine/armature/VeArmatureDataManager.h"
#include "engine/armature/VeBone.h"
#include "engine/armature/VeColliderDetector.h"
#include "engine/armature/VeDatas.h"
#include "engine/armature/VeSkin.h"
#include "engine/armature/VeTransformHelp.h"
#include "engine/core/VeArray.h"
#include "engine/particles/VeParticleSystemQuad.h"

#include <cstdio>

namespace ve::extension {

namespace {

// The display name without its last extension.
std::string stemOf(const std::string& name)
{
    // For example, "walk.png" gives "walk", "a.b.png" gives "a.b", and a name without a dot is
    // returned unchanged.
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

} // namespace

// --- decorative display

VeDecorativeDisplay* VeDecorativeDisplay::create()
{
    auto* display = new VeDecorativeDisplay();
    display->init();
    display->autorelease();
    return display;
}

VeDecorativeDisplay::~VeDecorativeDisplay()
{
    VE_SAFE_RELEASE(m_pDisplay);
    VE_SAFE_RELEASE(m_pDisplayData);
    VE_SAFE_RELEASE(m_pColliderDetector);
}

void VeDecorativeDisplay::setDisplay(VeNode* display)
{
    veAssignRetained(m_pDisplay, display);
}

void VeDecorativeDisplay::setDisplayData(VeDisplayData* data)
{
    veAssignRetained(m_pDisplayData, data);
}

void VeDecorativeDisplay::setColliderDetector(VeColliderDetector* detector)
{
    veAssignRetained(m_pColliderDetector, detector);
}

// --- display manager

VeDisplayManager::~VeDisplayManager()
{
    // Particle systems are cut loose before the list that holds their entries is released.
    detachParticleDisplays();
    VE_SAFE_RELEASE(m_pDecoDisplayList);
    // The render node holds its own retain from setCurrentDecorativeDisplay, which is dropped here
    // after the node is removed from its parent.
    if (m_pDisplayRenderNode) {
        m_pDisplayRenderNode->removeFromParentAndCleanup(true);
        m_pDisplayRenderNode->release();
    }
}

bool VeDisplayManager::init(VeBone* bone)
{
    m_pBone = bone;
    initDisplayList(bone->getBoneData());
    return true;
}

// Particle systems point at the armature without being its children. The entries may outlive
// it (or the armature may be tearing down), so the link is cut before the entries go.
void VeDisplayManager::detachParticleDisplays()
{
    if (!m_pDecoDisplayList) return;
    VeObject* object = nullptr;
    VEARRAY_FOREACH(m_pDecoDisplayList, object)
    {
        VeNode* display = static_cast<VeDecorativeDisplay*>(object)->getDisplay();
        if (dynamic_cast<VeParticleSystemQuad*>(display)) display->setParent(nullptr);
    }
}

void VeDisplayManager::initDisplayList(VeBoneData* boneData)
{
    // The old entries' particle links are cut before those entries are released.
    detachParticleDisplays();
    VE_SAFE_RELEASE(m_pDecoDisplayList);
    m_pDecoDisplayList = new VeArray();
    // Without bone data the list stays empty, so any index passed later hides the bone.
    if (!boneData) return;
    VeObject* object = nullptr;
    VEARRAY_FOREACH(&boneData->displayDataList, object)
    {
        VeDecorativeDisplay* entry = VeDecorativeDisplay::create();
        entry->setDisplayData(static_cast<VeDisplayData*>(object));
        // The factory may leave the entry without a node, for example for an unknown type or a
        // particle file that cannot be loaded.
        VeDisplayFactory::createDisplay(m_pBone, entry);
        m_pDecoDisplayList->addObject(entry);
    }
}

void VeDisplayManager::changeDisplayByIndex(int index, bool force)
{
    m_bForceChangeDisplay = force;
    // An index the bone has no display for (from an export) hides the bone.
    if (index >= static_cast<int>(m_pDecoDisplayList->count())) index = -1;
    // The force flag has already been stored, even when this early return is taken.
    if (index == m_iDisplayIndex) return;
    m_iDisplayIndex = index;
    if (index < 0) {
        if (m_pDisplayRenderNode) {
            m_pDisplayRenderNode->removeFromParentAndCleanup(true);
            setCurrentDecorativeDisplay(nullptr);
        }
        return;
    }
    setCurrentDecorativeDisplay(static_cast<VeDecorativeDisplay*>(m_pDecoDisplayList->objectAtIndex(index)));
}

void VeDisplayManager::dropRenderNode()
{
    if (!m_pDisplayRenderNode) return;
    // A child armature is unlinked from the bone before its node is removed.
    if (dynamic_cast<VeArmature*>(m_pDisplayRenderNode)) m_pBone->setChildArmature(nullptr);
    m_pDisplayRenderNode->removeFromParentAndCleanup(true);
    m_pDisplayRenderNode->release();
    m_pDisplayRenderNode = nullptr;
}

void VeDisplayManager::setCurrentDecorativeDisplay(VeDecorativeDisplay* decoDisplay)
{
    // Only the detector of the entry being shown stays active.
    if (m_pCurrentDecoDisplay && m_pCurrentDecoDisplay->getColliderDetector())
        m_pCurrentDecoDisplay->getColliderDetector()->setActive(false);
    m_pCurrentDecoDisplay = decoDisplay;
    if (decoDisplay && decoDisplay->getColliderDetector()) decoDisplay->getColliderDetector()->setActive(true);

    VeNode* node = decoDisplay ? decoDisplay->getDisplay() : nullptr;
    if (node) node->retain();  // it may be the node being dropped
    dropRenderNode();
    m_pDisplayRenderNode = node;
    // The bone is told about the change before any early return, including when the new display is
    // empty.
    m_pBone->displayChanged();
    // The display shown is placed at the bone's next update, even when the bone stands still.
    m_pBone->setTransformDirty(true);
    if (!node) {
        m_eDisplayRenderNodeType = DISPLAY_NONE;
        return;
    }
    if (auto* armature = dynamic_cast<VeArmature*>(node))
        m_pBone->setChildArmature(armature);
    else if (auto* particles = dynamic_cast<VeParticleSystemQuad*>(node))
        particles->resetSystem();  // each showing emits afresh
    // Colour and opacity are passed only to nodes that implement the RGBA protocol.
    if (auto* rgba = dynamic_cast<VeRGBAProtocol*>(node)) {
        rgba->setColor(m_pBone->getDisplayedColor());
        rgba->setOpacity(m_pBone->getDisplayedOpacity());
    }
    node->setVisible(m_bVisible);
    // The type comes from the entry's data, and it is what decides how updateDisplay places the
    // node.
    m_eDisplayRenderNodeType = decoDisplay->getDisplayData()->displayType;
}

VeDecorativeDisplay* VeDisplayManager::getDecorativeDisplayByIndex(int index)
{
    return index >= 0 && static_cast<unsigned int>(index) < m_pDecoDisplayList->count()
               ? static_cast<VeDecorativeDisplay*>(m_pDecoDisplayList->objectAtIndex(static_cast<unsigned int>(index)))
               : nullptr;
}

void VeDisplayManager::setVisible(bool visible)
{
    if (!m_pDisplayRenderNode) return;
    // The bone is notified only when visibility actually changes, but the node is set in every
    // case. Without a render node nothing is recorded.
    if (visible != m_bVisible) m_pBone->displayChanged();
    m_bVisible = visible;
    m_pDisplayRenderNode->setVisible(visible);
}

bool VeDisplayManager::containPoint(const VePoint& point)
{
    // Only a visible sprite display can be hit.
    if (!m_bVisible || m_iDisplayIndex < 0 || m_eDisplayRenderNodeType != DISPLAY_SPRITE) return false;
    // Skins have no children: the skin itself is tested.
    VeNode* skin = m_pDisplayRenderNode;
    if (!skin) return false;
    const VePoint local = skin->convertToNodeSpace(point);
    const VeSize& size = skin->getContentSize();
    // Edges count as inside: for a 40 by 20 skin, the local point (40, 20) hits and (41, 0) does
    // not.
    return local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height;
}

VeRect VeDisplayManager::getBoundingBox()
{
    return m_pDisplayRenderNode ? m_pDisplayRenderNode->boundingBox() : VeRect(0, 0, 0, 0);
}

// --- factory

void VeDisplayFactory::createDisplay(VeBone* bone, VeDecorativeDisplay* decoDisplay)
{
    switch (decoDisplay->getDisplayData()->displayType) {
    case DISPLAY_SPRITE: createSpriteDisplay(bone, decoDisplay); break;
    case DISPLAY_ARMATURE: createArmatureDisplay(bone, decoDisplay); break;
    case DISPLAY_PARTICLE: createParticleDisplay(bone, decoDisplay); break;
    default: break;
    }
}

void VeDisplayFactory::createSpriteDisplay(VeBone* bone, VeDecorativeDisplay* decoDisplay)
{
    auto* data = static_cast<VeSpriteDisplayData*>(decoDisplay->getDisplayData());
    const std::string textureName = stemOf(data->displayName);
    // A name with no stem gives a blank skin. Otherwise the stem plus ".png" is looked up as a
    // sprite frame, so "arm.jpg" looks up "arm.png".
    VeSkin* skin = textureName.empty() ? VeSkin::create()
                                       : VeSkin::createWithSpriteFrameName((textureName + ".png").c_str());
    decoDisplay->setDisplay(skin);
    // When the frame cannot be found the entry keeps a null display and gets no pivot or collider.
    if (!skin) return;
    skin->setBone(bone);
    initSpriteDisplay(bone, decoDisplay, data->displayName.c_str(), skin);
    if (VeArmature* armature = bone->getArmature()) {
        VeArmatureData* armatureData = armature->getArmatureData();
        // Data of version 0.3 or later uses the display's own skin transform; older data uses the
        // bone's bind pose.
        if (armatureData && armatureData->dataVersion >= 0.3f)
            skin->setSkinData(data->skinData);
        else
            skin->setSkinData(*bone->getBoneData());
    }
}

void VeDisplayFactory::initSpriteDisplay(VeBone* bone, VeDecorativeDisplay* decoDisplay, const char* displayName,
                                         VeSkin* skin)
{
    // The texture record is found by the same stem, and its pivot becomes the skin's anchor point.
    VeTextureData* textureData = VeArmatureDataManager::instance()->getTextureData(stemOf(displayName).c_str());
    if (!textureData) return;
    skin->setAnchorPoint(VePoint(textureData->pivotX, textureData->pivotY));
    if (textureData->contourDataList.count() > 0) {
        // A detector is built only for textures that have contours, so setCurrentDecorativeDisplay
        // has nothing to toggle for other displays.
        VeColliderDetector* detector = VeColliderDetector::create(bone);
        detector->addContourDataList(&textureData->contourDataList);
        decoDisplay->setColliderDetector(detector);
    }
}

void VeDisplayFactory::createArmatureDisplay(VeBone* bone, VeDecorativeDisplay* decoDisplay)
{
    decoDisplay->setDisplay(
        VeArmature::createWithParentBone(decoDisplay->getDisplayData()->displayName.c_str(), bone));
}

void VeDisplayFactory::createParticleDisplay(VeBone* bone, VeDecorativeDisplay* decoDisplay)
{
    // An empty name: the export gave none, or its name was refused (and logged) when read.
    const std::string& plist = decoDisplay->getDisplayData()->displayName;
    if (plist.empty()) return;
    VeParticleSystemQuad* system = VeParticleSystemQuad::create(plist.c_str());
    if (!system) {
        std::fprintf(stderr, "armature: bone %s: particle file \"%s\" cannot be loaded; the display stays empty\n",
                     bone->getName().c_str(), plist.c_str());
        return;
    }
    // The system is taken out of any parent and only pointed at the armature, which is the link
    // detachParticleDisplays later cuts.
    system->removeFromParent();
    if (VeArmature* armature = bone->getArmature()) system->setParent(armature);
    decoDisplay->setDisplay(system);
}

void VeDisplayFactory::updateParticleDisplay(VeBone* bone, VeNode* display, float dt)
{
    VeBaseData pose;
    // A particle system follows the bone's position and scale in armature space, but not its skew.
    VeTransformHelp::matrixToNode(bone->getNodeToArmatureTransform(), pose);
    display->setPosition(VePoint(pose.x, pose.y));
    display->setScaleX(pose.scaleX);
    display->setScaleY(pose.scaleY);
    display->update(dt);
}

void VeDisplayFactory::updateArmatureDisplay(VeBone* bone, VeNode* display, float dt)
{
    display->sortAllChildren();
    display->update(dt);
}

void VeDisplayFactory::updateDisplay(VeBone* bone, float dt, bool dirty)
{
    VeNode* node = bone->getDisplayRenderNode();
    if (!node) return;
    switch (bone->getDisplayRenderNodeType()) {
    case DISPLAY_SPRITE:
        // A skin is re-transformed only when the bone is dirty, while armatures and particle
        // systems update on every call.
        if (dirty) static_cast<VeSkin*>(node)->updateArmatureTransform();
        break;
    case DISPLAY_ARMATURE: updateArmatureDisplay(bone, node, dt); break;
    case DISPLAY_PARTICLE: updateParticleDisplay(bone, node, dt); break;
    // Any other type takes the bone's armature-space transform as an additional transform.
    default: node->setAdditionalTransform(bone->getNodeToArmatureTransform()); break;
    }

    VeDecorativeDisplay* current = bone->getDisplayManager()->getCurrentDecorativeDisplay();
    if (dirty && current && current->getColliderDetector()) {
        // The translation of the node-to-parent transform is replaced by the anchor point's
        // position, so contours are placed from the anchor and then carried into the armature's
        // parent space.
        VeAffineTransform t = node->nodeToParentTransform();
        const VePoint anchor = VePointApplyAffineTransform(node->getAnchorPointInPoints(), t);
        t.tx = anchor.x;
        t.ty = anchor.y;
        t = VeAffineTransformConcat(t, bone->getArmature()->nodeToParentTransform());
        current->getColliderDetector()->updateTransform(t);
    }
}

} // namespace ve::extension
