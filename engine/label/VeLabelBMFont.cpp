/*
 * Builds bitmap-font labels and lays out their letters. initWithString takes a shared
 * configuration from the font cache, retains it, loads its page image as the batch texture (or a
 * blank one when it cannot), then sets the text. A text set with the update flag is stored as the
 * caller's text, and relayout runs three steps in order: placeText hides every child and places
 * the letters of the text, wrapLines rebuilds the text with line breaks when a width is set, and
 * alignLines shifts each line for centre or right alignment. The letter table maps each text index
 * to its sprite, and the two removal overrides keep it in step with the children.
 */
#include "engine/label/VeLabelBMFont.h"

#include "engine/core/VeArray.h"
#include "engine/core/VeDirector.h"
#include "engine/label/VeBMFontConfiguration.h"
#include "engine/render/VeSprite.h"
#include "engine/render/VeTexture2D.h"
#include "engine/render/VeTextureAtlas.h"
#include "engine/render/VeTextureCache.h"
#include "engine/support/VeUTF8.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ve {

namespace {

// Shared by the factories: a label whose init fails is released and null is returned; a label that
// succeeds is handed back autoreleased.
template <class Init>
VeLabelBMFont* make(Init init)
{
    auto* pRet = new VeLabelBMFont();
    if (init(pRet)) {
        pRet->autorelease();
        return pRet;
    }
    pRet->release();
    return nullptr;
}

// Font metrics are in pixels of the page image; dividing by this factor gives node units, so at a
// factor of 2 a 40-pixel glyph is 20 units wide.
float contentScale()
{
    return VeDirector::sharedDirector()->getContentScaleFactor();
}

} // namespace

VeLabelBMFont* VeLabelBMFont::createEmpty()
{
    return make([](VeLabelBMFont* l) { return l->init(); });
}

// A width of -1 turns wrapping off, because relayout wraps only when the width is above 0.
VeLabelBMFont* VeLabelBMFont::create(const char* str, const char* fntFile)
{
    return make([&](VeLabelBMFont* l) {
        return l->initWithString(str, fntFile, -1.0f, kVeLabelBMFontAlignLeft, VePoint(0, 0));
    });
}

VeLabelBMFont* VeLabelBMFont::createWithWidth(const char* str, const char* fntFile, float width)
{
    return make([&](VeLabelBMFont* l) {
        return l->initWithString(str, fntFile, width, kVeLabelBMFontAlignLeft, VePoint(0, 0));
    });
}

VeLabelBMFont* VeLabelBMFont::createWithOffset(const char* str, const char* fntFile, float width, int alignment,
                                               const VePoint& imageOffset)
{
    return make([&](VeLabelBMFont* l) { return l->initWithString(str, fntFile, width, alignment, imageOffset); });
}

void VeLabelBMFont::purgeCachedData()
{
    purgeFontConfigurations();
}

VeLabelBMFont::~VeLabelBMFont()
{
    VE_SAFE_RELEASE(m_pConfiguration);
}

// With no text and no path the label has no configuration and a blank texture, so it draws nothing
// until initWithString is run again with a font.
bool VeLabelBMFont::init()
{
    return initWithString(nullptr, nullptr, -1.0f, kVeLabelBMFontAlignLeft, VePoint(0, 0));
}

bool VeLabelBMFont::initWithString(const char* str, const char* fntFile, float width, int alignment,
                                   const VePoint& imageOffset)
{
    VeTexture2D* texture = nullptr;
    if (fntFile) {
        VeBMFontConfiguration* configuration = loadFontConfiguration(fntFile);
        if (!configuration) {
            std::fprintf(stderr, "bitmap font: %s cannot be read\n", fntFile);
            return false;
        }
        // The new configuration is retained before the old one is released, so re-initialising
        // with the same path, where the cache returns the same object, never releases it while it
        // is still in use.
        configuration->retain();
        VE_SAFE_RELEASE(m_pConfiguration);
        m_pConfiguration = configuration;
        m_sFntFile = fntFile;
        // A page image that cannot be loaded is only reported; the blank texture below lets the
        // label still be created, with letters placed but showing nothing.
        texture = VeTextureCache::instance()->addImage(m_pConfiguration->getAtlasName().c_str());
        if (!texture)
            std::fprintf(stderr, "bitmap font %s: page image \"%s\" cannot be loaded\n", fntFile,
                         m_pConfiguration->getAtlasName().c_str());
    }
    if (!texture) {
        texture = new VeTexture2D();
        texture->autorelease();
    }
    if (!str) str = "";

    // A texture atlas already exists only when the batch node was set up by an earlier init, so
    // this branch changes the font of a label that is in use.
    if (getTextureAtlas()) {
        // A new font for a label in use: letters cut from the old page go, the new page comes.
        removeAllChildrenWithCleanup(true);
        setTexture(texture);
    } else if (!initWithTexture(texture, static_cast<unsigned int>(std::strlen(str)))) {
        return false;
    }

    m_fWidth = width;
    m_pAlignment = alignment;
    resetColorAndOpacity();
    m_bCascadeOpacityEnabled = true;
    m_bCascadeColorEnabled = true;
    setContentSize(VeSize(0, 0));
    // Letters made later copy this flag, so they follow whether the page texture has premultiplied
    // alpha.
    m_bIsOpacityModifyRGB = texture->hasPremultipliedAlpha();
    // The base setter is called on purpose: the override would run relayout before the image
    // offset below and the text are set.
    VeNode::setAnchorPoint(VePoint(0.5f, 0.5f));
    m_tImageOffset = imageOffset;
    // Placed last, because the layout reads the width, alignment and offset set above.
    setString(str, true);
    return true;
}

void VeLabelBMFont::setString(const char* newString, bool needUpdateLabel)
{
    if (!newString) newString = "";
    // Only an update changes what getString returns; a call without it leaves the label's text as
    // it was.
    if (needUpdateLabel) m_sInitialStringUTF8 = newString;
    // The converted buffer is freed with free below; null is taken as a failed allocation and
    // leaves the label unchanged.
    unsigned short* units = utf8ToUtf16(newString);
    if (!units) {
        std::fprintf(stderr, "bitmap font label: out of memory for a text of %zu bytes\n", std::strlen(newString));
        return;
    }
    setStringUTF16(units, needUpdateLabel);
    std::free(units);
}

void VeLabelBMFont::setStringUTF16(const unsigned short* units, bool needUpdateLabel)
{
    std::vector<unsigned short> copy = units ? utf16ToVector(units) : std::vector<unsigned short>();
    if (needUpdateLabel) {
        m_sInitialString = std::move(copy);
        // relayout places the letters of the new text at once; placing the old text first
        // would only be undone.
        relayout();
        return;
    }
    // Without the update flag the caller's text is kept, so the next relayout (after setWidth, a
    // new scale and so on) puts that text back in place of this one.
    placeText(std::move(copy));
}

void VeLabelBMFont::placeText(std::vector<unsigned short> text)
{
    m_sString = std::move(text);
    VeObject* child = nullptr;
    // Every child is hidden first; createLetterSprites shows only those it places, so letters
    // beyond the new text stay hidden children, ready for reuse.
    VEARRAY_FOREACH(m_pChildren, child) { static_cast<VeNode*>(child)->setVisible(false); }
    createLetterSprites();
}

int VeLabelBMFont::kerningAmount(unsigned short first, unsigned short second) const
{
    return m_pConfiguration ? m_pConfiguration->getKerningAmount(first, second) : 0;
}

// A negative tag, a tag past the table or an entry cleared by a removal all give null.
VeSprite* VeLabelBMFont::letterAt(int tag) const
{
    return tag >= 0 && static_cast<size_t>(tag) < m_letters.size() ? m_letters[tag] : nullptr;
}

void VeLabelBMFont::createLetterSprites()
{
    // Without a font there is nothing to place a letter with.
    if (m_sString.empty() || !m_pConfiguration) {
        setContentSize(VeSize(0, 0));
        return;
    }
    const float s = contentScale();
    const int h = m_pConfiguration->getCommonHeight();
    const size_t n = m_sString.size();
    // The last unit is left out of the count so that a trailing line feed adds no line: "ab\n" has
    // 1 line, "a\nb" has 2. The empty check above makes end() - 1 valid.
    const int lines = 1 + static_cast<int>(std::count(m_sString.begin(), m_sString.end() - 1, '\n'));

    int nextX = 0;
    // Lines go down from the top: with a line height of 32 and 3 lines the pen starts at y 64,
    // then 32, then 0.
    int nextY = h * (lines - 1);
    // 0xFFFF stands for "no previous letter", so the first letter of the text and of each line
    // gets no kerning.
    unsigned short prev = 0xFFFF;
    int longestLine = 0;
    const veBMGlyphDef* lastDef = nullptr;
    VeTexture2D* texture = getTexture();
    // The table only grows, so sprites made for a longer text are kept for later texts.
    if (m_letters.size() < n) m_letters.resize(n, nullptr);

    for (size_t i = 0; i < n; ++i) {
        const unsigned short c = m_sString[i];
        if (c == '\n') {
            // Kerning pairs letters of one line: the first letter of the next line has none.
            nextX = 0;
            nextY -= h;
            prev = 0xFFFF;
            continue;
        }
        // A character the font lacks moves neither the pen nor the previous letter, so kerning
        // then pairs the letters on either side of it.
        if (!m_pConfiguration->hasCharacter(c)) continue;
        const int kerning = kerningAmount(prev, c);
        const veBMGlyphDef* def = m_pConfiguration->getFontDef(c);
        if (!def) continue;

        VeRect rect(def->rect.origin.x / s, def->rect.origin.y / s, def->rect.size.width / s,
                    def->rect.size.height / s);
        // The offset is added after scaling, so it is in node units, not pixels.
        rect.origin.x += m_tImageOffset.x;
        rect.origin.y += m_tImageOffset.y;

        const int tag = static_cast<int>(i);
        VeSprite* letter = m_letters[i];
        if (letter) {
            letter->setVisible(true);
        } else {
            letter = new VeSprite();
            letter->initWithTextureRect(texture, rect);
            // Tag and z-order are both the index, which is what letterAt and the wrap and align
            // passes look up. The release after adding drops the creation reference, so the sprite
            // lives as a child and the table holds a plain pointer.
            addChildWithZOrderAndTag(letter, tag, tag);
            letter->release();
            m_letters[i] = letter;
            letter->setOpacityModifyRGB(m_bIsOpacityModifyRGB);
            letter->updateDisplayedColor(m_tDisplayedColor);
            letter->updateDisplayedOpacity(m_cDisplayedOpacity);
        }
        // Set again for a reused sprite too, because index i may now hold a different character.
        letter->setTextureRectRotated(rect, false, rect.size);

        // Positions are glyph centres in pixels: pen 10, xOffset 1, width 20 and kerning -2 give
        // 10 + 1 + 10 - 2 = 19.
        const float x = nextX + def->xOffset + def->rect.size.width / 2.0f + kerning;
        // The height is scaled back to pixels here: line top 32, yOffset 4 and a 20-pixel glyph
        // give 32 - 4 - 10 = 18.
        const float y = nextY + h - def->yOffset - rect.size.height * s / 2.0f;
        letter->setPosition(VePoint(x / s, y / s));

        nextX += def->xAdvance + kerning;
        prev = c;
        // The widest pen position over all lines gives the label width.
        longestLine = std::max(longestLine, nextX);
        lastDef = def;
    }

    float width = static_cast<float>(longestLine);
    // When the last placed glyph is wider than its advance, the width grows by the difference so
    // that its right edge stays inside the content size.
    if (lastDef && lastDef->xAdvance < lastDef->rect.size.width)
        width += lastDef->rect.size.width - lastDef->xAdvance;
    // The height is one line height per line, converted to node units.
    setContentSize(VeSize(width / s, static_cast<float>(h * lines) / s));
}

void VeLabelBMFont::relayout()
{
    // Always starts again from the caller's text, so line breaks added by an earlier wrap never
    // pile up.
    placeText(m_sInitialString);
    if (m_fWidth > 0) wrapLines();
    if (m_pAlignment == kVeLabelBMFontAlignCenter || m_pAlignment == kVeLabelBMFontAlignRight) alignLines();
}

void VeLabelBMFont::wrapLines()
{
    // Walks the letters in tag order, each measured from where its line started, and builds
    // the text again with line breaks where a letter would cross the width. Units without a
    // letter (line feeds, characters the font lacks) are carried over where they stood.
    const std::vector<unsigned short> text = m_sString;
    const size_t n = text.size();
    // Positions and sizes are multiplied by the horizontal scale, so the width is compared with
    // what is drawn.
    const float k = getScaleX();
    std::vector<unsigned short> result, word;
    // -1 means "not set yet".
    float startOfWord = -1, startOfLine = -1;
    bool startWord = false, startLine = false, lineHasLetters = false;

    auto breakLine = [&] {
        utf16TrimTrailingSpace(word);
        word.push_back('\n');
        result.insert(result.end(), word.begin(), word.end());
        word.clear();
        startWord = startLine = lineHasLetters = false;
        startOfWord = startOfLine = -1;
    };
    auto endWord = [&](unsigned short blank) {
        word.push_back(blank);
        result.insert(result.end(), word.begin(), word.end());
        word.clear();
        startWord = false;
        startOfWord = -1;
    };
    auto carry = [&](unsigned short c) {
        if (c == '\n') breakLine();
        else if (isUnicodeSpace(c)) endWord(c);
        else word.push_back(c);
    };

    // i lags behind tag: units between them have no visible letter and go through carry, which
    // keeps line feeds as breaks and blanks as word ends.
    size_t i = 0; // next unit of the text not yet carried over
    for (size_t tag = 0; tag < n;) {
        VeSprite* letter = letterAt(static_cast<int>(tag));
        if (!letter || !letter->isVisible()) {
            ++tag;
            continue;
        }
        for (; i < tag; ++i) carry(text[i]);
        const unsigned short c = text[tag];
        // With a width of 20, scale 1 and anchor x 0.5, half is 10 and the letter covers its
        // position ±10.
        const float half = letter->getContentSize().width * k * letter->getAnchorPoint().x;
        const float left = letter->getPositionX() * k - half;
        const float right = letter->getPositionX() * k + half;
        if (!startWord) {
            startOfWord = left;
            startWord = true;
        }
        if (!startLine) {
            startOfLine = startOfWord;
            startLine = true;
        }
        if (isUnicodeSpace(c)) {
            endWord(c);
        } else if (right - startOfLine <= m_fWidth) {
            word.push_back(c);
        } else if (m_bLineBreakWithoutSpaces) {
            // A letter wider than the whole width stays on its own line; anything else starts
            // a new line and is measured again there.
            if (lineHasLetters) {
                breakLine();
                // The tag does not advance: after the break the same letter is measured again as
                // the first letter of a new line.
                continue;
            }
            word.push_back(c);
        } else {
            // The word moves whole to the next line, unless it is the line's first word.
            word.push_back(c);
            // The pending word is not yet in result, so the line feed goes at the end of result
            // and the whole word lands on the next line. Resetting startLine makes the next letter
            // measure the new line from where this word began.
            if (utf16FindLastNotChar(result, ' ') >= 0) {
                utf16TrimTrailingSpace(result);
                if (!result.empty()) result.push_back('\n');
            } else {
                result.clear();
            }
            startLine = false;
            startOfLine = -1;
        }
        lineHasLetters = true;
        // This letter's own unit is handled, so carrying resumes after it.
        i = ++tag;
    }
    result.insert(result.end(), word.begin(), word.end());
    // Units after the last visible letter are copied as they stand.
    result.insert(result.end(), text.begin() + static_cast<long>(i), text.end());
    // The letters are placed again with the new breaks, which is what alignLines then measures.
    placeText(std::move(result));
}

void VeLabelBMFont::alignLines()
{
    const float width = getContentSize().width;
    const size_t n = m_sString.size();
    size_t start = 0;
    // end == n closes the last line, which has no line feed after it.
    for (size_t end = 0; end <= n; ++end) {
        if (end < n && m_sString[end] != '\n') continue;
        // The line's last letter is its last drawn character; characters the font lacks at
        // the end of a line do not count.
        VeSprite* last = nullptr;
        for (size_t t = end; t > start && !last; --t) {
            VeSprite* letter = letterAt(static_cast<int>(t - 1));
            if (letter && letter->isVisible()) last = letter;
        }
        if (last) {
            // The right edge of the line is its last letter's centre plus half its width. With a
            // label width of 100 and a line width of 60, right alignment shifts by 40 and centring
            // by 20.
            const float lineWidth = last->getPositionX() + last->getContentSize().width / 2.0f;
            const float shift =
                m_pAlignment == kVeLabelBMFontAlignRight ? width - lineWidth : width / 2.0f - lineWidth / 2.0f;
            if (shift != 0) {
                for (size_t t = start; t < end; ++t) {
                    VeSprite* letter = letterAt(static_cast<int>(t));
                    if (letter && letter->isVisible())
                        letter->setPosition(VePoint(letter->getPositionX() + shift, letter->getPositionY()));
                }
            }
        }
        // Moves past the line feed.
        start = end + 1;
    }
}

void VeLabelBMFont::setAlignment(int alignment)
{
    m_pAlignment = alignment;
    // Each setter lays the text out again at once.
    relayout();
}

void VeLabelBMFont::setWidth(float width)
{
    m_fWidth = width;
    relayout();
}

void VeLabelBMFont::setLineBreakWithoutSpace(bool breakWithoutSpace)
{
    m_bLineBreakWithoutSpaces = breakWithoutSpace;
    relayout();
}

void VeLabelBMFont::updateDisplayedColor(const VeColor3B& parentColor)
{
    m_tDisplayedColor.r = veModulateChannel(m_tRealColor.r, parentColor.r);
    m_tDisplayedColor.g = veModulateChannel(m_tRealColor.g, parentColor.g);
    m_tDisplayedColor.b = veModulateChannel(m_tRealColor.b, parentColor.b);
    // The modulated colour is pushed to the letters whatever the cascade flags say.
    veCascadeColorToChildren(this, m_tDisplayedColor);
}

void VeLabelBMFont::updateDisplayedOpacity(unsigned char parentOpacity)
{
    m_cDisplayedOpacity = veModulateChannel(m_cRealOpacity, parentOpacity);
    veCascadeOpacityToChildren(this, m_cDisplayedOpacity);
}

void VeLabelBMFont::setOpacityModifyRGB(bool isOpacityModifyRGB)
{
    m_bIsOpacityModifyRGB = isOpacityModifyRGB;
    VeObject* child = nullptr;
    VEARRAY_FOREACH(m_pChildren, child)
    {
        if (auto* rgba = dynamic_cast<VeRGBAProtocol*>(child)) rgba->setOpacityModifyRGB(isOpacityModifyRGB);
    }
}

void VeLabelBMFont::setScale(float scale)
{
    VeRGBAImpl::setScale(scale);
    // The scale changes the widths measured in wrapLines, so the text is laid out again.
    relayout();
}

void VeLabelBMFont::setScaleX(float scaleX)
{
    VeRGBAImpl::setScaleX(scaleX);
    relayout();
}

void VeLabelBMFont::setScaleY(float scaleY)
{
    VeRGBAImpl::setScaleY(scaleY);
    relayout();
}

void VeLabelBMFont::setAnchorPoint(const VePoint& point)
{
    // An unchanged anchor returns early and skips a full relayout.
    if (point.equals(getAnchorPoint())) return;
    VeRGBAImpl::setAnchorPoint(point);
    relayout();
}

void VeLabelBMFont::removeChildWithCleanup(VeNode* child, bool cleanup)
{
    const int tag = child ? child->getTag() : -1;
    // The entry is cleared only when it holds this very child, so removing any other child leaves
    // the table alone.
    if (letterAt(tag) == child) m_letters[tag] = nullptr;
    VeRGBAImpl::removeChildWithCleanup(child, cleanup);
}

void VeLabelBMFont::removeAllChildrenWithCleanup(bool cleanup)
{
    // Every child is about to go, so every entry goes too.
    m_letters.clear();
    VeRGBAImpl::removeAllChildrenWithCleanup(cleanup);
}

} // namespace ve
