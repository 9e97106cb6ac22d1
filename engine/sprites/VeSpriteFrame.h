#pragma once
// One picture inside a texture: its rectangle, whether it is stored turned by 90 degrees, and
// how it sat in the untrimmed image. Values are kept in pixels and in points (pixels divided
// by the director's content scale factor).

#include "engine/core/VeGeometry.h"
#include "engine/core/VeObject.h"

#include <string>

namespace ve {

class VeTexture2D;

class VeSpriteFrame : public VeObject {
public:
    VeSpriteFrame() = default;
    ~VeSpriteFrame() override;

    static VeSpriteFrame* create(VeTexture2D* pobTexture, const VeRect& rect, bool rotated, const VePoint& offset,
                                 const VeSize& originalSize);
    static VeSpriteFrame* create(VeTexture2D* pobTexture, const VeRect& rect);
    static VeSpriteFrame* create(const char* filename, const VeRect& rect, bool rotated, const VePoint& offset,
                                 const VeSize& originalSize);

    bool initWithTexture(VeTexture2D* pobTexture, const VeRect& rectInPixels, bool rotated, const VePoint& offset,
                         const VeSize& originalSize);
    bool initWithTextureFilename(const char* filename, const VeRect& rectInPixels, bool rotated,
                                 const VePoint& offset, const VeSize& originalSize);

    VeObject* copyWithZone(VeZone* pZone) override;

    const VeRect& getRectInPixels() const { return m_obRectInPixels; }
    void setRectInPixels(const VeRect& rectInPixels);
    bool isRotated() const { return m_bRotated; }
    void setRotated(bool bRotated) { m_bRotated = bRotated; }
    const VeRect& getRect() const { return m_obRect; }
    void setRect(const VeRect& rect);
    const VePoint& getOffsetInPixels() const { return m_obOffsetInPixels; }
    void setOffsetInPixels(const VePoint& offsetInPixels);
    const VeSize& getOriginalSizeInPixels() const { return m_obOriginalSizeInPixels; }
    void setOriginalSizeInPixels(const VeSize& sizeInPixels) { m_obOriginalSizeInPixels = sizeInPixels; }
    const VeSize& getOriginalSize() const { return m_obOriginalSize; }
    void setOriginalSize(const VeSize& sizeInPoints) { m_obOriginalSize = sizeInPoints; }
    const VePoint& getOffset() const { return m_obOffset; }
    void setOffset(const VePoint& offsets);
    const std::string& getTextureFilename() const { return m_strTextureFilename; }

    // The texture when set; otherwise the texture cache's texture for the file name, looked up
    // on every call; null without either.
    VeTexture2D* getTexture();
    void setTexture(VeTexture2D* pobTexture);

private:
    VePoint m_obOffset;
    VeSize m_obOriginalSize;
    VeRect m_obRectInPixels;
    bool m_bRotated = false;
    VeRect m_obRect;
    VePoint m_obOffsetInPixels;
    VeSize m_obOriginalSizeInPixels;
    VeTexture2D* m_pobTexture = nullptr;
    std::string m_strTextureFilename;
};

} // namespace ve
