#pragma once
// The engine's half of system-font text: turns an image text request into the platform
// rasterizer's style. A font named by a file (.ttf, .ttc, .otf) is read through the file
// utilities, so it is found in the search paths like any resource; any other name is a
// family that the platform looks up.

#include "platform/files/FileBytes.h"
#include "platform/font/TextMeasure.h"

#include <memory>
#include <string>

namespace ve {

// The bytes of the font file `name` (resolved along the search paths), read once and shared
// between names whose files hold the same bytes; null when it cannot be read.
std::shared_ptr<const platform::FileBytes> veFontFileBytes(const std::string& name);

// Makes VeImage's text initialiser draw through the platform's fonts. Idempotent.
void veInstallSystemFontRenderer();

// Widths, in points, of texts as a system-font label (VeLabelTTF) of one font and size draws
// them with no box and no effects, worked out from the font's advances: nothing is drawn, and
// a text's width is its characters' widths together, so a text can be fitted or broken to a
// width character by character and show exactly that wide.
class VeFontMetrics {
public:
    VeFontMetrics(const std::string& fontName, float fontSize);

    // What the character adds to a label's line.
    float charWidth(char32_t cp) const;
    // A label's width for the text.
    float textWidth(const std::string& utf8) const;
    // Takes the font file again when it changed (a resource update), as the next label does.
    void refresh();

private:
    std::string m_fontName;
    float m_fontSize;
    float m_scale;
    platform::TextMeasure m_measure;
};

} // namespace ve
