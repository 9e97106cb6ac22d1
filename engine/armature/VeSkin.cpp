/*
 * Builds skin sprites from image files or cached sprite frames and keeps each quad in its
 * armature's space. setSkinData turns a display's pose into a local matrix, and
 * updateArmatureTransform composes that matrix with the bone's armature-space transform.
 * updateTransform writes the four corners from the result into the texture atlas that setBone took
 * from the armature. setBone must come before setSkinData, or the composed transform is skipped
 * until updateArmatureTransform runs again.
 */
#include "engine/armature/VeSkin.h"

#include "engine/armature/VeArmature.h"
#include "engine/armature/VeBone.h"
#include "engine/render/VeTextureAtlas.h"
#include "engine/sprites/VeSpriteFrameCache.h"

namespace ve::extension {

namespace {
constexpr float kRadToDeg = 57.29578f;
}

VeSkin* VeSkin::create()
{
    auto* skin = new VeSkin();
    if (!skin->init()) {
        delete skin;
        return nullptr;
    }
    skin->autorelease();
    return skin;
}

VeSkin* VeSkin::createWithSpriteFrameName(const char* pszSpriteFrameName)
{
    auto* skin = new VeSkin();
    if (!skin->initWithSpriteFrameName(pszSpriteFrameName)) {
        delete skin;
        return nullptr;
    }
    skin->autorelease();
    return skin;
}

bool VeSkin::initWithSpriteFrameName(const char* pszSpriteFrameName)
{
    VeSpriteFrame* frame =
        pszSpriteFrameName ? VeSpriteFrameCache::instance()->getSpriteFrameByName(pszSpriteFrameName) : nullptr;
    if (!frame) return false;
    const bool ok = initWithSpriteFrame(frame);
    m_strDisplayName = pszSpriteFrameName;
    return ok;
}

bool VeSkin::initWithFile(const char* pszFilename)
{
    const bool ok = VeSprite::initWithFile(pszFilename);
    m_strDisplayName = pszFilename ? pszFilename : "";
    return ok;
}

void VeSkin::setSkinData(const VeBaseData& data)
{
    m_sSkinData = data;
    setScaleX(data.scaleX);
    setScaleY(data.scaleY);
    setRotationX(data.skewX * kRadToDeg);
    // skewY is negated, so a plain rotation pose (skewX == -skewY) gives equal rotationX and
    // rotationY: skewX 0.5 with skewY -0.5 gives about 28.6 degrees for both.
    setRotationY(-data.skewY * kRadToDeg);
    setPosition(VePoint(data.x, data.y));
    m_tSkinTransform = VeSprite::nodeToParentTransform();
    updateArmatureTransform();
}

void VeSkin::updateArmatureTransform()
{
    if (!m_pBone) return;
    m_sTransform = VeAffineTransformConcat(m_tSkinTransform, m_pBone->getNodeToArmatureTransform());
    // When the armature has a batch node, its own parent transform is appended, so the corners are
    // relative to the armature's parent rather than the armature.
    if (m_pArmature && m_pArmature->getBatchNode())
        m_sTransform = VeAffineTransformConcat(m_sTransform, m_pArmature->nodeToParentTransform());
    m_bTransformDirty = false;
    m_bInverseDirty = true;
}

void VeSkin::updateTransform()
{
    if (!m_bVisible) {
        // A hidden skin keeps its atlas slot, but all four corners collapse to the origin, so its
        // quad covers no pixels.
        m_sQuad.br.vertices = m_sQuad.tl.vertices = m_sQuad.tr.vertices = m_sQuad.bl.vertices = _veVertex3F{0, 0, 0};
    } else {
        const float x1 = m_obOffsetPosition.x, y1 = m_obOffsetPosition.y;
        const float x2 = x1 + m_obRect.size.width, y2 = y1 + m_obRect.size.height;
        const VeAffineTransform& t = m_sTransform;
        const auto corner = [&](float u, float v) {
            return _veVertex3F{u * t.a + v * t.c + t.tx, u * t.b + v * t.d + t.ty, m_fVertexZ};
        };
        m_sQuad.bl.vertices = corner(x1, y1);
        m_sQuad.br.vertices = corner(x2, y1);
        m_sQuad.tl.vertices = corner(x1, y2);
        m_sQuad.tr.vertices = corner(x2, y2);
    }
    // Written at the current quad count, so each call appends one quad after those already filled.
    if (m_pobTextureAtlas) m_pobTextureAtlas->fillQuad(&m_sQuad, m_pobTextureAtlas->getTotalQuads());
}

VeAffineTransform VeSkin::nodeToWorldTransform()
{
    const VeAffineTransform t = m_sTransform;
    return m_pBone && m_pBone->getArmature() ? VeAffineTransformConcat(t, m_pBone->getArmature()->nodeToWorldTransform())
                                             : t;
}

void VeSkin::setBone(VeBone* bone)
{
    m_pBone = bone;
    // A null bone, or one without an armature, leaves the previous armature and atlas in place.
    if (VeArmature* armature = bone ? bone->getArmature() : nullptr) {
        m_pArmature = armature;
        setTextureAtlas(armature->getTextureAtlasForTexture(m_pobTexture));
    }
}

} // namespace ve::extension
