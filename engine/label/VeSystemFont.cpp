#include "engine/label/VeSystemFont.h"

#include "engine/core/VeFileUtils.h"
#include "engine/render/VeImage.h"
#include "engine/render/VeRenderSupport.h"
#include "platform/files/FileSystem.h"
#include "platform/font/TextRasterizer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ve {

namespace {

bool isFontFileName(const std::string& name)
{
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* ext : {".ttf", ".ttc", ".otf"}) {
        const size_t n = std::char_traits<char>::length(ext);
        if (lower.size() > n && lower.compare(lower.size() - n, n, ext) == 0) return true;
    }
    return false;
}

// "fonts/stxihei.ttf" -> "stxihei": the family to ask for when the file itself is missing.
std::string familyFromFileName(const std::string& name)
{
    const size_t slash = name.rfind('/');
    std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    const size_t dot = base.rfind('.');
    return dot == std::string::npos ? base : base.substr(0, dot);
}

} // namespace

// Font files are large (a CJK font is over a megabyte) and labels are rebuilt often, so a
// font's bytes are read once and shared: by path while the file stays the same, and between
// names whose files hold the same bytes (the same file reached by two names, or two copies),
// so that the text rasterizer also opens one face for them. A file that cannot be read is
// reported once and the text takes a substitute font.
std::shared_ptr<const platform::FileBytes> veFontFileBytes(const std::string& name)
{
    struct Loaded {
        platform::FileStamp stamp;
        std::shared_ptr<const platform::FileBytes> bytes;
    };
    static std::map<std::string, Loaded> s_byPath;
    constexpr size_t kMaxFiles = 8;
    VeFileUtils* files = VeFileUtils::sharedFileUtils();
    const std::string path = files->fullPathForFilename(name.c_str());

    platform::FileStamp stamp;
    const bool exists = platform::fileStamp(path, stamp);
    if (auto found = s_byPath.find(path); exists && found != s_byPath.end() && found->second.stamp == stamp)
        return found->second.bytes;

    // Another name for a file already loaded, or a copy of one: compared without a new block.
    if (exists) {
        for (const auto& [otherPath, loaded] : s_byPath) {
            const bool sameFile = loaded.stamp == stamp;
            if (sameFile || (loaded.stamp.size == stamp.size &&
                             platform::fileHoldsBytes(path, loaded.bytes->data(), loaded.bytes->size()))) {
                auto bytes = loaded.bytes;  // kept before the clear below may drop the entry
                if (s_byPath.size() >= kMaxFiles) s_byPath.clear();
                s_byPath[path] = Loaded{stamp, bytes};
                return bytes;
            }
        }
    }

    bool tooLarge = false;
    platform::FileStamp readStamp;
    platform::FileBytes read = files->getFileBytes(path.c_str(), VeFileUtils::kMaxFileBytes, &tooLarge, &readStamp);
    if (!read.data()) {
        // Not remembered: the file may still arrive (a resource update).
        static std::set<std::string> s_reported;
        if (s_reported.size() < 64 && s_reported.insert(name).second)
            std::fprintf(stderr, "label: font file \"%s\" cannot be read%s; a substitute font is used\n", name.c_str(),
                         tooLarge ? " (too large)" : "");
        return nullptr;
    }
    auto bytes = std::make_shared<const platform::FileBytes>(std::move(read));
    if (s_byPath.size() >= kMaxFiles) s_byPath.clear();
    s_byPath[path] = Loaded{readStamp, bytes};
    return bytes;
}

namespace {

// A font named by a file is drawn from the file's bytes, with the file's name as the family its
// missing characters are looked up for.
void setFont(platform::TextStyle& style, const std::string& fontName)
{
    style.fontName = fontName;
    if (isFontFileName(fontName)) {
        style.fontFile = veFontFileBytes(fontName);
        style.fontName = familyFromFileName(fontName);
    }
}

// The pixel size a label of the font size draws at (VeLabelTTF::makeFontDefinition).
int labelPixelSize(float fontSize, float scale)
{
    const float size = fontSize * scale;
    return size > 0.0f ? static_cast<int>(std::min(size, 65536.0f)) : 0;
}

platform::TextStyle measureStyle(const std::string& fontName, float fontSize, float scale)
{
    platform::TextStyle style;
    setFont(style, fontName);
    style.pixelSize = labelPixelSize(fontSize, scale);
    return style;
}

platform::TextAlignH horizontal(int mask)
{
    switch (mask & 0x0F) {
    case 1: return platform::TextAlignH::Left;
    case 3: return platform::TextAlignH::Center;
    default: return platform::TextAlignH::Right;
    }
}

platform::TextAlignV vertical(int mask)
{
    switch ((mask >> 4) & 0x0F) {
    case 3: return platform::TextAlignV::Center;
    case 2: return platform::TextAlignV::Bottom;
    default: return platform::TextAlignV::Top;
    }
}

bool renderText(const VeTextRenderRequest& request, VeImage& image)
{
    platform::TextStyle style;
    style.pixelSize = request.fontSize;
    style.boxWidth = std::max(0, request.width);
    style.boxHeight = std::max(0, request.height);
    style.alignH = horizontal(request.alignMask);
    style.alignV = vertical(request.alignMask);
    style.r = request.tintR;
    style.g = request.tintG;
    style.b = request.tintB;
    style.shadow = request.shadow;
    style.shadowOffsetX = request.shadowOffsetX;
    style.shadowOffsetY = request.shadowOffsetY;
    style.shadowOpacity = request.shadowOpacity;
    style.shadowBlur = request.shadowBlur;
    style.stroke = request.stroke;
    style.strokeR = request.strokeR;
    style.strokeG = request.strokeG;
    style.strokeB = request.strokeB;
    style.strokeSize = request.strokeSize;
    style.tintR = request.colourTextTintR;
    style.tintG = request.colourTextTintG;
    style.tintB = request.colourTextTintB;
    switch (request.colourGlyphs) {
    case VeColourGlyphs::DecodeAll: style.colourDecoding = platform::ColourGlyphDecoding::All; break;
    case VeColourGlyphs::DecodeInFrame: style.colourDecoding = platform::ColourGlyphDecoding::FrameBudget; break;
    case VeColourGlyphs::KeptOnly: style.colourDecoding = platform::ColourGlyphDecoding::None; break;
    }
    style.frame = request.frame;

    setFont(style, request.fontName);

    platform::TextBitmap bitmap;
    std::string error;
    if (!platform::rasterizeText(request.text, style, bitmap, error)) {
        std::fprintf(stderr, "label: %s\n", error.c_str());
        return false;
    }
    if (bitmap.width == 0 || bitmap.height == 0) return false;
    image.setPixels(bitmap.width, bitmap.height, std::move(bitmap.rgba), true, true);
    image.setTextGlyphs(VeTextGlyphs{bitmap.colourGlyphs, bitmap.colourGlyphsLeft});
    return true;
}

} // namespace

VeFontMetrics::VeFontMetrics(const std::string& fontName, float fontSize)
    : m_fontName(fontName), m_fontSize(fontSize), m_scale(veContentScaleFactor()),
      m_measure(measureStyle(fontName, fontSize, m_scale))
{
}

float VeFontMetrics::charWidth(char32_t cp) const { return static_cast<float>(m_measure.advance(cp)) / m_scale; }

float VeFontMetrics::textWidth(const std::string& utf8) const
{
    return static_cast<float>(m_measure.textWidth(utf8)) / m_scale;
}

void VeFontMetrics::refresh()
{
    m_scale = veContentScaleFactor();
    m_measure = platform::TextMeasure(measureStyle(m_fontName, m_fontSize, m_scale));
}

void veInstallSystemFontRenderer()
{
    static bool s_installed = false;
    if (s_installed) return;
    s_installed = true;
    VeImage::setTextRenderer(renderText);
}

} // namespace ve
