/*
 * Parses PVR texture data already in memory in either of two header versions, maps the header's
 * pixel-format code to a row of a GL format table, and records each mipmap level as an address and
 * byte length inside that data. createGLTexture then uploads those levels into one GL texture.
 * initWithContentsOfFile reads the file (inflating the compressed variants), runs unpack and
 * createGLTexture in that order, then frees the bytes, so level addresses are valid only between
 * those steps. Which formats and sizes are accepted follows VeConfiguration's PVRTC, BGRA and
 * non-power-of-two support.
 */
#include "engine/render/VeTexturePVR.h"
#include "engine/core/VeSceneRevision.h"

#include "engine/core/VeConfiguration.h"
#include "engine/core/VeFileUtils.h"
#include "engine/render/VeGLStateCache.h"
#include "engine/support/ZipUtils.h"

#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#ifndef GL_BGRA
// Declared only where the GL headers lack it, so the table's first row compiles.
#define GL_BGRA 0x80E1
#endif

namespace ve {

namespace {

// Each row holds internal format, upload format, type, bits per pixel, compressed, alpha and
// engine format. Compressed rows upload through glCompressedTexImage2D, which takes only the
// internal format. Rows are found by index from the code tables and acceptFormat tests row 0, so
// the order must stay.
const VePVRTexturePixelFormatInfo kPVRTableFormats[] = {
    {GL_RGBA, GL_BGRA, GL_UNSIGNED_BYTE, 32, false, true, kVeTexture2DPixelFormat_RGBA8888},
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 32, false, true, kVeTexture2DPixelFormat_RGBA8888},
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 16, false, true, kVeTexture2DPixelFormat_RGBA4444},
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 16, false, true, kVeTexture2DPixelFormat_RGB5A1},
    {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 16, false, false, kVeTexture2DPixelFormat_RGB565},
    {GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 24, false, false, kVeTexture2DPixelFormat_RGB888},
    {GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, 8, false, false, kVeTexture2DPixelFormat_A8},
    {GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE, 8, false, false, kVeTexture2DPixelFormat_I8},
    {GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 16, false, true, kVeTexture2DPixelFormat_AI88},
    {GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, 0xFFFFFFFF, 0xFFFFFFFF, 2, true, false, kVeTexture2DPixelFormat_PVRTC2},
    {GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, 0xFFFFFFFF, 0xFFFFFFFF, 2, true, true, kVeTexture2DPixelFormat_PVRTC2},
    {GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, 0xFFFFFFFF, 0xFFFFFFFF, 4, true, false, kVeTexture2DPixelFormat_PVRTC4},
    {GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, 0xFFFFFFFF, 0xFFFFFFFF, 4, true, true, kVeTexture2DPixelFormat_PVRTC4},
};

// A header format code and the table row it selects.
struct FormatCode {
    std::uint64_t code;
    unsigned int row;
};

// Version 2 codes in search order; the last two are PVRTC.
const FormatCode kV2Formats[] = {
    {0x1A, 0}, {0x12, 1}, {0x10, 2}, {0x11, 3}, {0x13, 4}, {0x15, 5},
    {0x1B, 6}, {0x16, 7}, {0x17, 8}, {0x18, 10}, {0x19, 12},
};

// Packs up to four channel letters into the low 32 bits, first letter lowest, and the four bit
// widths into the high 32 bits: ("rgb", 5, 6, 5, 0) puts 'r','g','b',0 in bytes 0-3 and 5,6,5,0 in
// bytes 4-7.
constexpr std::uint64_t v3Format(const char* channels, int b0, int b1, int b2, int b3)
{
    std::uint64_t value = 0;
    for (int i = 0; i < 4 && channels[i]; ++i)
        value |= static_cast<std::uint64_t>(static_cast<unsigned char>(channels[i])) << (8 * i);
    const int bits[4] = {b0, b1, b2, b3};
    for (int i = 0; i < 4; ++i) value |= static_cast<std::uint64_t>(bits[i]) << (32 + 8 * i);
    return value;
}

// Version 3 formats in search order; the last four are PVRTC.
const FormatCode kV3Formats[] = {
    {v3Format("bgra", 8, 8, 8, 8), 0}, {v3Format("rgba", 8, 8, 8, 8), 1},
    {v3Format("rgba", 4, 4, 4, 4), 2}, {v3Format("rgba", 5, 5, 5, 1), 3},
    {v3Format("rgb", 5, 6, 5, 0), 4},  {v3Format("rgb", 8, 8, 8, 0), 5},
    {v3Format("a", 8, 0, 0, 0), 6},    {v3Format("l", 8, 0, 0, 0), 7},
    {v3Format("la", 8, 8, 0, 0), 8},   {0, 9}, {1, 10}, {2, 11}, {3, 12},
};

// Assembled byte by byte, so the result is little-endian whatever the host order and needs no
// alignment.
std::uint32_t le32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Only the first count entries are searched, which is how the PVRTC rows at the ends of the code
// tables are left out.
const VePVRTexturePixelFormatInfo* findFormat(const FormatCode* table, size_t count, std::uint64_t code)
{
    for (size_t i = 0; i < count; ++i)
        if (table[i].code == code) return &kPVRTableFormats[table[i].row];
    return nullptr;
}

bool supportsPVRTC()
{
    return VeConfiguration::sharedConfiguration()->supportsPVRTC();
}

// Null never passes; row 0, the BGRA upload, also needs BGRA8888 support.
bool acceptFormat(const VePVRTexturePixelFormatInfo* info)
{
    return info && (info != &kPVRTableFormats[0] ||
                    VeConfiguration::sharedConfiguration()->supportsBGRA8888());
}

bool isPowerOfTwo(unsigned int v)
{
    // 0 is excluded; 64 & 63 = 0 passes, 48 & 47 = 32 fails.
    return v != 0 && (v & (v - 1)) == 0;
}

} // namespace

VeTexturePVR::~VeTexturePVR()
{
    if (m_uName != 0 && !m_bRetainName) veGLDeleteTexture(m_uName);
}

bool VeTexturePVR::cutLevels(const unsigned char* data, unsigned int offset, unsigned int end,
                             unsigned int levels, bool untilEnd)
{
    unsigned int width = m_uWidth;
    unsigned int height = m_uHeight;
    const unsigned int bpp = m_pPixelFormatInfo->bpp;
    // Uncompressed formats use 1x1 blocks, so each level's size is its pixel count times bytes per
    // pixel.
    unsigned int blockSize = 1, widthBlocks = 1, heightBlocks = 1;
    if (m_pPixelFormatInfo->ccPixelFormat == kVeTexture2DPixelFormat_PVRTC2) {
        blockSize = 8 * 4;
        widthBlocks = 8;
        heightBlocks = 4;
    } else if (m_pPixelFormatInfo->ccPixelFormat == kVeTexture2DPixelFormat_PVRTC4) {
        blockSize = 4 * 4;
        widthBlocks = 4;
        heightBlocks = 4;
    }
    unsigned int used = offset;
    // Version 2 cuts levels until the data ends; version 3 cuts exactly the header's count.
    for (unsigned int i = 0; untilEnd ? used < end : i < levels; ++i) {
        // A full level table fails the parse instead of dropping levels.
        if (m_uNumberOfMipmaps == kMaxMipmaps) return false;
        const std::uint64_t across = std::max(2u, width / widthBlocks);
        const std::uint64_t down = std::max(2u, height / heightBlocks);
        // Each side counts at least 2 blocks. PVRTC4 256x256: 64 * 64 blocks * (16 * 4 / 8) =
        // 32768 bytes; RGB565 1x1 still counts 2 * 2 * 2 = 8 bytes.
        std::uint64_t size = across * down * (blockSize * bpp / 8);
        // A level is cut short at the end of the data instead of reaching past it.
        size = std::min<std::uint64_t>(size, end - used);
        m_asMipmaps[m_uNumberOfMipmaps].address = data + used;
        m_asMipmaps[m_uNumberOfMipmaps].len = static_cast<unsigned int>(size);
        ++m_uNumberOfMipmaps;
        used += static_cast<unsigned int>(size);
        // Halved per level down to 1: 5x3 becomes 2x1, then 1x1.
        width = std::max(width >> 1, 1u);
        height = std::max(height >> 1, 1u);
    }
    return true;
}

bool VeTexturePVR::unpackPVRv2Data(const unsigned char* data, unsigned int len)
{
    if (len < kHeaderSize || std::memcmp(data + 44, "PVR!", 4) != 0) return false;
    const unsigned int height = le32(data + 4);
    const unsigned int width = le32(data + 8);
    const unsigned int flags = le32(data + 16);
    const unsigned int dataLength = le32(data + 20);
    const unsigned int alphaMask = le32(data + 40);
    if (!VeConfiguration::sharedConfiguration()->supportsNPOT() &&
        (!isPowerOfTwo(width) || !isPowerOfTwo(height)))
        return false;
    // The first 9 codes are uncompressed; the last two, PVRTC, are searched only when the device
    // supports it.
    const size_t searched = supportsPVRTC() ? std::size(kV2Formats) : 9;
    // Only the low byte of the flags names the format.
    const VePVRTexturePixelFormatInfo* info = findFormat(kV2Formats, searched, flags & 0xFFu);
    if (!acceptFormat(info)) return false;
    // The level data must lie inside the file.
    if (dataLength > len - kHeaderSize) return false;

    m_pPixelFormatInfo = info;
    m_eFormat = info->ccPixelFormat;
    // Version 2 takes alpha from the header's mask, not from the format row.
    m_bHasAlpha = alphaMask != 0;
    m_uWidth = width;
    m_uHeight = height;
    // The levels start right after the header and end with the declared data length.
    return cutLevels(data, kHeaderSize, kHeaderSize + dataLength, 0, true);
}

bool VeTexturePVR::unpackPVRv3Data(const unsigned char* data, unsigned int len)
{
    if (len < kHeaderSize || le32(data) != 0x03525650u) return false;
    const unsigned int flags = le32(data + 4);
    // The 64-bit format code is two little-endian words, laid out as v3Format builds them.
    const std::uint64_t pixelFormat = static_cast<std::uint64_t>(le32(data + 8)) |
                                      (static_cast<std::uint64_t>(le32(data + 12)) << 32);
    const unsigned int height = le32(data + 24);
    const unsigned int width = le32(data + 28);
    const unsigned int mipmaps = le32(data + 44);
    const unsigned int metadataLength = le32(data + 48);

    const size_t searched = supportsPVRTC() ? std::size(kV3Formats) : 9;
    const VePVRTexturePixelFormatInfo* info = findFormat(kV3Formats, searched, pixelFormat);
    if (!acceptFormat(info)) return false;
    // Metadata must start inside the file, and the level count must fit the level table.
    if (metadataLength > len - kHeaderSize || mipmaps > kMaxMipmaps) return false;

    m_pPixelFormatInfo = info;
    m_eFormat = info->ccPixelFormat;
    m_bHasAlpha = info->alpha;
    // Flag bit 1 (value 2) tells whether the colours are already premultiplied; the force flag is
    // set only for version 3.
    m_bForcePremultipliedAlpha = true;
    m_bHasPremultipliedAlpha = (flags & 2u) != 0;
    m_uWidth = width;
    m_uHeight = height;
    // Levels follow the metadata and are cut by the header's count, each clamped to the file end.
    return cutLevels(data, kHeaderSize + metadataLength, len, mipmaps, false);
}

bool VeTexturePVR::unpack(const unsigned char* data, unsigned int len)
{
    // Reset first so nothing from an earlier parse survives a failure.
    m_uNumberOfMipmaps = 0;
    m_uWidth = m_uHeight = 0;
    m_pPixelFormatInfo = nullptr;
    m_bHasAlpha = m_bHasPremultipliedAlpha = m_bForcePremultipliedAlpha = false;
    if (!data || len < kHeaderSize) return false;
    if (unpackPVRv2Data(data, len)) return true;
    // A version 2 attempt can fill levels before it fails, so the table is emptied before version
    // 3.
    m_uNumberOfMipmaps = 0;
    return unpackPVRv3Data(data, len);
}

bool VeTexturePVR::createGLTexture()
{
    // No levels means nothing to upload: true with no GL texture made.
    if (m_uNumberOfMipmaps == 0) return true;
    const auto maxSide = static_cast<unsigned int>(VeConfiguration::sharedConfiguration()->getMaxTextureSize());
    // A maximum of 0 is treated as no limit.
    if (m_uWidth == 0 || m_uHeight == 0 || (maxSide > 0 && (m_uWidth > maxSide || m_uHeight > maxSide)))
        return false;
    if (m_pPixelFormatInfo->compressed && !supportsPVRTC()) return false;
    // Every uncompressed level must hold all the bytes GL will read from it.
    unsigned int width = m_uWidth;
    unsigned int height = m_uHeight;
    for (unsigned int i = 0; i < m_uNumberOfMipmaps; ++i) {
        const std::uint64_t needed = static_cast<std::uint64_t>(width) * height * m_pPixelFormatInfo->bpp / 8;
        // RGB565 100x50 needs 100 * 50 * 16 / 8 = 10000 bytes in level 0. Compressed levels skip
        // this check.
        if (!m_pPixelFormatInfo->compressed && m_asMipmaps[i].len < needed) return false;
        width = std::max(width >> 1, 1u);
        height = std::max(height >> 1, 1u);
    }

    // Only a texture already made may be on screen (see VeTexture2D::initWithData).
    if (m_uName != 0) veSceneChanged();
    if (m_uName != 0) veGLDeleteTexture(m_uName);
    m_uName = 0;
    // Earlier errors are drained so each check after an upload sees only that upload's error.
    while (glGetError() != GL_NO_ERROR) {
    }
    // Levels are tightly packed: an RGB888 row 3 pixels wide is 9 bytes, not padded to 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glGenTextures(1, &m_uName);
    veGLBindTexture2D(m_uName);
    // Mipmap filtering only when the file carries more than one level.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    m_uNumberOfMipmaps == 1 ? GL_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    width = m_uWidth;
    height = m_uHeight;
    const VePVRTexturePixelFormatInfo& info = *m_pPixelFormatInfo;
    for (unsigned int i = 0; i < m_uNumberOfMipmaps; ++i) {
        const auto level = static_cast<GLint>(i);
        if (info.compressed) {
            glCompressedTexImage2D(GL_TEXTURE_2D, level, info.internalFormat, static_cast<GLsizei>(width),
                                   static_cast<GLsizei>(height), 0, static_cast<GLsizei>(m_asMipmaps[i].len),
                                   m_asMipmaps[i].address);
        } else {
            glTexImage2D(GL_TEXTURE_2D, level, static_cast<GLint>(info.internalFormat),
                         static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, info.format,
                         info.type, m_asMipmaps[i].address);
        }
        if (glGetError() != GL_NO_ERROR) return false;
        width = std::max(width >> 1, 1u);
        height = std::max(height >> 1, 1u);
    }
    return true;
}

bool VeTexturePVR::initWithContentsOfFile(const char* path)
{
    if (!path) return false;
    std::string lower(path);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    unsigned char* data = nullptr;
    long length = 0;
    // The compressed variants are chosen by a substring anywhere in the lowercased path.
    if (lower.find(".vez") != std::string::npos) {
        length = inflateVEZFile(path, &data);
    } else if (lower.find(".gz") != std::string::npos) {
        length = inflateGZipFile(path, &data);
    } else {
        unsigned long size = 0;
        data = VeFileUtils::sharedFileUtils()->getFileData(path, "rb", &size);
        length = static_cast<long>(size);
    }
    // createGLTexture runs only after unpack succeeds, and the data is freed on every path.
    const bool ok = data && length >= static_cast<long>(kHeaderSize) &&
                    unpack(data, static_cast<unsigned int>(length)) && createGLTexture();
    std::free(data);
    // The levels pointed into the freed data.
    for (auto& level : m_asMipmaps) level.address = nullptr;
    return ok;
}

} // namespace ve
