#pragma once
// All settings of a text carried from the system-font label to the text texture.

#include "engine/core/VeGeometry.h"
#include "engine/core/VeNode.h"
#include "engine/render/VeImage.h"

#include <string>

namespace ve {

struct _veFontShadow {
    bool m_shadowEnabled = false;
    VeSize m_shadowOffset;
    float m_shadowBlur = 0.0f;
    float m_shadowOpacity = 0.0f;
};

struct _veFontStroke {
    bool m_strokeEnabled = false;
    VeColor3B m_strokeColor = veBLACK;
    float m_strokeSize = 0.0f;
};

struct _veFontDefinition {
    std::string m_fontName;
    int m_fontSize = 0;
    int m_alignment = 1;          // horizontal: 0 left, 1 centre, 2 right
    int m_vertAlignment = 0;      // 0 top, 1 centre, 2 bottom
    VeSize m_dimensions;          // (0, 0): the image takes the text's own size
    VeColor3B m_fontFillColor = veWHITE;
    _veFontShadow m_shadow;
    _veFontStroke m_stroke;
    // The tint the picture is drawn with. A text with colour glyphs takes it into its fill and
    // stroke instead and is drawn untinted, so the glyphs keep their own colours.
    VeColor3B m_colourTextTint = veWHITE;
    VeColourGlyphs m_colourGlyphs = VeColourGlyphs::DecodeAll;
    unsigned long long m_frame = 0;  // the frame the text is drawn in (DecodeInFrame)
};

} // namespace ve
