#pragma once
// Loader of PVR files (header versions 2 and 3, optionally inside VEZ or gzip) into a GL texture.
// Every size taken from a header is checked against the data before it is used.

#include "engine/core/VeObject.h"
#include "engine/render/VeTexture2D.h"

#include <GLES2/gl2.h>

#include <vector>

namespace ve {

struct VePVRMipmap {
    const unsigned char* address;
    unsigned int len;
};

// One row of the PVR format table.
struct VePVRTexturePixelFormatInfo {
    GLenum internalFormat;
    GLenum format;
    GLenum type;
    unsigned int bpp;
    bool compressed;
    bool alpha;
    VeTexture2DPixelFormat ccPixelFormat;
};

class VeTexturePVR : public VeObject {
public:
    static constexpr unsigned int kMaxMipmaps = 16;
    static constexpr unsigned int kHeaderSize = 52;

    VeTexturePVR() = default;
    ~VeTexturePVR() override;

    // Reads (inflating .vez / .gz paths first), parses and uploads. False on any fault.
    bool initWithContentsOfFile(const char* path);
    // Parses a PVR held in memory without touching GL; the levels point into data, which must
    // outlive their use. False when neither header version accepts it.
    bool unpack(const unsigned char* data, unsigned int len);

    unsigned int getNumberOfMipmaps() const { return m_uNumberOfMipmaps; }
    const VePVRMipmap& getMipmap(unsigned int i) const { return m_asMipmaps[i]; }
    unsigned int getWidth() const { return m_uWidth; }
    unsigned int getHeight() const { return m_uHeight; }
    GLuint getName() const { return m_uName; }
    bool hasAlpha() const { return m_bHasAlpha; }
    bool hasPremultipliedAlpha() const { return m_bHasPremultipliedAlpha; }
    bool isForcePremultipliedAlpha() const { return m_bForcePremultipliedAlpha; }
    void setRetainName(bool retainName) { m_bRetainName = retainName; }
    VeTexture2DPixelFormat getFormat() const { return m_eFormat; }

private:
    bool unpackPVRv2Data(const unsigned char* data, unsigned int len);
    bool unpackPVRv3Data(const unsigned char* data, unsigned int len);
    // Cuts levels from data[offset, end); false when more than kMaxMipmaps would be needed.
    bool cutLevels(const unsigned char* data, unsigned int offset, unsigned int end,
                   unsigned int levels, bool untilEnd);
    bool createGLTexture();

    VePVRMipmap m_asMipmaps[kMaxMipmaps] = {};
    unsigned int m_uNumberOfMipmaps = 0;
    unsigned int m_uWidth = 0;
    unsigned int m_uHeight = 0;
    GLuint m_uName = 0;
    bool m_bHasAlpha = false;
    bool m_bHasPremultipliedAlpha = false;
    bool m_bForcePremultipliedAlpha = false;
    bool m_bRetainName = false;
    VeTexture2DPixelFormat m_eFormat = kVeTexture2DPixelFormat_RGBA8888;
    const VePVRTexturePixelFormatInfo* m_pPixelFormatInfo = nullptr;
};

// ETC textures: not supported on this platform; every load is refused.
class VeTextureETC : public VeObject {
public:
    bool initWithFile(const char* file) { return false; }
    GLuint getName() const { return m_uName; }
    unsigned int getWidth() const { return m_uWidth; }
    unsigned int getHeight() const { return m_uHeight; }

private:
    GLuint m_uName = 0;
    unsigned int m_uWidth = 0;
    unsigned int m_uHeight = 0;
};

} // namespace ve
