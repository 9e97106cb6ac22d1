#pragma once
// A text drawn in one of the platform's fonts: a sprite whose texture is an image of the whole
// text. Every setting that changes the picture rebuilds the texture, but only when the value
// really changes and there is text to draw.
//
// Colour glyphs (emoji) keep their own colours: a text that has them is drawn in the label's
// colour and the quad carries only the opacity, so the colour (set or cascaded) rebuilds that
// picture. Their pictures are decoded only when drawn, within the frame's share of time
// (platform::kColourGlyphDecodeTimePerFrame): those not decoded yet stay blank, their room
// kept, and fill in over the frames after.

#include "engine/render/VeFontDefinition.h"
#include "engine/render/VeProtocols.h"
#include "engine/render/VeSprite.h"

#include <string>

namespace ve {

enum VeTextAlignment { kVeTextAlignmentLeft = 0, kVeTextAlignmentCenter = 1, kVeTextAlignmentRight = 2 };
enum VeVerticalTextAlignment {
    kVeVerticalTextAlignmentTop = 0,
    kVeVerticalTextAlignmentCenter = 1,
    kVeVerticalTextAlignmentBottom = 2,
};

class VeLabelTTF : public VeSprite, public VeLabelProtocol {
public:
    VeLabelTTF() = default;
    ~VeLabelTTF() override = default;

    static VeLabelTTF* create();
    static VeLabelTTF* createWithFont(const char* string, const char* fontName, float fontSize);
    static VeLabelTTF* createWithDimensions(const char* string, const char* fontName, float fontSize,
                                            const VeSize& dimensions, int hAlignment);
    static VeLabelTTF* createWithAlignment(const char* string, const char* fontName, float fontSize,
                                           const VeSize& dimensions, int hAlignment, int vAlignment);

    bool init() override;
    bool initWithFont(const char* string, const char* fontName, float fontSize);
    bool initWithString(const char* string, const char* fontName, float fontSize, const VeSize& dimensions,
                        int hAlignment, int vAlignment);

    void setString(const char* label) override;
    const char* getString() override { return m_string.c_str(); }

    const char* getFontName() const { return m_pFontName.c_str(); }
    void setFontName(const char* fontName);
    float getFontSize() const { return m_fFontSize; }
    void setFontSize(float fontSize);
    VeSize getDimensions() const { return m_tDimensions; }
    void setDimensions(const VeSize& dim);
    int getHorizontalAlignment() const { return m_hAlignment; }
    void setHorizontalAlignment(int alignment);
    int getVerticalAlignment() const { return m_vAlignment; }
    void setVerticalAlignment(int verticalAlignment);
    void enableShadow(const VeSize& shadowOffset, float shadowOpacity, float shadowBlur, bool mustUpdateTexture = true);

    _veFontDefinition makeFontDefinition(bool adjustForResolution);

    void setColor(const VeColor3B& color3) override;
    void updateDisplayedColor(const VeColor3B& parentColor) override;
    void visit() override;
    // Whether the text has colour glyphs, and whether some are still to be drawn.
    bool hasColourGlyphs() const { return m_colourGlyphs.colour; }
    bool hasColourGlyphsLeft() const { return m_colourGlyphs.left; }

protected:
    void rebuildTexture();
    void drawText(VeColourGlyphs decoding);
    VeColor3B quadTint() const override { return m_colourGlyphs.colour ? veWHITE : m_tDisplayedColor; }

    VeSize m_tDimensions;
    int m_hAlignment = kVeTextAlignmentCenter;
    int m_vAlignment = kVeVerticalTextAlignmentTop;
    std::string m_pFontName;
    float m_fFontSize = 0.0f;
    std::string m_string;
    bool m_shadowEnabled = false;
    VeSize m_shadowOffset;
    float m_shadowOpacity = 0.0f;
    float m_shadowBlur = 0.0f;
    bool m_strokeEnabled = false;
    VeColor3B m_strokeColor = veBLACK;
    float m_strokeSize = 0.0f;
    VeColor3B m_textFillColor = veWHITE;
    VeTextGlyphs m_colourGlyphs;
    VeColor3B m_drawnTint = veWHITE;  // the colour the picture holds, when it has colour glyphs
};

} // namespace ve
