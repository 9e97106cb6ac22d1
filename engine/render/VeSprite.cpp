/*
 * A sprite draws one textured quad, either by itself through draw or as a quad in a batch node's
 * texture atlas that the batch draws. Every create goes through makeSprite and an init, and each
 * successful init passes through initWithTextureRectRotated. That function sets defaults, the
 * shader, the texture (a shared default one when none is given) and the rect, then detaches from
 * any batch. Rect, flip and frame changes recompute texture coordinates and the offset. Unbatched
 * sprites rewrite their local vertices at once; batched ones are marked dirty and get vertices in
 * batch space from updateTransform and computeQuad. Colour and opacity changes all end in
 * updateColor, which mirrors the colour into the atlas slot.
 */
#include "engine/render/VeSprite.h"
#include "engine/core/VeSceneRevision.h"

#include "engine/render/VeGLProgram.h"
#include "engine/render/VeGLStateCache.h"
#include "engine/render/VeImage.h"
#include "engine/render/VeRenderSupport.h"
#include "engine/render/VeShaderCache.h"
#include "engine/render/VeTexture2D.h"
#include "engine/render/VeTextureAtlas.h"
#include "engine/render/VeTextureCache.h"
#include "engine/core/VeArray.h"
#include "engine/sprites/VeAnimation.h"
#include "engine/sprites/VeAnimationCache.h"
#include "engine/sprites/VeSpriteBatchNode.h"
#include "engine/sprites/VeSpriteFrame.h"
#include "engine/sprites/VeSpriteFrameCache.h"
#include "platform/base/VeAssert.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>

namespace ve {

namespace {
constexpr const char* kWhiteTextureKey = "ve_2x2_white_image";

// On a failed init the sprite is deleted outright and never reaches the autorelease pool. On
// success the caller gets an autoreleased sprite.
template <class Init>
VeSprite* makeSprite(Init init)
{
    auto* sprite = new VeSprite();
    if (init(sprite)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

VeTexture2D* whiteTexture()
{
    VeTextureCache* cache = VeTextureCache::instance();
    // Kept under the key itself unless a file of that name exists; asking the file system
    // for it every time is what makes building empty sprites slow.
    static const std::string kKey = kWhiteTextureKey;
    // The exact-key lookup comes first, using a key string built once. textureForKey is reached
    // only when that lookup finds nothing.
    if (VeTexture2D* texture = cache->textureForExactKey(kKey)) return texture;
    if (VeTexture2D* texture = cache->textureForKey(kWhiteTextureKey)) return texture;
    static const unsigned char kWhite[16] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                             0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    auto* image = new VeImage();
    // Reached only when neither lookup finds a texture. A 2-by-2 image with 8 bits per component
    // is built from kWhite and added under the key, so later calls stop at a lookup.
    const bool ok = image->initWithImageData(kWhite, sizeof(kWhite), VeImage::kFmtRawData, 2, 2, 8);
    VE_ASSERT(ok, "the white texture image is built in");
    VeTexture2D* texture = cache->addImageWithKey(image, kWhiteTextureKey);
    // The image is released once the cache has made the texture from it, so this function keeps no
    // reference of its own to either.
    image->release();
    return texture;
}
} // namespace

VeSprite* VeSprite::createWithTexture(VeTexture2D* pTexture)
{
    return makeSprite([&](VeSprite* s) { return s->initWithTexture(pTexture); });
}

VeSprite* VeSprite::create(const char* pszFileName)
{
    return makeSprite([&](VeSprite* s) { return s->initWithFile(pszFileName); });
}

VeSprite* VeSprite::createWithSpriteFrame(VeSpriteFrame* pSpriteFrame)
{
    if (!pSpriteFrame) return nullptr;
    return makeSprite([&](VeSprite* s) { return s->initWithSpriteFrame(pSpriteFrame); });
}

VeSprite* VeSprite::createWithSpriteFrameName(const char* pszSpriteFrameName)
{
    return makeSprite([&](VeSprite* s) { return s->initWithSpriteFrameName(pszSpriteFrameName); });
}

VeSprite* VeSprite::createEmpty()
{
    return makeSprite([](VeSprite* s) { return s->init(); });
}

// Over-allocates by one pointer plus kAlign - 1 bytes, rounds up past the pointer to the boundary,
// and stores the malloc block just below the sprite. With kAlign 64, 8-byte pointers and a block
// at 0x1008, start = (0x1008 + 71) & ~63 = 0x1040, and the block pointer sits at 0x1038.
void* VeSprite::operator new(std::size_t size)
{
    constexpr std::size_t kAlign = alignof(VeSprite);
    static_assert((kAlign & (kAlign - 1)) == 0, "a power of two");
    // The sprite starts on the first line boundary at least a pointer past the block's start,
    // which is kept in that pointer's room for the delete.
    void* block = std::malloc(size + sizeof(void*) + kAlign - 1);
    // A failing malloc throws bad_alloc, as a throwing operator new must, so makeSprite never
    // receives a null sprite.
    if (!block) throw std::bad_alloc();
    const auto start = (reinterpret_cast<std::uintptr_t>(block) + sizeof(void*) + kAlign - 1) & ~(kAlign - 1);
    static_cast<void**>(reinterpret_cast<void*>(start))[-1] = block;
    return reinterpret_cast<void*>(start);
}

void VeSprite::operator delete(void* p) noexcept
{
    // Frees the block recorded just below the sprite by operator new, not the sprite's own
    // address. The two operators must stay paired.
    if (p) std::free(static_cast<void**>(p)[-1]);
}

VeSprite::~VeSprite()
{
    VE_SAFE_RELEASE(m_pobTexture);
}

// Uses a null texture and an empty rect: setTexture substitutes the shared default texture, and
// the sprite has zero size.
bool VeSprite::init()
{
    return initWithTextureRect(nullptr, VeRect());
}

bool VeSprite::initWithTexture(VeTexture2D* pTexture)
{
    VE_ASSERT(pTexture != nullptr, "a sprite needs a texture");
    const VeSize size = pTexture->getContentSize();
    // The rect covers the texture's whole content size, in points.
    return initWithTextureRect(pTexture, VeRect(0, 0, size.width, size.height));
}

bool VeSprite::initWithTextureRect(VeTexture2D* pTexture, const VeRect& rect)
{
    return initWithTextureRectRotated(pTexture, rect, false);
}

bool VeSprite::initWithTextureRectRotated(VeTexture2D* pTexture, const VeRect& rect, bool rotated)
{
    // m_pobBatchNode is cleared before setTexture, because setTexture ignores textures while
    // batched. setTexture also runs before setTextureRectRotated, whose coordinate pass reads the
    // texture's pixel size.
    if (!VeNodeRGBA::init()) return false;
    m_pobBatchNode = nullptr;
    m_bDirty = false;
    m_bOpacityModifyRGB = true;
    m_sBlendFunc = kVeBlendFuncPremultiplied;
    m_bFlipX = m_bFlipY = false;
    setAnchorPoint(VePoint(0.5f, 0.5f));
    m_obOffsetPosition = VePoint();
    m_bHasChildren = false;

    // The quad is zeroed and its four colours set to opaque white before the rect fills in
    // vertices and texture coordinates.
    m_sQuad = _veV3F_C4B_T2F_Quad{};
    const _veColor4B white = {255, 255, 255, 255};
    m_sQuad.bl.colors = m_sQuad.br.colors = m_sQuad.tl.colors = m_sQuad.tr.colors = white;

    setShaderProgram(VeShaderCache::instance()->getProgram(kVeShader_PositionTextureColor));
    setTexture(pTexture);
    setTextureRectRotated(rect, rotated, rect.size);
    // Detaching comes last: it resets the atlas index and writes local vertices from the rect just
    // set.
    setBatchNode(nullptr);
    return true;
}

bool VeSprite::initWithSpriteFrame(VeSpriteFrame* pSpriteFrame)
{
    if (!pSpriteFrame) return false;
    // setDisplayFrame then applies the frame's offset, rotation and original size on top of the
    // plain rect. Its effect is not part of the returned value.
    const bool ok = initWithTextureRect(pSpriteFrame->getTexture(), pSpriteFrame->getRect());
    setDisplayFrame(pSpriteFrame);
    return ok;
}

bool VeSprite::initWithSpriteFrameName(const char* pszSpriteFrameName)
{
    if (!pszSpriteFrameName) return false;
    // A name the frame cache does not know gives a null frame, and initWithSpriteFrame then fails.
    return initWithSpriteFrame(VeSpriteFrameCache::instance()->getSpriteFrameByName(pszSpriteFrameName));
}

bool VeSprite::initWithFile(const char* pszFilename)
{
    VeTexture2D* texture = VeTextureCache::instance()->addImage(pszFilename);
    if (!texture) return false;
    const VeSize size = texture->getContentSize();
    return initWithTextureRect(texture, VeRect(0, 0, size.width, size.height));
}

bool VeSprite::initWithFileRect(const char* pszFilename, const VeRect& rect)
{
    VeTexture2D* texture = VeTextureCache::instance()->addImage(pszFilename);
    // The rect is passed on as given, not replaced by the texture's full size.
    return texture && initWithTextureRect(texture, rect);
}

void VeSprite::setTexture(VeTexture2D* texture)
{
    // A batched sprite shows the batch node's texture.
    if (m_pobBatchNode) return;
    // A null texture is replaced by the shared default one rather than leaving the sprite
    // untextured.
    if (!texture) texture = whiteTexture();
    if (texture == m_pobTexture) return;
    // The new texture is retained before the old one is released. The blend function then follows
    // the new texture's alpha format.
    VE_SAFE_RETAIN(texture);
    VE_SAFE_RELEASE(m_pobTexture);
    m_pobTexture = texture;
    updateBlendFunc();
    markPictureChanged();
}

void VeSprite::updateBlendFunc()
{
    // A missing texture, or one without premultiplied alpha, gets straight blending and colours
    // not scaled by opacity. A premultiplied texture gets the premultiplied blend and scaled
    // colours. setOpacityModifyRGB refreshes the quad colours when that choice changes.
    if (!m_pobTexture || !m_pobTexture->hasPremultipliedAlpha()) {
        m_sBlendFunc = kVeBlendFuncStraight;
        setOpacityModifyRGB(false);
    } else {
        m_sBlendFunc = kVeBlendFuncPremultiplied;
        setOpacityModifyRGB(true);
    }
}

void VeSprite::setBatchNode(VeSpriteBatchNode* pobSpriteBatchNode)
{
    // Either way the old atlas slot no longer belongs to this sprite, so the flags saying its
    // vertices live there or can be shifted are cleared.
    markPictureChanged();
    m_pobBatchNode = pobSpriteBatchNode;
    m_bVerticesInAtlas = false;
    m_bQuadShiftable = false;
    // Leaving a batch: the sprite has no atlas index, and its vertices go back to local
    // coordinates from the rect.
    if (!m_pobBatchNode) {
        m_uAtlasIndex = kVeSpriteIndexNotInitialized;
        m_pobTextureAtlas = nullptr;
        m_bDirty = false;
        setQuadVerticesFromRect();
    } else {
        // Joining a batch: the transform to the batch restarts at identity and the batch's atlas
        // is kept. The vertices wait for the next quad update.
        m_transformToBatch = VeAffineTransformIdentity;
        m_pobTextureAtlas = m_pobBatchNode->getTextureAtlas();
    }
}

void VeSprite::setQuadVerticesFromRect()
{
    // Vertices are in local space, with the rect placed at the offset. Offset (2, 3) with a
    // 10-by-20 rect gives bl (2, 3) and tr (12, 23).
    const float x1 = m_obOffsetPosition.x;
    const float y1 = m_obOffsetPosition.y;
    const float x2 = x1 + m_obRect.size.width;
    const float y2 = y1 + m_obRect.size.height;
    markPictureChanged();
    m_sQuad.bl.vertices = {x1, y1, 0};
    m_sQuad.br.vertices = {x2, y1, 0};
    m_sQuad.tl.vertices = {x1, y2, 0};
    m_sQuad.tr.vertices = {x2, y2, 0};
}

_veV3F_C4B_T2F_Quad* VeSprite::atlasSlot() const
{
    // A slot exists only while the sprite is batched, has an atlas, and has an index the atlas
    // holds. Callers write the atlas directly through it.
    return m_pobBatchNode && m_pobTextureAtlas && m_pobTextureAtlas->holdsQuad(m_uAtlasIndex)
               ? &m_pobTextureAtlas->quadAt(m_uAtlasIndex)
               : nullptr;
}

const _veV3F_C4B_T2F_Quad& VeSprite::getQuad() const
{
    // computeQuad writes an atlas-held sprite's vertices only to its slot, so they are copied back
    // here before the quad is returned. Colours and texture coordinates are already mirrored into
    // m_sQuad.
    if (m_bVerticesInAtlas) {
        if (const _veV3F_C4B_T2F_Quad* slot = atlasSlot()) {
            m_sQuad.bl.vertices = slot->bl.vertices;
            m_sQuad.br.vertices = slot->br.vertices;
            m_sQuad.tl.vertices = slot->tl.vertices;
            m_sQuad.tr.vertices = slot->tr.vertices;
        }
    }
    return m_sQuad;
}

void VeSprite::setTextureRect(const VeRect& rect)
{
    setTextureRectRotated(rect, false, rect.size);
}

void VeSprite::setTextureRectRotated(const VeRect& rect, bool rotated, const VeSize& untrimmedSize)
{
    m_bRectRotated = rotated;
    setContentSize(untrimmedSize);
    setVertexRect(rect);
    setTextureCoords(rect);

    // The trimmed rect is centred in the untrimmed content size and shifted by the frame offset,
    // which the flips mirror. Content 100 by 80, a rect 60 by 40 and offset (5, -2) give an offset
    // position of (25, 18); with flipX it becomes (15, 18).
    VePoint relativeOffset = m_obUnflippedOffsetPositionFromCenter;
    if (m_bFlipX) relativeOffset.x = -relativeOffset.x;
    if (m_bFlipY) relativeOffset.y = -relativeOffset.y;
    m_obOffsetPosition.x = relativeOffset.x + (m_obContentSize.width - m_obRect.size.width) / 2;
    m_obOffsetPosition.y = relativeOffset.y + (m_obContentSize.height - m_obRect.size.height) / 2;

    // Batched sprites get their vertices in batch space at the next update; other sprites get
    // local vertices now.
    if (m_pobBatchNode) setDirty(true);
    else setQuadVerticesFromRect();
}

void VeSprite::setTextureCoords(VeRect rect)
{
    markPictureChanged();
    const float scale = veContentScaleFactor();
    // The rect arrives in points and is scaled to pixels. With scale 2 and a texture 256 pixels
    // wide, x 10 and width 32 become 20 to 84, so left = 0.078125 and right = 0.328125.
    rect = VeRect(rect.origin.x * scale, rect.origin.y * scale, rect.size.width * scale, rect.size.height * scale);

    // A batched sprite reads pixel sizes from the batch atlas's texture, because setTexture
    // ignores textures while batched.
    VeTexture2D* texture = m_pobBatchNode && m_pobTextureAtlas ? m_pobTextureAtlas->getTexture() : m_pobTexture;
    if (!texture) return;
    const auto atlasWidth = static_cast<float>(texture->getPixelsWide());
    const auto atlasHeight = static_cast<float>(texture->getPixelsHigh());

    // A rotated rect lies turned in the texture, so its width runs along the texture's height, and
    // each flip swaps the other axis's pair.
    if (m_bRectRotated) {
        float left = rect.origin.x / atlasWidth;
        float right = (rect.origin.x + rect.size.height) / atlasWidth;
        float top = rect.origin.y / atlasHeight;
        float bottom = (rect.origin.y + rect.size.width) / atlasHeight;
        if (m_bFlipX) std::swap(top, bottom);
        if (m_bFlipY) std::swap(left, right);
        m_sQuad.bl.texCoords = {left, top};
        m_sQuad.br.texCoords = {left, bottom};
        m_sQuad.tl.texCoords = {right, top};
        m_sQuad.tr.texCoords = {right, bottom};
    } else {
        float left = rect.origin.x / atlasWidth;
        float right = (rect.origin.x + rect.size.width) / atlasWidth;
        float top = rect.origin.y / atlasHeight;
        float bottom = (rect.origin.y + rect.size.height) / atlasHeight;
        if (m_bFlipX) std::swap(left, right);
        if (m_bFlipY) std::swap(top, bottom);
        m_sQuad.bl.texCoords = {left, bottom};
        m_sQuad.br.texCoords = {right, bottom};
        m_sQuad.tl.texCoords = {left, top};
        m_sQuad.tr.texCoords = {right, top};
    }
    // When there is a slot, the new coordinates are also written into the atlas and the atlas is
    // marked dirty.
    if (_veV3F_C4B_T2F_Quad* slot = atlasSlot()) {
        slot->bl.texCoords = m_sQuad.bl.texCoords;
        slot->br.texCoords = m_sQuad.br.texCoords;
        slot->tl.texCoords = m_sQuad.tl.texCoords;
        slot->tr.texCoords = m_sQuad.tr.texCoords;
        m_pobTextureAtlas->markDirty();
    }
}

void VeSprite::setFlipX(bool bFlipX)
{
    // Setting the same flip does nothing. Otherwise the current rect and content size are
    // reapplied so the coordinates and offset pick up the flip.
    if (m_bFlipX == bFlipX) return;
    m_bFlipX = bFlipX;
    setTextureRectRotated(m_obRect, m_bRectRotated, m_obContentSize);
}

void VeSprite::setFlipY(bool bFlipY)
{
    if (m_bFlipY == bFlipY) return;
    m_bFlipY = bFlipY;
    setTextureRectRotated(m_obRect, m_bRectRotated, m_obContentSize);
}

void VeSprite::setDisplayFrame(VeSpriteFrame* pNewFrame)
{
    // Frame names come from data files; a missing frame leaves the picture as it is.
    if (!pNewFrame) return;
    // The offset is set before setTextureRectRotated, which reads it to place the rect. The
    // texture changes only when the frame's texture differs.
    m_obUnflippedOffsetPositionFromCenter = pNewFrame->getOffset();
    VeTexture2D* texture = pNewFrame->getTexture();
    if (texture != m_pobTexture) setTexture(texture);
    m_bRectRotated = pNewFrame->isRotated();
    setTextureRectRotated(pNewFrame->getRect(), m_bRectRotated, pNewFrame->getOriginalSize());
}

bool VeSprite::isFrameDisplayed(VeSpriteFrame* pFrame)
{
    if (!pFrame) return false;
    VeTexture2D* texture = pFrame->getTexture();
    // Textures are compared by GL name, so two texture objects over the same GL texture count as
    // the same.
    return pFrame->getRect().equals(m_obRect) && texture && m_pobTexture &&
           texture->getName() == m_pobTexture->getName() &&
           pFrame->getOffset().equals(m_obUnflippedOffsetPositionFromCenter);
}

void VeSprite::setDisplayFrameWithAnimationName(const char* animationName, int frameIndex)
{
    VeAnimation* animation = animationName ? VeAnimationCache::instance()->getAnimationByName(animationName) : nullptr;
    VeArray* frames = animation ? animation->getFrames() : nullptr;
    // A missing animation, a negative index, or an index past the last frame is reported on stderr
    // and leaves the picture as it is.
    if (!frames || frameIndex < 0 || static_cast<unsigned int>(frameIndex) >= frames->count()) {
        std::fprintf(stderr, "sprite: no frame %d in animation \"%s\"\n", frameIndex,
                     animationName ? animationName : "");
        return;
    }
    setDisplayFrame(static_cast<VeAnimationFrame*>(frames->objectAtIndex(static_cast<unsigned int>(frameIndex)))
                        ->getSpriteFrame());
}

VeSpriteFrame* VeSprite::displayFrame()
{
    // Builds a new frame from the current state, converting the rect, offset and untrimmed size
    // from points to pixels by the content scale factor.
    const float s = veContentScaleFactor();
    const VeRect rectInPixels(m_obRect.origin.x * s, m_obRect.origin.y * s, m_obRect.size.width * s,
                              m_obRect.size.height * s);
    return VeSpriteFrame::create(m_pobTexture, rectInPixels, m_bRectRotated,
                                 VePoint(m_obUnflippedOffsetPositionFromCenter.x * s,
                                         m_obUnflippedOffsetPositionFromCenter.y * s),
                                 VeSize(m_obContentSize.width * s, m_obContentSize.height * s));
}

void VeSprite::updateTransform()
{
    // A move, like any transform change, only marks the node (VeNode::m_bTransformChanged): it
    // stays in the node's first cache line, which thousands of moves a frame would otherwise
    // extend to the sprite's own.
    if (m_bTransformChanged && canShiftQuad()) {
        // When the transform changed and canShiftQuad allows it, shiftQuad moves the slot instead
        // of recomputing the whole quad. With no slot, the full computation runs instead.
        if (_veV3F_C4B_T2F_Quad* slot = atlasSlot()) {
            shiftQuad(*slot);
            m_pobTextureAtlas->markDirty();
            m_bTransformChanged = false;
        } else {
            computeQuad();
        }
    } else if (m_bDirty || (m_bTransformChanged && m_pobBatchNode)) {
        computeQuad();
    }
    if (m_pChildren && m_pChildren->count() > 0) VeNode::updateTransform();
}

void VeSprite::computeQuad()
{
    // Inside a batch the parent is the batch node or a sprite of the same batch.
    VeSprite* parentSprite = nullptr;
    // Inside a batch, a parent that is not the batch node is taken to be a sprite, so a static
    // cast is used. Outside a batch the parent may be any node; dynamic_cast then gives null for a
    // non-sprite, which counts as a batch parent below.
    if (m_pParent && m_pParent != m_pobBatchNode)
        parentSprite = m_pobBatchNode ? static_cast<VeSprite*>(m_pParent) : dynamic_cast<VeSprite*>(m_pParent);
    const bool parentIsBatch = parentSprite == nullptr;
    // A sprite with its quad in the atlas writes its vertices there only: copying them from
    // the sprite into the atlas would write every quad twice a frame.
    _veV3F_C4B_T2F_Quad* slot = atlasSlot();
    _veV3F_C4B_T2F_Quad& quad = slot ? *slot : m_sQuad;
    m_bQuadShiftable = false;
    // Hidden sprites, and sprites under a hidden sprite parent, collapse all four vertices to the
    // origin so nothing shows. m_bShouldBeHidden passes this on to their own children.
    if (!m_bVisible || (!parentIsBatch && parentSprite->m_bShouldBeHidden)) {
        quad.br.vertices = quad.tl.vertices = quad.tr.vertices = quad.bl.vertices = {0, 0, 0};
        m_bShouldBeHidden = true;
    } else {
        m_bShouldBeHidden = false;
        // Taken before the transform is brought up to date, which uses up a waiting additional
        // transform: the moves that follow compute the transform without it.
        const bool plain = hasPlainTransform();
        refreshTransform();
        // Under a sprite parent, this transform is chained onto the parent's m_transformToBatch as
        // it stands. That value should therefore be current before the child's quad is computed.
        m_transformToBatch = parentIsBatch ? m_sTransform
                                           : VeAffineTransformConcat(m_sTransform, parentSprite->m_transformToBatch);
        const VeAffineTransform& t = m_transformToBatch;
        const float x1 = m_obOffsetPosition.x;
        const float y1 = m_obOffsetPosition.y;
        const float x2 = x1 + m_obRect.size.width;
        const float y2 = y1 + m_obRect.size.height;
        // Maps a corner through the affine transform. With a = d = 2, b = c = 0 and translation
        // (100, 50), the corner (10, 20) lands at (120, 90).
        auto map = [&](float x, float y) {
            return _veVertex3F{t.a * x + t.c * y + t.tx, t.b * x + t.d * y + t.ty, m_fVertexZ};
        };
        quad.bl.vertices = map(x1, y1);
        quad.br.vertices = map(x2, y1);
        quad.tl.vertices = map(x1, y2);
        quad.tr.vertices = map(x2, y2);
        // Only a top-level batched sprite with a plain transform, no children, and the anchor used
        // for position is marked shiftable. m_movedQuad keeps the corner terms of its transform at
        // position zero, that transform's translation, and the vertex z.
        if (slot && parentIsBatch && plain && !m_bIgnoreAnchorPointForPosition && !m_bHasChildren) {
            const VeAffineTransform at0 = plainTransformAt(VePointZero);
            m_movedQuad = {at0.a * x1 + at0.c * y1, at0.a * x2 + at0.c * y1, at0.b * x1 + at0.d * y1,
                           at0.b * x1 + at0.d * y2, at0.tx, at0.ty, m_fVertexZ};
            m_bQuadShiftable = true;
        }
    }
    // A slot already holds the new vertices, so the atlas is only marked dirty. Without a slot,
    // updateQuad copies m_sQuad to the atlas index.
    if (slot) {
        m_pobTextureAtlas->markDirty();
        m_bVerticesInAtlas = true;
    } else if (m_pobTextureAtlas) {
        m_pobTextureAtlas->updateQuad(&m_sQuad, m_uAtlasIndex);
    }
    m_bDirty = false;
    m_bTransformChanged = false;
    m_bTransformShapeChanged = false;
    // The children's quads hang on the transform just taken.
    if (m_bHasChildren && m_pChildren) {
        VeObject* child = nullptr;
        VEARRAY_FOREACH(m_pChildren, child)
        {
            if (auto* sprite = dynamic_cast<VeSprite*>(child)) sprite->m_bDirty = true;
        }
    }
}

// An opaque texture drawn at full opacity by the plain program, blended the way chosen for its
// texture, leaves exactly its own pixels: blending would only read back every pixel it covers
// (a full-screen picture costs milliseconds on a software renderer).
bool VeSprite::coversWhatIsBelow()
{
    // The blend counts as automatic when the source factor is either default one and the
    // destination is one minus source alpha. An additive blend with destination GL_ONE fails this
    // test and keeps blending on.
    const bool automaticBlend = (m_sBlendFunc.src == kVeBlendFuncStraight.src ||
                                 m_sBlendFunc.src == kVeBlendFuncPremultiplied.src) &&
                                m_sBlendFunc.dst == GL_ONE_MINUS_SRC_ALPHA;
    return automaticBlend && m_pobTexture && m_pobTexture->isOpaque() && getDisplayedOpacity() == 255 &&
           m_pShaderProgram == VeShaderCache::instance()->getProgram(kVeShader_PositionTextureColor);
}

void VeSprite::draw()
{
    VE_ASSERT(!m_pobBatchNode, "a batched sprite is drawn by its batch node");
    veGLEnableServerState(m_eGLServerState);
    m_pShaderProgram->use();
    m_pShaderProgram->setBuiltinUniforms();

    // Blending is switched off only when coversWhatIsBelow holds; otherwise the sprite's own blend
    // function is used.
    const _veBlendFunc blend = coversWhatIsBelow() ? kVeBlendFuncNone : m_sBlendFunc;
    veGLBlendFunc(blend.src, blend.dst);
    veGLBindTexture2D(m_pobTexture ? m_pobTexture->getName() : 0);
    veGLEnableVertexAttribs(kVeVertexAttribFlag_PosColorTex);

    constexpr GLsizei kStride = sizeof(_veV3F_C4B_T2F);
    const auto* base = reinterpret_cast<const unsigned char*>(&m_sQuad);
    // No buffer is bound, so the attribute pointers are client addresses inside m_sQuad, one
    // vertex per stride. Colours are four normalised bytes, so 255 becomes 1.0.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(kVeVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, kStride,
                          base + offsetof(_veV3F_C4B_T2F, vertices));
    glVertexAttribPointer(kVeVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, kStride,
                          base + offsetof(_veV3F_C4B_T2F, texCoords));
    glVertexAttribPointer(kVeVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride,
                          base + offsetof(_veV3F_C4B_T2F, colors));
    // The four corners are drawn as one strip, and the frame's draw count goes up by one.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    veAddDrawCalls(1);
}

void VeSprite::addChildWithZOrderAndTag(VeNode* pChild, int zOrder, int tag)
{
    VE_ASSERT(pChild != nullptr, "a child must not be null");
    // A batched sprite's child must be a sprite. It is appended to the batch, and the reorder flag
    // is raised up the chain so the batch reorders.
    if (m_pobBatchNode) {
        auto* sprite = dynamic_cast<VeSprite*>(pChild);
        VE_ASSERT(sprite != nullptr, "a batched sprite takes sprite children only");
        m_pobBatchNode->appendChild(sprite);
        if (!m_bReorderChildDirty) setReorderChildDirtyRecursively();
        // The child's quad hangs on this sprite's transform to the batch, which a move's quad
        // update leaves as it was.
        m_bDirty = true;
    }
    VeNodeRGBA::addChildWithZOrderAndTag(pChild, zOrder, tag);
    // m_bHasChildren stops computeQuad from marking this sprite shiftable and makes it mark the
    // children dirty.
    m_bHasChildren = true;
}

void VeSprite::removeChildWithCleanup(VeNode* pChild, bool bCleanup)
{
    // A child leaves the batch's atlas only if it is a sprite and actually one of this sprite's
    // children.
    if (m_pobBatchNode && m_pChildren && m_pChildren->containsObject(pChild)) {
        if (auto* sprite = dynamic_cast<VeSprite*>(pChild)) m_pobBatchNode->removeSpriteFromAtlas(sprite);
    }
    VeNodeRGBA::removeChildWithCleanup(pChild, bCleanup);
}

void VeSprite::removeAllChildrenWithCleanup(bool bCleanup)
{
    if (m_pobBatchNode) {
        VeObject* child = nullptr;
        VEARRAY_FOREACH(m_pChildren, child)
        {
            if (auto* sprite = dynamic_cast<VeSprite*>(child)) m_pobBatchNode->removeSpriteFromAtlas(sprite);
        }
    }
    VeNodeRGBA::removeAllChildrenWithCleanup(bCleanup);
    // With no children left, the quad can become shiftable again at the next computeQuad.
    m_bHasChildren = false;
}

void VeSprite::reorderChild(VeNode* pChild, int zOrder)
{
    // An unchanged z order does nothing. A batched sprite flags itself and its sprite ancestors
    // and tells the batch, but only while its flag is still down.
    if (zOrder == pChild->getZOrder()) return;
    if (m_pobBatchNode && !m_bReorderChildDirty) {
        setReorderChildDirtyRecursively();
        m_pobBatchNode->reorderBatch(true);
    }
    VeNodeRGBA::reorderChild(pChild, zOrder);
}

void VeSprite::sortAllChildren()
{
    if (!m_bReorderChildDirty) return;
    VeNodeRGBA::sortAllChildren();
    // Batched children are sorted recursively here so the batch sees the whole nested order
    // settled. The flag is cleared last.
    if (m_pobBatchNode) {
        VeObject* child = nullptr;
        VEARRAY_FOREACH(m_pChildren, child) static_cast<VeNode*>(child)->sortAllChildren();
    }
    m_bReorderChildDirty = false;
}

void VeSprite::setReorderChildDirtyRecursively()
{
    // Stops at a sprite that is already flagged. Otherwise it walks up through batched sprite
    // parents, each flagging itself in turn.
    if (m_bReorderChildDirty) return;
    m_bReorderChildDirty = true;
    for (auto* parent = dynamic_cast<VeSprite*>(m_pParent); parent && parent->m_pobBatchNode;
         parent = dynamic_cast<VeSprite*>(parent->m_pParent)) {
        parent->setReorderChildDirtyRecursively();
    }
}

void VeSprite::setDirtyRecursively(bool bValue)
{
    setDirty(bValue);
    // Sprite children are marked with true whatever bValue is.
    if (!m_bHasChildren || !m_pChildren) return;
    VeObject* child = nullptr;
    VEARRAY_FOREACH(m_pChildren, child)
    {
        if (auto* sprite = dynamic_cast<VeSprite*>(child)) sprite->setDirtyRecursively(true);
    }
}

void VeSprite::markDirtyForBatch()
{
    // Sprite children follow when the quad update takes the change.
    if (m_pobBatchNode) {
        // Only batched sprites take the flag. A visibility or z change of an unbatched sprite does
        // not mark it here.
        m_bDirty = true;
        markPictureChanged();
    }
}

void VeSprite::setVertexZ(float fVertexZ)
{
    VeNodeRGBA::setVertexZ(fVertexZ);
    markDirtyForBatch();
}

void VeSprite::setVisible(bool bVisible)
{
    VeNodeRGBA::setVisible(bVisible);
    markDirtyForBatch();
}

void VeSprite::updateColor()
{
    // When opacity modifies RGB, the colour is scaled by opacity and truncated. Tint (255, 128, 0)
    // at opacity 51 gives factor 0.2 and colour (51, 25, 0, 51).
    const VeColor3B tint = quadTint();
    _veColor4B color4 = {tint.r, tint.g, tint.b, m_cDisplayedOpacity};
    if (m_bOpacityModifyRGB) {
        const float factor = m_cDisplayedOpacity / 255.0f;
        color4.r = static_cast<GLubyte>(color4.r * factor);
        color4.g = static_cast<GLubyte>(color4.g * factor);
        color4.b = static_cast<GLubyte>(color4.b * factor);
    }
    const _veColor4B& held = m_sQuad.bl.colors;
    // An unchanged colour returns before marking the picture or touching the atlas.
    if (held.r == color4.r && held.g == color4.g && held.b == color4.b && held.a == color4.a) return;  // no change
    m_sQuad.bl.colors = m_sQuad.br.colors = m_sQuad.tl.colors = m_sQuad.tr.colors = color4;
    markPictureChanged();

    // A batched sprite writes the colour into its slot. If the atlas lacks that slot, it copies
    // the whole quad to its index, and failing both it is marked dirty.
    if (m_pobBatchNode) {
        if (_veV3F_C4B_T2F_Quad* slot = atlasSlot()) {
            slot->bl.colors = slot->br.colors = slot->tl.colors = slot->tr.colors = color4;
            m_pobTextureAtlas->markDirty();
        } else if (m_uAtlasIndex != kVeSpriteIndexNotInitialized && m_pobTextureAtlas)
            m_pobTextureAtlas->updateQuad(&m_sQuad, m_uAtlasIndex);
        else
            setDirty(true);
    }
}

void VeSprite::setOpacity(unsigned char opacity)
{
    // Each colour and opacity setter lets the base class update the displayed values, then
    // rebuilds the quad colour from them.
    VeNodeRGBA::setOpacity(opacity);
    updateColor();
}

void VeSprite::updateDisplayedOpacity(unsigned char parentOpacity)
{
    VeNodeRGBA::updateDisplayedOpacity(parentOpacity);
    updateColor();
}

void VeSprite::setColor(const VeColor3B& color3)
{
    VeNodeRGBA::setColor(color3);
    updateColor();
}

void VeSprite::updateDisplayedColor(const VeColor3B& parentColor)
{
    VeNodeRGBA::updateDisplayedColor(parentColor);
    updateColor();
}

void VeSprite::setOpacityModifyRGB(bool bValue)
{
    // Does nothing when the value is unchanged, so updateBlendFunc rebuilds colours only when the
    // choice flips.
    if (m_bOpacityModifyRGB == bValue) return;
    m_bOpacityModifyRGB = bValue;
    updateColor();
}

} // namespace ve
