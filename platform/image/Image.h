#pragma once
// Decoding of PNG, JPEG and WebP data held in memory into RGBA8888 pixels, and encoding of
// RGBA pixels as PNG. Everything here takes bytes from outside (resource files, downloads),
// so every failure is a returned error text, never an assertion or a crash.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ve::platform {

enum class ImageFormat { Unknown, Png, Jpeg, WebP };

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // RGBA8888, row 0 at the top, no padding
    bool hasAlpha = false;             // the source carried transparency
    bool premultiplied = false;        // colour already multiplied by alpha (set when hasAlpha)
};

struct DecodeLimits {
    // Largest width or height accepted, normally the GL maximum texture size. Checked against
    // the header before any pixel memory is allocated.
    int maxSide = 4096;
    // When given, set to true if the image was refused for a side above maxSide (the caller
    // may treat that differently from a broken file).
    bool* sideExceeded = nullptr;
};

// Largest pixel buffer any decode will allocate, whatever maxSide says.
constexpr std::size_t kMaxImageBytes = 256u * 1024u * 1024u;

ImageFormat detectImageFormat(const std::uint8_t* data, std::size_t size);
const char* imageFormatName(ImageFormat format);

// Each returns true and fills out, or returns false with a one-line reason in error and
// leaves out empty.
bool decodePng(const std::uint8_t* data, std::size_t size, const DecodeLimits& limits, Image& out,
               std::string& error);
bool decodeJpeg(const std::uint8_t* data, std::size_t size, const DecodeLimits& limits,
                Image& out, std::string& error);
bool decodeWebp(const std::uint8_t* data, std::size_t size, const DecodeLimits& limits,
                Image& out, std::string& error);
// Picks the decoder from the data's signature.
bool decodeImage(const std::uint8_t* data, std::size_t size, const DecodeLimits& limits,
                 Image& out, std::string& error);

// Straight RGBA8888 pixels, row 0 at the top, as a PNG with alpha.
bool encodePng(const std::uint8_t* rgba, int width, int height, std::vector<std::uint8_t>& out,
               std::string& error);
// Same, written to a file; a failed write leaves no partial file behind.
bool writePngFile(const std::string& path, const std::uint8_t* rgba, int width, int height,
                  std::string& error);

}  // namespace ve::platform
