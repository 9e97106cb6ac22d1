/*
 * Fills a VeImage from three sources, each ending in setPixels. An encoded file or buffer goes
 * through the platform decoder under a side limit. Raw RGBA bytes are checked against the same
 * limit and copied. Text goes through one renderer installed for the whole process in
 * s_textRenderer. The limit follows the configured maximum texture size.
 */
#include "engine/render/VeImage.h"

#include "engine/core/VeConfiguration.h"
#include "platform/files/FileSystem.h"
#include "platform/image/Image.h"

#include <cstdio>
#include <cstring>

namespace ve {

namespace {
VeImage::TextRenderer s_textRenderer;
constexpr size_t kMaxImageFileBytes = 64u * 1024u * 1024u;
} // namespace

int VeImage::maxImageSide()
{
    // A positive maximum is capped at 65535 so the unsigned short casts in setPixels cannot wrap,
    // and zero or less gives 4096. For example, 16384 stays 16384 and 100000 becomes 65535.
    const int max = VeConfiguration::sharedConfiguration()->getMaxTextureSize();
    // 16-bit width and height fields bound it too.
    return max > 0 ? (max < 65535 ? max : 65535) : 4096;
}

void VeImage::setTextRenderer(TextRenderer renderer)
{
    s_textRenderer = std::move(renderer);
}

void VeImage::setPixels(int width, int height, std::vector<unsigned char> rgba, bool hasAlpha,
                        bool premultiplied)
{
    m_nWidth = static_cast<unsigned short>(width);
    m_nHeight = static_cast<unsigned short>(height);
    m_nBitsPerComponent = 8;
    m_data = std::move(rgba);
    m_bHasAlpha = hasAlpha;
    m_bPreMulti = premultiplied;
    // Opaque is cleared here and set again only by decode, so raw and text pixels always count as
    // possibly transparent.
    m_bOpaque = false;
}

bool VeImage::decode(const unsigned char* data, size_t size)
{
    platform::Image image;
    platform::DecodeLimits limits;
    limits.maxSide = maxImageSide();
    // Cleared before each decode. The decoder may set it through the pointer in limits, so a true
    // left from an earlier call cannot survive.
    m_bSideExceeded = false;
    limits.sideExceeded = &m_bSideExceeded;
    std::string error;
    if (!platform::decodeImage(data, size, limits, image, error)) {
        std::fprintf(stderr, "image: %s\n", error.c_str());
        return false;
    }
    // Pixels are always 32-bit here; has-alpha says which blend they need, and an opaque source
    // is simply RGBA with alpha 255.
    setPixels(image.width, image.height, std::move(image.pixels), true, image.premultiplied);
    m_bOpaque = !image.hasAlpha;
    return true;
}

bool VeImage::initWithImageFile(const char* strPath, EImageFormat imageType)
{
    if (!strPath) return false;
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!platform::readFile(strPath, bytes, error, kMaxImageFileBytes)) {
        std::fprintf(stderr, "image: %s\n", error.c_str());
        return false;
    }
    if (!decode(bytes.data(), bytes.size())) {
        std::fprintf(stderr, "image: %s could not be decoded\n", strPath);
        return false;
    }
    return true;
}

bool VeImage::initWithImageData(const void* pData, int nDataLen, EImageFormat eFmt, int nWidth,
                                int nHeight, int nBitsPerComponent)
{
    if (!pData || nDataLen <= 0) return false;
    if (eFmt != kFmtRawData) return decode(static_cast<const unsigned char*>(pData), static_cast<size_t>(nDataLen));

    const int maxSide = maxImageSide();
    // Raw data skips the decoder, so the side limit is checked here. At least width x height x 4
    // bytes are required and any extra bytes are ignored; for example, 2 x 3 needs 24.
    if (nWidth <= 0 || nHeight <= 0 || nWidth > maxSide || nHeight > maxSide) return false;
    const size_t bytes = static_cast<size_t>(nWidth) * static_cast<size_t>(nHeight) * 4;
    if (static_cast<size_t>(nDataLen) < bytes) return false;
    const auto* p = static_cast<const unsigned char*>(pData);
    setPixels(nWidth, nHeight, std::vector<unsigned char>(p, p + bytes), true, false);
    // setPixels stored 8 bits per component; the caller's value replaces it, though the copy is
    // always four bytes per pixel.
    m_nBitsPerComponent = nBitsPerComponent;
    return true;
}

bool VeImage::initWithStringShadowStroke(const char* pText, int nWidth, int nHeight,
                                         int eAlignMask, const char* pFontName, int nSize,
                                         float textTintR, float textTintG, float textTintB,
                                         bool shadow, float shadowOffsetX, float shadowOffsetY,
                                         float shadowOpacity, float shadowBlur, bool stroke,
                                         float strokeR, float strokeG, float strokeB,
                                         float strokeSize)
{
    if (!pText || !s_textRenderer) return false;
    VeTextRenderRequest request;
    request.text = pText;
    request.width = nWidth;
    request.height = nHeight;
    request.alignMask = eAlignMask;
    request.fontName = pFontName ? pFontName : "";
    request.fontSize = nSize;
    request.tintR = textTintR;
    request.tintG = textTintG;
    request.tintB = textTintB;
    request.shadow = shadow;
    request.shadowOffsetX = shadowOffsetX;
    request.shadowOffsetY = shadowOffsetY;
    request.shadowOpacity = shadowOpacity;
    request.shadowBlur = shadowBlur;
    request.stroke = stroke;
    request.strokeR = strokeR;
    request.strokeG = strokeG;
    request.strokeB = strokeB;
    request.strokeSize = strokeSize;
    return initWithText(request);
}

bool VeImage::initWithText(const VeTextRenderRequest& request)
{
    // Glyph information from an earlier text is cleared before the renderer runs, and the renderer
    // sets it through setTextGlyphs. Without a renderer this returns false.
    m_textGlyphs = VeTextGlyphs{};
    return s_textRenderer && s_textRenderer(request, *this);
}

} // namespace ve
