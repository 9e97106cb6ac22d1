/*
 * Describes one sub-image of a texture and keeps every geometric value twice, in pixels and in
 * points, converting with the director's content scale factor. Initialisers and setters take one
 * unit and derive the other, so each pair stays matched. A frame either holds a retained texture
 * or only a file name that getTexture resolves through the texture cache.
 */
#include "engine/sprites/VeSpriteFrame.h"

#include "engine/core/VeDirector.h"
#include "engine/render/VeTexture2D.h"
#include "engine/render/VeTextureCache.h"

namespace ve {

namespace {
// The factor is read from the director on each conversion, so results follow the factor at the
// moment of the call, not at creation.
float scale()
{
    return VeDirector::sharedDirector()->getContentScaleFactor();
}
// Example: with a factor of 2, a pixel rect (10, 20, 64, 32) becomes (5, 10, 32, 16) in points;
// toPixels does the reverse.
VeRect toPoints(const VeRect& r)
{
    const float s = scale();
    return VeRect(r.origin.x / s, r.origin.y / s, r.size.width / s, r.size.height / s);
}
VeRect toPixels(const VeRect& r)
{
    const float s = scale();
    return VeRect(r.origin.x * s, r.origin.y * s, r.size.width * s, r.size.height * s);
}
} // namespace

VeSpriteFrame::~VeSpriteFrame()
{
    // Balances the reference setTexture took; a frame built from a file name alone holds none.
    if (m_pobTexture) m_pobTexture->release();
}

VeSpriteFrame* VeSpriteFrame::create(VeTexture2D* pobTexture, const VeRect& rect, bool rotated, const VePoint& offset,
                                     const VeSize& originalSize)
{
    auto* pFrame = new VeSpriteFrame();
    // The init result is not checked; initWithTexture always returns true.
    pFrame->initWithTexture(pobTexture, rect, rotated, offset, originalSize);
    pFrame->autorelease();
    return pFrame;
}

VeSpriteFrame* VeSpriteFrame::create(VeTexture2D* pobTexture, const VeRect& rect)
{
    return create(pobTexture, rect, false, VePoint(0, 0), rect.size);
}

VeSpriteFrame* VeSpriteFrame::create(const char* filename, const VeRect& rect, bool rotated, const VePoint& offset,
                                     const VeSize& originalSize)
{
    auto* pFrame = new VeSpriteFrame();
    pFrame->initWithTextureFilename(filename, rect, rotated, offset, originalSize);
    pFrame->autorelease();
    return pFrame;
}

bool VeSpriteFrame::initWithTexture(VeTexture2D* pobTexture, const VeRect& rectInPixels, bool rotated,
                                    const VePoint& offset, const VeSize& originalSize)
{
    // Goes through setTexture so the new texture is retained and the destructor's release stays
    // balanced.
    setTexture(pobTexture);
    m_obRectInPixels = rectInPixels;
    m_obRect = toPoints(rectInPixels);
    m_obOffsetInPixels = offset;
    m_obOffset = VePoint(offset.x / scale(), offset.y / scale());
    m_obOriginalSizeInPixels = originalSize;
    m_obOriginalSize = VeSize(originalSize.width / scale(), originalSize.height / scale());
    m_bRotated = rotated;
    return true;
}

bool VeSpriteFrame::initWithTextureFilename(const char* filename, const VeRect& rectInPixels, bool rotated,
                                            const VePoint& offset, const VeSize& originalSize)
{
    // Drops any held texture so getTexture falls back to the file name.
    setTexture(nullptr);
    m_strTextureFilename = filename ? filename : "";
    // A null name leaves an empty file name, and getTexture then returns null.
    return initWithTexture(nullptr, rectInPixels, rotated, offset, originalSize);
}

VeObject* VeSpriteFrame::copyWithZone(VeZone* pZone)
{
    auto* pCopy = new VeSpriteFrame();
    // The copy is initialised from the pixel values, so its point values are recomputed with the
    // current factor; it then takes the same texture with its own reference.
    pCopy->initWithTextureFilename(m_strTextureFilename.c_str(), m_obRectInPixels, m_bRotated, m_obOffsetInPixels,
                                   m_obOriginalSizeInPixels);
    pCopy->setTexture(m_pobTexture);
    return pCopy;
}

void VeSpriteFrame::setRect(const VeRect& rect)
{
    m_obRect = rect;
    m_obRectInPixels = toPixels(rect);
}

void VeSpriteFrame::setRectInPixels(const VeRect& rectInPixels)
{
    m_obRectInPixels = rectInPixels;
    m_obRect = toPoints(rectInPixels);
}

void VeSpriteFrame::setOffset(const VePoint& offsets)
{
    m_obOffset = offsets;
    m_obOffsetInPixels = VePoint(offsets.x * scale(), offsets.y * scale());
}

void VeSpriteFrame::setOffsetInPixels(const VePoint& offsetInPixels)
{
    m_obOffsetInPixels = offsetInPixels;
    m_obOffset = VePoint(offsetInPixels.x / scale(), offsetInPixels.y / scale());
}

void VeSpriteFrame::setTexture(VeTexture2D* pobTexture)
{
    // Returning early on the same pointer keeps the release below from freeing a texture that is
    // being set again.
    if (m_pobTexture == pobTexture) return;
    if (pobTexture) pobTexture->retain();
    if (m_pobTexture) m_pobTexture->release();
    m_pobTexture = pobTexture;
}

VeTexture2D* VeSpriteFrame::getTexture()
{
    if (m_pobTexture) return m_pobTexture;
    // The cache is asked on every call and the result is not stored, so the frame takes no
    // reference to it.
    if (!m_strTextureFilename.empty()) return VeTextureCache::instance()->addImage(m_strTextureFilename.c_str());
    return nullptr;
}

} // namespace ve
