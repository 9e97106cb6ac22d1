#pragma once
// The parsed form of one bitmap-font description (.fnt, text form): where each character's
// glyph lies in the page image, how far the pen moves after it, the line height, the page
// image and the kerning pairs. Configurations are read once per path and shared through a
// process-wide cache; a configuration never changes after it is created.

#include "engine/core/VeGeometry.h"
#include "engine/core/VeObject.h"

#include <uthash.h>

#include <cstdint>
#include <set>
#include <string>

namespace ve {

struct veBMGlyphDef {
    unsigned int charID = 0;
    VeRect rect;           // pixels of the page image
    short xOffset = 0;     // pen position to the glyph's left edge
    short yOffset = 0;     // top of the line to the glyph's top edge
    short xAdvance = 0;    // how far the pen moves after the glyph
};

struct veBMFontDefHashElement {
    unsigned int key;
    veBMGlyphDef fontDef;
    UT_hash_handle hh;
};

struct veKerningHashElement {
    int key; // first id << 16 | second id
    int amount;
    UT_hash_handle hh;
};

struct veBMFontPadding {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

class VeBMFontConfiguration : public VeObject {
public:
    VeBMFontConfiguration() = default;
    ~VeBMFontConfiguration() override;
    VeBMFontConfiguration(const VeBMFontConfiguration&) = delete;
    VeBMFontConfiguration& operator=(const VeBMFontConfiguration&) = delete;

    // Null when the file cannot be read.
    static VeBMFontConfiguration* create(const char* fntFile);
    bool initWithFNTfile(const char* fntFile);

    bool hasCharacter(unsigned int charID) const { return m_pCharacterSet.count(charID) != 0; }
    const std::set<unsigned int>& getCharacterSet() const { return m_pCharacterSet; }
    // Null for an id the font does not define.
    const veBMGlyphDef* getFontDef(unsigned int charID) const;
    // 0 when the pair has no kerning entry.
    int getKerningAmount(unsigned short first, unsigned short second) const;
    int getCommonHeight() const { return m_nCommonHeight; }
    const veBMFontPadding& getPadding() const { return m_tPadding; }
    const std::string& getAtlasName() const { return m_sAtlasName; }

    static std::int32_t kerningKey(std::uint32_t first, std::uint32_t second)
    {
        return static_cast<std::int32_t>((first << 16) | second);
    }

private:
    // False when the file cannot be read; otherwise fills the tables and the character set.
    bool parseConfigFile(const char* controlFile);
    void readInfoLine(const std::string& line);
    void readCommonLine(const std::string& line);
    void readPageLine(const std::string& line, const char* fntFile);
    bool readCharLine(const std::string& line, veBMGlyphDef& def);
    void readKerningLine(const std::string& line);
    void purgeFontDefDictionary();
    void purgeKerningDictionary();

    veBMFontDefHashElement* m_pFontDefDictionary = nullptr;
    int m_nCommonHeight = 0;
    veBMFontPadding m_tPadding;
    std::string m_sAtlasName;
    veKerningHashElement* m_pKerningDictionary = nullptr;
    std::set<unsigned int> m_pCharacterSet;
};

// The configuration cached under the path (text as given), read on first use; null when the
// file cannot be read (nothing is cached then).
VeBMFontConfiguration* loadFontConfiguration(const char* fntFile);
// Drops every cached configuration; labels keep the ones they hold.
void purgeFontConfigurations();

} // namespace ve
