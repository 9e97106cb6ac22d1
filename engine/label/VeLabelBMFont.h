#pragma once
// A text drawn with a bitmap font: a batch node over the font's page texture whose children are
// letter sprites, one per drawable character, letter i tagged i. The label places the letters
// with the font's advances, offsets, line height and kerning, can wrap at a width (at blanks or
// anywhere) and align each line, and passes its colour and opacity on to the letters. Letters
// stay children between texts and are reused by index: a new text only hides and shows them.

#include "engine/core/VeNode.h"
#include "engine/render/VeProtocols.h"
#include "engine/sprites/VeSpriteBatchNode.h"

#include <string>
#include <vector>

namespace ve {

class VeBMFontConfiguration;
class VeSprite;

enum { kVeLabelBMFontAlignLeft = 0, kVeLabelBMFontAlignCenter = 1, kVeLabelBMFontAlignRight = 2 };

class VeLabelBMFont : public VeRGBAImpl<VeSpriteBatchNode>, public VeLabelProtocol {
public:
    VeLabelBMFont() = default;
    ~VeLabelBMFont() override;

    static VeLabelBMFont* createEmpty();
    // Null when the .fnt file cannot be read.
    static VeLabelBMFont* create(const char* str, const char* fntFile);
    static VeLabelBMFont* createWithWidth(const char* str, const char* fntFile, float width);
    static VeLabelBMFont* createWithOffset(const char* str, const char* fntFile, float width, int alignment,
                                           const VePoint& imageOffset);
    // Drops the cached font configurations (labels keep the ones they use).
    static void purgeCachedData();

    bool init() override;
    // Text and path may be null. Running it again on a label changes its font.
    bool initWithString(const char* str, const char* fntFile, float width, int alignment,
                        const VePoint& imageOffset);

    // Label protocol.
    void setString(const char* newString) override { setString(newString, true); }
    const char* getString() override { return m_sInitialStringUTF8.c_str(); }
    // With the update flag the text becomes the label's text (getString) and is wrapped and
    // aligned; without it only the letters are placed.
    virtual void setString(const char* newString, bool needUpdateLabel);
    virtual void setCString(const char* label) { setString(label, true); }
    virtual void setStringUTF16(const unsigned short* units, bool needUpdateLabel);
    // Places the letters of the text again, then wraps and aligns them.
    virtual void relayout();

    virtual void setAlignment(int alignment);
    virtual void setWidth(float width);
    virtual void setLineBreakWithoutSpace(bool breakWithoutSpace);
    int getAlignment() const { return m_pAlignment; }
    float getWidth() const { return m_fWidth; }
    const std::string& getFntFile() const { return m_sFntFile; }
    VeBMFontConfiguration* getConfiguration() const { return m_pConfiguration; }
    // Empty until the first text.
    const std::vector<unsigned short>& getCurrentText() const { return m_sString; }

    // Colour and opacity: the label always passes its displayed values on to its letters, but
    // tells its own children that it does not cascade, so letters given a colour directly
    // never combine it with the label's. The cascade flags only gate setColor and setOpacity.
    bool isOpacityModifyRGB() override { return m_bIsOpacityModifyRGB; }
    void setOpacityModifyRGB(bool isOpacityModifyRGB) override;
    void updateDisplayedOpacity(unsigned char parentOpacity) override;
    bool isCascadeOpacityEnabled() override { return false; }
    void updateDisplayedColor(const VeColor3B& parentColor) override;
    bool isCascadeColorEnabled() override { return false; }

    // Node overrides: a new scale or anchor wraps and aligns again.
    void setScale(float scale) override;
    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    void setAnchorPoint(const VePoint& point) override;
    void removeChildWithCleanup(VeNode* child, bool cleanup) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    // Kerning between two characters in pixels; 0 without a configuration or an entry.
    int kerningAmount(unsigned short first, unsigned short second) const;

protected:
    // Makes the text the laid-out text and places its letters.
    void placeText(std::vector<unsigned short> text);
    void createLetterSprites();
    void wrapLines();
    void alignLines();
    // The letter tagged `tag`, or null.
    VeSprite* letterAt(int tag) const;

    std::vector<unsigned short> m_sString;        // laid-out text: the caller's plus wrap breaks
    std::string m_sFntFile;
    std::vector<unsigned short> m_sInitialString; // the caller's text
    std::string m_sInitialStringUTF8;
    int m_pAlignment = kVeLabelBMFontAlignCenter;
    float m_fWidth = -1.0f;
    VeBMFontConfiguration* m_pConfiguration = nullptr;
    bool m_bLineBreakWithoutSpaces = false;
    VePoint m_tImageOffset;
    bool m_bIsOpacityModifyRGB = false;
    // Letters by tag, so that placing n letters does not search the children n times. Entries
    // are children of this label; removing a child clears its entry.
    std::vector<VeSprite*> m_letters;
};

} // namespace ve
