/*
 * Turns pixels into GL textures. Text goes through initWithString, which renders it into a
 * VeImage. initWithImage picks a pixel format for that image, packs its pixels with convertPixels
 * when needed and hands them to initWithData. initWithData uploads them and records the pixel
 * size, the content size and the texture-coordinate limits. PVR files bring a GL texture of their
 * own, which the texture takes over. Two file-level settings are read at load time and shared by
 * every texture: the format for images with alpha, and whether PVR images count as premultiplied.
 */
#include "engine/render/VeTexture2D.h"
#include "engine/core/VeSceneRevision.h"

#include <algorithm>

#include "engine/core/VeConfiguration.h"
#include "engine/render/VeFontDefinition.h"
#include "engine/render/VeGLProgram.h"
#include "engine/render/VeGLStateCache.h"
#include "engine/render/VeImage.h"
#include "engine/render/VeRenderSupport.h"
#include "engine/render/VeShaderCache.h"
#include "engine/render/VeTexturePVR.h"

#include <cstdint>
#include <vector>

namespace ve {

namespace {
// Read only by initWithImage, and only for images with alpha, so a change affects only later
// loads.
VeTexture2DPixelFormat s_defaultAlphaPixelFormat = kVeTexture2DPixelFormat_Default;
bool s_PVRHaveAlphaPremultiplied = false;

struct GLFormat {
    GLenum format;
    GLenum type;
};

// GL format and type of formats 0..7.
const GLFormat kGLFormats[] = {
    {GL_RGBA, GL_UNSIGNED_BYTE},          {GL_RGB, GL_UNSIGNED_BYTE},
    {GL_RGB, GL_UNSIGNED_SHORT_5_6_5},    {GL_ALPHA, GL_UNSIGNED_BYTE},
    {GL_LUMINANCE, GL_UNSIGNED_BYTE},     {GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE},
    {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4}, {GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1},
};

// Converts n pixels of 32-bit RGBA (or 24-bit RGB when hasAlpha is false) to the target format.
// Empty when the source can be uploaded as it is.
std::vector<unsigned char> convertPixels(const unsigned char* in, size_t n, bool hasAlpha,
                                         VeTexture2DPixelFormat format)
{
    const size_t step = hasAlpha ? 4 : 3;
    std::vector<unsigned char> out;
    // Writes the 16-bit value in host byte order, which is how GL reads the packed
    // GL_UNSIGNED_SHORT types.
    auto put16 = [&out](unsigned v) {
        const auto value = static_cast<std::uint16_t>(v);
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        out.push_back(bytes[0]);
        out.push_back(bytes[1]);
    };
    switch (format) {
    // Takes the top 5, 6 and 5 bits of red, green and blue; for example (255,128,0) gives 31<<11 |
    // 32<<5 | 0 = 64512. It is the only packing that accepts 24-bit sources, since it steps by
    // `step`.
    case kVeTexture2DPixelFormat_RGB565:
        out.reserve(n * 2);
        for (size_t i = 0; i < n; ++i, in += step)
            put16(((in[0] >> 3u) << 11u) | ((in[1] >> 2u) << 5u) | (in[2] >> 3u));
        break;
    case kVeTexture2DPixelFormat_RGBA4444:
        if (!hasAlpha) break;
        out.reserve(n * 2);
        for (size_t i = 0; i < n; ++i, in += 4)
            put16(((in[0] >> 4u) << 12u) | ((in[1] >> 4u) << 8u) | ((in[2] >> 4u) << 4u) | (in[3] >> 4u));
        break;
    // The single alpha bit is the top bit of the source alpha, so an alpha of 128 or more gives 1.
    case kVeTexture2DPixelFormat_RGB5A1:
        if (!hasAlpha) break;
        out.reserve(n * 2);
        for (size_t i = 0; i < n; ++i, in += 4)
            put16(((in[0] >> 3u) << 11u) | ((in[1] >> 3u) << 6u) | ((in[2] >> 3u) << 1u) | (in[3] >> 7u));
        break;
    case kVeTexture2DPixelFormat_A8:
        if (!hasAlpha) break;
        out.reserve(n);
        for (size_t i = 0; i < n; ++i, in += 4) out.push_back(in[3]);
        break;
    case kVeTexture2DPixelFormat_RGB888:
        if (!hasAlpha) break;
        out.reserve(n * 3);
        for (size_t i = 0; i < n; ++i, in += 4) out.insert(out.end(), in, in + 3);
        break;
    // RGBA8888 and anything unlisted return empty; initWithImage then either uploads the source as
    // it is or fails.
    default: break;
    }
    return out;
}
} // namespace

VeTexture2D::~VeTexture2D()
{
    VE_SAFE_RELEASE(m_pShaderProgram);
    releaseGLTexture();
}

void VeTexture2D::releaseGLTexture()
{
    if (m_uName) veGLDeleteTexture(m_uName);
    m_uName = 0;
}

VeSize VeTexture2D::getContentSize()
{
    const float scale = veContentScaleFactor();
    return VeSize(m_tContentSize.width / scale, m_tContentSize.height / scale);
}

VeGLProgram* VeTexture2D::getShaderProgram()
{
    // Asked for on first use: sprites draw with programs of their own, and compiling one on
    // a software renderer costs milliseconds.
    if (!m_pShaderProgram) setShaderProgram(VeShaderCache::instance()->getProgram("ShaderPositionTexture"));
    return m_pShaderProgram;
}

void VeTexture2D::setShaderProgram(VeGLProgram* program)
{
    // Retains before releasing, so that setting the program already held does not free it first.
    VE_SAFE_RETAIN(program);
    VE_SAFE_RELEASE(m_pShaderProgram);
    m_pShaderProgram = program;
}

unsigned int VeTexture2D::bitsPerPixelForFormat(VeTexture2DPixelFormat format)
{
    switch (format) {
    case kVeTexture2DPixelFormat_RGBA8888: return 32;
    case kVeTexture2DPixelFormat_RGB888: return 24;
    case kVeTexture2DPixelFormat_RGB565:
    case kVeTexture2DPixelFormat_AI88:
    case kVeTexture2DPixelFormat_RGBA4444:
    case kVeTexture2DPixelFormat_RGB5A1: return 16;
    case kVeTexture2DPixelFormat_A8:
    case kVeTexture2DPixelFormat_I8: return 8;
    case kVeTexture2DPixelFormat_PVRTC4: return 4;
    case kVeTexture2DPixelFormat_PVRTC2: return 2;
    }
    return 0;
}

int VeTexture2D::unpackAlignmentForRow(unsigned int bytesPerRow)
{
    // Picks the largest of 8, 4, 2 and 1 that divides the row. For example, 30 RGB888 pixels give
    // 90 bytes; 90 is not a multiple of 8 or 4 but is of 2, so the result is 2.
    if (bytesPerRow % 8 == 0) return 8;
    if (bytesPerRow % 4 == 0) return 4;
    if (bytesPerRow % 2 == 0) return 2;
    return 1;
}

bool VeTexture2D::initWithData(const void* data, VeTexture2DPixelFormat pixelFormat,
                               unsigned int pixelsWide, unsigned int pixelsHigh,
                               const VeSize& contentSize)
{
    // PVRTC rows round down here, since the division by 8 is an integer one; for example, 30
    // PVRTC2 pixels give 7 bytes.
    const unsigned int bytesPerRow = pixelsWide * bitsPerPixelForFormat(pixelFormat) / 8;
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignmentForRow(bytesPerRow));

    // New pixels for a texture already made may be on screen; a texture made now is on no
    // picture until a node takes it, which counts by itself.
    const bool hadPixels = m_uName != 0;
    releaseGLTexture();
    glGenTextures(1, &m_uName);
    veGLBindTexture2D(m_uName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    // kGLFormats is indexed by the format value, so only formats in this range are uploaded. Other
    // formats get a bound texture name with no image.
    if (pixelFormat >= kVeTexture2DPixelFormat_RGBA8888 && pixelFormat <= kVeTexture2DPixelFormat_RGB5A1) {
        const GLFormat& gl = kGLFormats[pixelFormat];
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(gl.format), static_cast<GLsizei>(pixelsWide),
                     static_cast<GLsizei>(pixelsHigh), 0, gl.format, gl.type, data);
    }

    if (hadPixels) veSceneChanged();
    m_tContentSize = contentSize;
    m_uPixelsWide = pixelsWide;
    m_uPixelsHigh = pixelsHigh;
    m_ePixelFormat = pixelFormat;
    // The share of the texture that the content covers. For example, content 100 wide in 128
    // pixels gives 0.78125. A zero width gives 0 rather than a division by zero.
    m_fMaxS = pixelsWide ? contentSize.width / static_cast<float>(pixelsWide) : 0.0f;
    m_fMaxT = pixelsHigh ? contentSize.height / static_cast<float>(pixelsHigh) : 0.0f;
    // These defaults are overwritten by initWithImage after this call returns, so that order must
    // be kept.
    m_bHasPremultipliedAlpha = false;
    m_bOpaquePixels = false;
    m_bHasMipmaps = false;
    return true;
}

bool VeTexture2D::initWithImage(VeImage* uiImage)
{
    if (!uiImage || !uiImage->getData()) return false;
    const unsigned int width = uiImage->getWidth();
    const unsigned int height = uiImage->getHeight();
    const auto maxTextureSize = static_cast<unsigned int>(VeImage::maxImageSide());
    // Checked before any GL work, so an oversized image leaves the texture as it was.
    if (width > maxTextureSize || height > maxTextureSize) return false;

    const bool hasAlpha = uiImage->hasAlpha();
    VeTexture2DPixelFormat format;
    // Images with less than 8 bits per component go to RGB565, since they lose nothing in 5/6/5
    // bits.
    if (hasAlpha) format = s_defaultAlphaPixelFormat;
    else format = uiImage->getBitsPerComponent() >= 8 ? kVeTexture2DPixelFormat_RGB888 : kVeTexture2DPixelFormat_RGB565;

    const size_t pixels = static_cast<size_t>(width) * height;
    const size_t needed = pixels * (hasAlpha ? 4 : 3);
    // convertPixels and the direct upload read pixels times 3 or 4 bytes, so shorter data is
    // refused here.
    if (static_cast<size_t>(uiImage->getDataLen()) < needed) return false;

    std::vector<unsigned char> converted = convertPixels(uiImage->getData(), pixels, hasAlpha, format);
    // The source goes up unconverted only when its layout already matches: 32-bit RGBA as
    // RGBA8888, or 24-bit RGB as RGB888. For example, an alpha image with RGBA4444 as the default
    // gets a 2-byte-per-pixel converted buffer instead.
    const bool ownBuffer = converted.empty() &&
                           (format == kVeTexture2DPixelFormat_RGBA8888 ||
                            (format == kVeTexture2DPixelFormat_RGB888 && !hasAlpha));
    if (converted.empty() && !ownBuffer) return false;  // no conversion from this source
    initWithData(ownBuffer ? uiImage->getData() : converted.data(), format, width, height,
                 VeSize(static_cast<float>(width), static_cast<float>(height)));
    m_bHasPremultipliedAlpha = uiImage->isPremultipliedAlpha();
    m_bOpaquePixels = uiImage->isOpaque();
    return true;
}

bool VeTexture2D::initWithString(const char* text, const _veFontDefinition& textDefinition, VeTextGlyphs* glyphs)
{
    // Cleared first, so the caller sees no glyphs from an earlier call when this one fails.
    if (glyphs) *glyphs = VeTextGlyphs{};
    if (!text) return false;
    // Alignment code: high digit vertical (1 top, 3 centre, 2 bottom), low digit horizontal
    // (1 left, 3 centre, 2 right).
    int vertical = 0;
    switch (textDefinition.m_vertAlignment) {
    case 0: vertical = 0x10; break;
    case 1: vertical = 0x30; break;
    case 2: vertical = 0x20; break;
    // An unknown vertical alignment fails the whole call, whereas an unknown horizontal one falls
    // back to right alignment.
    default: return false;
    }
    const int horizontal = textDefinition.m_alignment == 0 ? 0x1 : textDefinition.m_alignment == 1 ? 0x3 : 0x2;

    const _veFontShadow& shadow = textDefinition.m_shadow;
    const _veFontStroke& stroke = textDefinition.m_stroke;
    const bool shadowOn = shadow.m_shadowEnabled;
    const bool strokeOn = stroke.m_strokeEnabled;

    // Box sizes come from data files too: NaN, negative and huge values must not reach the
    // conversion to int (the rasterizer bounds the bitmap itself).
    auto boxSide = [](float v) { return v > 0.0f ? static_cast<int>(std::min(v, 65536.0f)) : 0; };
    VeTextRenderRequest request;
    request.text = text;
    request.width = boxSide(textDefinition.m_dimensions.width);
    request.height = boxSide(textDefinition.m_dimensions.height);
    request.alignMask = vertical | horizontal;
    request.fontName = textDefinition.m_fontName;
    request.fontSize = textDefinition.m_fontSize;
    // The renderer takes colour channels in 0..1, so each byte is divided by 255.
    request.tintR = textDefinition.m_fontFillColor.r / 255.0f;
    request.tintG = textDefinition.m_fontFillColor.g / 255.0f;
    request.tintB = textDefinition.m_fontFillColor.b / 255.0f;
    request.shadow = shadowOn;
    if (shadowOn) {
        request.shadowOffsetX = shadow.m_shadowOffset.width;
        request.shadowOffsetY = shadow.m_shadowOffset.height;
        request.shadowOpacity = shadow.m_shadowOpacity;
        request.shadowBlur = shadow.m_shadowBlur;
    }
    request.stroke = strokeOn;
    if (strokeOn) {
        request.strokeR = stroke.m_strokeColor.r / 255.0f;
        request.strokeG = stroke.m_strokeColor.g / 255.0f;
        request.strokeB = stroke.m_strokeColor.b / 255.0f;
        request.strokeSize = stroke.m_strokeSize;
    }
    request.colourTextTintR = textDefinition.m_colourTextTint.r / 255.0f;
    request.colourTextTintG = textDefinition.m_colourTextTint.g / 255.0f;
    request.colourTextTintB = textDefinition.m_colourTextTint.b / 255.0f;
    request.colourGlyphs = textDefinition.m_colourGlyphs;
    request.frame = textDefinition.m_frame;
    auto* image = new VeImage();
    const bool rendered = image->initWithText(request);
    if (glyphs) *glyphs = image->textGlyphs();
    const bool ok = rendered && initWithImage(image);
    // glTexImage2D has already copied the pixels into GL, so the image can go once initWithImage
    // returns.
    image->release();
    return ok;
}

bool VeTexture2D::initWithPVRFile(const char* file)
{
    auto* pvr = new VeTexturePVR();
    if (!pvr->initWithContentsOfFile(file)) {
        pvr->release();
        return false;
    }
    // Set before the PVR object is released, because this texture takes over its GL name and
    // deletes it later in releaseGLTexture.
    pvr->setRetainName(true);
    // Reached only after a successful load, so a file that fails to load leaves the current
    // texture in place.
    releaseGLTexture();
    m_uName = pvr->getName();
    // The content here is the full pixel size, so texture coordinates span the whole texture.
    m_fMaxS = 1.0f;
    m_fMaxT = 1.0f;
    m_uPixelsWide = pvr->getWidth();
    m_uPixelsHigh = pvr->getHeight();
    m_tContentSize = VeSize(static_cast<float>(m_uPixelsWide), static_cast<float>(m_uPixelsHigh));
    m_bHasPremultipliedAlpha = s_PVRHaveAlphaPremultiplied;
    m_ePixelFormat = pvr->getFormat();
    m_bHasMipmaps = pvr->getNumberOfMipmaps() > 1;
    pvr->release();
    return true;
}

bool VeTexture2D::initWithETCFile(const char* file)
{
    return false;
}

void VeTexture2D::setNearestFiltering()
{
    if (m_uName != 0) veSceneChanged();  // the same pixels sampled differently
    veGLBindTexture2D(m_uName);
    // With mipmaps the minifying filter must name a mipmap mode, or the levels would go unused.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, m_bHasMipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

void VeTexture2D::setDefaultAlphaPixelFormat(VeTexture2DPixelFormat format)
{
    s_defaultAlphaPixelFormat = format;
}

VeTexture2DPixelFormat VeTexture2D::getDefaultAlphaPixelFormat()
{
    return s_defaultAlphaPixelFormat;
}

void VeTexture2D::setPVRImagesHavePremultipliedAlpha(bool haveAlphaPremultiplied)
{
    // Read by initWithPVRFile at load time, so textures already loaded keep the value they took.
    s_PVRHaveAlphaPremultiplied = haveAlphaPremultiplied;
}

bool VeTexture2D::getPVRImagesHavePremultipliedAlpha()
{
    return s_PVRHaveAlphaPremultiplied;
}

} // namespace ve
