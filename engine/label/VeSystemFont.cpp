#include "engine/label/VeSystemFont.h"

#include "engine/core/VeFileUtils.h"
#include "engine/render/VeImage.h"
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

// A font file's bytes, read once per full path: labels are rebuilt often and font files are
// large. A file that cannot be read is reported once and the text takes a substitute font.
std::shared_ptr<const std::vector<std::uint8_t>> fontFileBytes(const std::string& name)
{
    static std::map<std::string, std::shared_ptr<const std::vector<std::uint8_t>>> s_files;
    constexpr size_t kMaxFiles = 8;
    VeFileUtils* files = VeFileUtils::sharedFileUtils();
    const std::string path = files->fullPathForFilename(name.c_str());
    auto found = s_files.find(path);
    if (found != s_files.end()) return found->second;
    unsigned long size = 0;
    unsigned char* data = files->getFileData(path.c_str(), "rb", &size);
    if (!data) {
        // Not remembered: the file may still arrive (a resource update).
        static std::set<std::string> s_reported;
        if (s_reported.size() < 64 && s_reported.insert(name).second)
            std::fprintf(stderr, "label: font file \"%s\" cannot be read; a substitute font is used\n", name.c_str());
        return nullptr;
    }
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(data, data + size);
    std::free(data);
    if (s_files.size() >= kMaxFiles) s_files.clear();
    s_files.emplace(path, bytes);
    return bytes;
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

    style.fontName = request.fontName;
    if (isFontFileName(request.fontName)) {
        style.fontFile = fontFileBytes(request.fontName);
        style.fontName = familyFromFileName(request.fontName);
    }

    platform::TextBitmap bitmap;
    std::string error;
    if (!platform::rasterizeText(request.text, style, bitmap, error)) {
        std::fprintf(stderr, "label: %s\n", error.c_str());
        return false;
    }
    if (bitmap.width == 0 || bitmap.height == 0) return false;
    image.setPixels(bitmap.width, bitmap.height, std::move(bitmap.rgba), true, true);
    return true;
}

} // namespace

void veInstallSystemFontRenderer()
{
    static bool s_installed = false;
    if (s_installed) return;
    s_installed = true;
    VeImage::setTextRenderer(renderText);
}

} // namespace ve
