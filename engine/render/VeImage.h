#pragma once
// A decoded picture: RGBA8888 pixels (row 0 at the top) from the platform decoders, raw bytes, or
// text rendered by the platform. Failures return false and leave the image empty.

#include "engine/core/VeObject.h"

#include <functional>
#include <string>
#include <vector>

namespace ve {

struct VeTextRenderRequest;

// When a text's colour glyphs (emoji) are decoded: each is a compressed picture, decoded the
// first time it is drawn at a size. All now; while the frame's time for them lasts; or only
// those already decoded, the others left blank (their room kept) for a later frame.
enum class VeColourGlyphs { DecodeAll, DecodeInFrame, KeptOnly };

// What a text picture holds besides its pixels.
struct VeTextGlyphs {
    bool colour = false;  // colour glyphs, drawn or left: the tint went into the text's colours
    bool left = false;    // colour glyphs left for a later frame
};

class VeImage : public VeObject {
public:
    enum EImageFormat {
        kFmtJpg = 0,
        kFmtPng,
        kFmtTiff,
        kFmtWebp,
        kFmtRawData,
        kFmtUnKnown,
    };

    VeImage() = default;

    // The format code is a hint: the decoder goes by the file's signature, so a PNG named
    // .jpg still loads. Sides above the GL maximum texture size are refused before any pixel
    // memory is allocated.
    bool initWithImageFile(const char* strPath, EImageFormat imageType = kFmtPng);
    // Raw data: width x height x 4 bytes of RGBA copied as they are.
    bool initWithImageData(const void* pData, int nDataLen, EImageFormat eFmt = kFmtUnKnown,
                           int nWidth = 0, int nHeight = 0, int nBitsPerComponent = 8);
    bool initWithStringShadowStroke(const char* pText, int nWidth, int nHeight, int eAlignMask,
                                    const char* pFontName, int nSize, float textTintR,
                                    float textTintG, float textTintB, bool shadow,
                                    float shadowOffsetX, float shadowOffsetY, float shadowOpacity,
                                    float shadowBlur, bool stroke, float strokeR, float strokeG,
                                    float strokeB, float strokeSize);
    bool initWithText(const VeTextRenderRequest& request);
    // What a text picture holds besides its pixels (set by the text renderer).
    const VeTextGlyphs& textGlyphs() const { return m_textGlyphs; }
    void setTextGlyphs(const VeTextGlyphs& glyphs) { m_textGlyphs = glyphs; }

    virtual unsigned short getWidth() { return m_nWidth; }
    virtual unsigned short getHeight() { return m_nHeight; }
    virtual int getBitsPerComponent() { return m_nBitsPerComponent; }
    unsigned char* getData() { return m_data.empty() ? nullptr : m_data.data(); }
    int getDataLen() const { return static_cast<int>(m_data.size()); }
    bool hasAlpha() const { return m_bHasAlpha; }
    bool isPremultipliedAlpha() const { return m_bPreMulti; }
    // Decoded from a source without transparency (a JPEG, a PNG or WebP without alpha): every
    // pixel's alpha is 255.
    bool isOpaque() const { return m_bOpaque; }

    // The platform's text renderer, installed by the font layer. Without one, text images fail.
    using TextRenderer = std::function<bool(const VeTextRenderRequest&, VeImage&)>;
    static void setTextRenderer(TextRenderer renderer);

    // For renderers and tests: takes over straight or premultiplied RGBA8888 pixels.
    void setPixels(int width, int height, std::vector<unsigned char> rgba, bool hasAlpha,
                   bool premultiplied);

    // Largest side accepted: the GL maximum texture size once known, else 4096.
    static int maxImageSide();
    // True after a failed decode that was refused only for a side above maxImageSide().
    bool isSideExceeded() const { return m_bSideExceeded; }

private:
    bool decode(const unsigned char* data, size_t size);

    unsigned short m_nWidth = 0;
    unsigned short m_nHeight = 0;
    int m_nBitsPerComponent = 0;
    std::vector<unsigned char> m_data;
    bool m_bHasAlpha = false;
    bool m_bPreMulti = false;
    bool m_bOpaque = false;
    bool m_bSideExceeded = false;
    VeTextGlyphs m_textGlyphs;
};

// Everything the text renderer needs; colours are 0..1.
struct VeTextRenderRequest {
    std::string text;
    int width = 0;
    int height = 0;
    int alignMask = 0;
    std::string fontName;
    int fontSize = 0;
    float tintR = 1, tintG = 1, tintB = 1;
    bool shadow = false;
    float shadowOffsetX = 0, shadowOffsetY = 0, shadowOpacity = 0, shadowBlur = 0;
    bool stroke = false;
    float strokeR = 0, strokeG = 0, strokeB = 0, strokeSize = 0;
    // The tint the picture will be drawn with: a text with colour glyphs takes it into its fill
    // and stroke instead (VeTextGlyphs::colour), to be drawn untinted.
    float colourTextTintR = 1, colourTextTintG = 1, colourTextTintB = 1;
    VeColourGlyphs colourGlyphs = VeColourGlyphs::DecodeAll;
    unsigned long long frame = 0;  // the frame the text is drawn in (DecodeInFrame)
};

} // namespace ve
