#pragma once
// One GL ES 2D texture with its pixel format, size in pixels, the part that holds picture (the
// content size), premultiplied-alpha and mipmap flags, and the program that draws it plainly.

#include "engine/core/VeGeometry.h"
#include "engine/core/VeObject.h"

#include <GLES2/gl2.h>

namespace ve {

class VeGLProgram;
class VeImage;
struct _veFontDefinition;
struct VeTextGlyphs;

typedef enum {
    kVeTexture2DPixelFormat_RGBA8888 = 0,
    kVeTexture2DPixelFormat_RGB888 = 1,
    kVeTexture2DPixelFormat_RGB565 = 2,
    kVeTexture2DPixelFormat_A8 = 3,
    kVeTexture2DPixelFormat_I8 = 4,
    kVeTexture2DPixelFormat_AI88 = 5,
    kVeTexture2DPixelFormat_RGBA4444 = 6,
    kVeTexture2DPixelFormat_RGB5A1 = 7,
    kVeTexture2DPixelFormat_PVRTC4 = 8,
    kVeTexture2DPixelFormat_PVRTC2 = 9,
    kVeTexture2DPixelFormat_Default = kVeTexture2DPixelFormat_RGBA8888,
} VeTexture2DPixelFormat;

class VeTexture2D : public VeObject {
public:
    VeTexture2D() = default;
    ~VeTexture2D() override;

    virtual VeTexture2DPixelFormat getPixelFormat() { return m_ePixelFormat; }
    virtual unsigned int getPixelsWide() { return m_uPixelsWide; }
    virtual unsigned int getPixelsHigh() { return m_uPixelsHigh; }
    virtual GLuint getName() { return m_uName; }
    virtual GLfloat getMaxS() { return m_fMaxS; }
    virtual void setMaxS(GLfloat maxS) { m_fMaxS = maxS; }
    virtual GLfloat getMaxT() { return m_fMaxT; }
    virtual void setMaxT(GLfloat maxT) { m_fMaxT = maxT; }
    // In points: the pixel size divided by the content scale factor.
    virtual VeSize getContentSize();
    virtual VeGLProgram* getShaderProgram();
    virtual void setShaderProgram(VeGLProgram* program);

    const VeSize& getContentSizeInPixels() const { return m_tContentSize; }
    bool hasPremultipliedAlpha() const { return m_bHasPremultipliedAlpha; }
    // A format without alpha, or pixels decoded from a source without transparency (a JPEG):
    // every texel samples with alpha 1.
    bool isOpaque() const
    {
        return m_bOpaquePixels || m_ePixelFormat == kVeTexture2DPixelFormat_RGB888 ||
               m_ePixelFormat == kVeTexture2DPixelFormat_RGB565;
    }
    bool hasMipmaps() const { return m_bHasMipmaps; }

    // Uploads raw pixels of the format (0..7). A texture initialised again drops its old GL
    // texture first.
    bool initWithData(const void* data, VeTexture2DPixelFormat pixelFormat, unsigned int pixelsWide,
                      unsigned int pixelsHigh, const VeSize& contentSize);
    // Refuses images wider or higher than the GL maximum texture size; nothing is made then.
    bool initWithImage(VeImage* uiImage);
    // Has the platform render the text (see VeImage::setTextRenderer). False for an unknown
    // vertical alignment or when rendering fails.
    // `glyphs`, when given, tells what the picture holds besides its pixels.
    bool initWithString(const char* text, const _veFontDefinition& textDefinition, VeTextGlyphs* glyphs = nullptr);
    bool initWithPVRFile(const char* file);
    // ETC files are not supported on this platform: always false.
    bool initWithETCFile(const char* file);

    void setNearestFiltering();

    static void setDefaultAlphaPixelFormat(VeTexture2DPixelFormat format);
    static VeTexture2DPixelFormat getDefaultAlphaPixelFormat();
    static void setPVRImagesHavePremultipliedAlpha(bool haveAlphaPremultiplied);
    static bool getPVRImagesHavePremultipliedAlpha();

    static unsigned int bitsPerPixelForFormat(VeTexture2DPixelFormat format);
    // The GL_UNPACK_ALIGNMENT used for rows of that many bytes.
    static int unpackAlignmentForRow(unsigned int bytesPerRow);

private:
    void releaseGLTexture();

    VeTexture2DPixelFormat m_ePixelFormat = kVeTexture2DPixelFormat_Default;
    unsigned int m_uPixelsWide = 0;
    unsigned int m_uPixelsHigh = 0;
    GLuint m_uName = 0;
    GLfloat m_fMaxS = 0;
    GLfloat m_fMaxT = 0;
    VeSize m_tContentSize;
    bool m_bHasPremultipliedAlpha = false;
    bool m_bOpaquePixels = false;   // RGBA pixels whose alpha is 255 throughout
    bool m_bHasMipmaps = false;
    VeGLProgram* m_pShaderProgram = nullptr;
};

} // namespace ve
