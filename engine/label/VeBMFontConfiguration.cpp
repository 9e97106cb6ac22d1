/*
 * Reads a bitmap font description, one text line at a time, into a table of glyph definitions
 * keyed by character id, a table of kerning amounts keyed by character pair, the padding, the line
 * height and the atlas image path. loadFontConfiguration keeps each parsed configuration in a
 * dictionary shared by all callers under the file name it was given, until purgeFontConfigurations
 * drops them all. Parsing runs create, then initWithFNTfile, then parseConfigFile, which sends
 * each line to a reader chosen by the line's leading words. getFontDef and getKerningAmount read
 * the two tables, and the destructor frees their entries.
 */
#include "engine/label/VeBMFontConfiguration.h"

#include "engine/core/VeDictionary.h"
#include "engine/core/VeFileUtils.h"
#include "engine/core/VeString.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace ve {

namespace {

// Created on the first load and deleted by a purge; after a purge the next load starts a new one.
VeDictionary* s_configurations = nullptr;

// The token of a key ("x="): from the first place the key occurs up to the next blank or the
// end of the line. Only the first occurrence counts, wherever it stands.
bool tokenOf(const std::string& line, const char* key, const char*& value)
{
    const size_t at = line.find(key);
    if (at == std::string::npos) return false;
    // value points into line's own buffer, so it is valid only while that string lives unchanged.
    value = line.c_str() + at + std::strlen(key);
    return true;
}

// The whole number right after the key, clamped to [lo, hi]; anything after it is ignored.
template <class T>
bool numberOf(const std::string& line, const char* key, T& out)
{
    const char* value = nullptr;
    // strtoll skips leading blanks, so without this check a key with an empty value could read the
    // number of the field after it.
    if (!tokenOf(line, key, value) || *value == ' ') return false;
    char* end = nullptr;
    errno = 0;
    long long n = std::strtoll(value, &end, 10);
    if (end == value) return false;
    // For a T of unsigned short, lo is 0 and hi is 65535, so "id=-3" stores 0 and "id=70000"
    // stores 65535.
    const long long lo = std::numeric_limits<T>::min();
    const long long hi = static_cast<long long>(std::numeric_limits<T>::max());
    out = static_cast<T>(n < lo ? lo : n > hi ? hi : n);
    return true;
}

bool floatOf(const std::string& line, const char* key, float& out)
{
    const char* value = nullptr;
    if (!tokenOf(line, key, value) || *value == ' ') return false;
    char* end = nullptr;
    // Floats are taken as strtof reads them, with no clamping, and the decimal point follows the C
    // locale.
    const float f = std::strtof(value, &end);
    if (end == value) return false;
    out = f;
    return true;
}

bool startsWith(const std::string& line, const char* prefix)
{
    // A line shorter than the prefix compares unequal rather than reading past its end.
    return line.compare(0, std::strlen(prefix), prefix) == 0;
}

} // namespace

VeBMFontConfiguration* loadFontConfiguration(const char* fntFile)
{
    if (!fntFile) return nullptr;
    if (!s_configurations) s_configurations = new VeDictionary();
    // A cached configuration is returned without reading the file again; a failed load is not
    // cached, so the next call tries again.
    if (auto* cached = static_cast<VeBMFontConfiguration*>(s_configurations->objectForKey(fntFile))) return cached;
    VeBMFontConfiguration* configuration = VeBMFontConfiguration::create(fntFile);
    if (configuration) s_configurations->setObject(configuration, fntFile);
    return configuration;
}

void purgeFontConfigurations()
{
    if (!s_configurations) return;
    s_configurations->removeAllObjects();
    s_configurations->release();
    s_configurations = nullptr;
}

VeBMFontConfiguration* VeBMFontConfiguration::create(const char* fntFile)
{
    // A failed init releases the object and yields null; success hands back an autoreleased one.
    auto* pRet = new VeBMFontConfiguration();
    if (pRet->initWithFNTfile(fntFile)) {
        pRet->autorelease();
        return pRet;
    }
    pRet->release();
    return nullptr;
}

bool VeBMFontConfiguration::initWithFNTfile(const char* fntFile)
{
    return parseConfigFile(fntFile);
}

VeBMFontConfiguration::~VeBMFontConfiguration()
{
    purgeFontDefDictionary();
    purgeKerningDictionary();
    m_sAtlasName.clear();
}

void VeBMFontConfiguration::purgeFontDefDictionary()
{
    veBMFontDefHashElement *current = nullptr, *tmp = nullptr;
    // HASH_ITER keeps the next element in tmp, so the current one can be unlinked and freed safely
    // during the walk.
    HASH_ITER(hh, m_pFontDefDictionary, current, tmp)
    {
        HASH_DEL(m_pFontDefDictionary, current);
        std::free(current);
    }
}

void VeBMFontConfiguration::purgeKerningDictionary()
{
    veKerningHashElement *current = nullptr, *tmp = nullptr;
    HASH_ITER(hh, m_pKerningDictionary, current, tmp)
    {
        HASH_DEL(m_pKerningDictionary, current);
        std::free(current);
    }
}

const veBMGlyphDef* VeBMFontConfiguration::getFontDef(unsigned int charID) const
{
    veBMFontDefHashElement* element = nullptr;
    // The result points into the table's element and stays valid only until the table is purged.
    HASH_FIND_INT(m_pFontDefDictionary, &charID, element);
    return element ? &element->fontDef : nullptr;
}

int VeBMFontConfiguration::getKerningAmount(unsigned short first, unsigned short second) const
{
    // With no kerning table at all, every pair answers 0, just as a missing pair does.
    if (!m_pKerningDictionary) return 0;
    const int key = kerningKey(first, second);
    veKerningHashElement* element = nullptr;
    HASH_FIND_INT(m_pKerningDictionary, &key, element);
    return element ? element->amount : 0;
}

bool VeBMFontConfiguration::parseConfigFile(const char* controlFile)
{
    if (!controlFile) return false;
    const std::string fullPath = VeFileUtils::sharedFileUtils()->fullPathForFilename(controlFile);
    // A path that cannot be resolved counts the same as an unreadable file: parsing fails.
    VeString* contents = fullPath.empty() ? nullptr : VeString::createWithContentsOfFile(fullPath.c_str());
    if (!contents) return false;

    // The text ends at the first zero byte.
    const std::string& all = contents->getString();
    // When there is no zero byte, find returns npos and substr keeps the whole text.
    const std::string text = all.substr(0, all.find('\0'));
    size_t pos = 0;
    int lineNumber = 0;
    while (pos < text.size()) {
        const size_t feed = text.find('\n', pos);
        // A last line without a newline is still read; pos then passes the end and the loop stops.
        const size_t end = feed == std::string::npos ? text.size() : feed;
        const std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;

        // The order of the tests matters: "chars c" must be tested before "char", which would
        // match it too.
        if (startsWith(line, "info face")) {
            readInfoLine(line);
        } else if (startsWith(line, "common lineHeight")) {
            readCommonLine(line);
        } else if (startsWith(line, "page id")) {
            readPageLine(line, controlFile);
        } else if (startsWith(line, "chars c")) {
            // The character count: the table grows as characters come.
        } else if (startsWith(line, "char")) {
            veBMGlyphDef def;
            // lineNumber already counts the skipped line, so the message names it.
            if (!readCharLine(line, def)) {
                std::fprintf(stderr, "bitmap font %s line %d: character without an id skipped\n", controlFile,
                             lineNumber);
                continue;
            }
            veBMFontDefHashElement* element = nullptr;
            HASH_FIND_INT(m_pFontDefDictionary, &def.charID, element);
            if (!element) {
                // Entries are zeroed by calloc and freed with free in the purge methods; running
                // out of memory exits the program.
                element = static_cast<veBMFontDefHashElement*>(std::calloc(1, sizeof(veBMFontDefHashElement)));
                if (!element) std::exit(-1);
                element->key = def.charID;
                HASH_ADD_INT(m_pFontDefDictionary, key, element);
            }
            // A character listed again: the definition read last wins.
            element->fontDef = def;
            // The set holds each id once, however often the character is listed.
            m_pCharacterSet.insert(def.charID);
        } else if (startsWith(line, "kerning first")) {
            readKerningLine(line);
        }
    }
    return true;
}

void VeBMFontConfiguration::readInfoLine(const std::string& line)
{
    // padding=top,right,bottom,left
    const char* value = nullptr;
    if (!tokenOf(line, "padding=", value)) return;
    // "padding=1,2,3,4" sets top 1, right 2, bottom 3, left 4; "padding=1,2" sets only top and
    // right and leaves the others as they were.
    int* fields[4] = {&m_tPadding.top, &m_tPadding.right, &m_tPadding.bottom, &m_tPadding.left};
    for (int* field : fields) {
        char* end = nullptr;
        const long long n = std::strtoll(value, &end, 10);
        if (end == value || *value == ' ') return;
        *field = static_cast<int>(n < std::numeric_limits<int>::min()   ? std::numeric_limits<int>::min()
                                  : n > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                                        : n);
        // Any separator other than a comma ends the list, leaving the remaining fields untouched.
        if (*end != ',') return;
        value = end + 1;
    }
}

void VeBMFontConfiguration::readCommonLine(const std::string& line)
{
    // Without a lineHeight value the height keeps whatever it held before.
    numberOf(line, "lineHeight=", m_nCommonHeight);
}

void VeBMFontConfiguration::readPageLine(const std::string& line, const char* fntFile)
{
    // The name lies between the first two double quotes, e.g. file="font.png" gives font.png,
    // resolved relative to the description file.
    const size_t open = line.find('"');
    const size_t close = open == std::string::npos ? std::string::npos : line.find('"', open + 1);
    if (close == std::string::npos) {
        std::fprintf(stderr, "bitmap font %s: page line without a quoted file name skipped\n", fntFile);
        return;
    }
    const std::string file = line.substr(open + 1, close - open - 1);
    // One page only: a later page line replaces the earlier one.
    m_sAtlasName = VeFileUtils::sharedFileUtils()->fullPathFromRelativeFile(file.c_str(), fntFile);
}

bool VeBMFontConfiguration::readCharLine(const std::string& line, veBMGlyphDef& def)
{
    // Only the id is required; each missing field keeps the value def already held.
    if (!numberOf(line, "id=", def.charID)) return false;
    floatOf(line, "x=", def.rect.origin.x);
    floatOf(line, "y=", def.rect.origin.y);
    floatOf(line, "width=", def.rect.size.width);
    floatOf(line, "height=", def.rect.size.height);
    numberOf(line, "xoffset=", def.xOffset);
    numberOf(line, "yoffset=", def.yOffset);
    numberOf(line, "xadvance=", def.xAdvance);
    return true;
}

void VeBMFontConfiguration::readKerningLine(const std::string& line)
{
    int first = 0, second = 0, amount = 0;
    // Both characters of the pair are required; a missing amount counts as 0.
    if (!numberOf(line, "first=", first) || !numberOf(line, "second=", second)) {
        std::fprintf(stderr, "bitmap font: kerning line without a pair skipped\n");
        return;
    }
    numberOf(line, "amount=", amount);
    const int key = kerningKey(static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(second));
    veKerningHashElement* element = nullptr;
    HASH_FIND_INT(m_pKerningDictionary, &key, element);
    if (!element) {
        element = static_cast<veKerningHashElement*>(std::calloc(1, sizeof(veKerningHashElement)));
        if (!element) std::exit(-1);
        element->key = key;
        HASH_ADD_INT(m_pKerningDictionary, key, element);
    }
    // A pair listed again: the amount read last wins.
    element->amount = amount;
}

} // namespace ve
