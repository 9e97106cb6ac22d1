// Arbitrary bytes as a font file in the resources (a resource update can replace one): a label's
// text drawn in it through the engine's system-font renderer, which reads the file and opens it
// as a FreeType face. The first byte picks the size and the effects; the text mixes Latin, CJK
// and characters no font has, so fallback faces are asked for too. Drawing fails cleanly or
// gives a bitmap within the largest text bitmap.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/VeAutoreleasePool.h"
#include "engine/label/VeSystemFont.h"
#include "engine/render/VeImage.h"
#include "fuzz/ScratchFile.h"
#include "platform/font/TextRasterizer.h"

namespace {
const char kText[] = "Ag\xE4\xB8\xAD\xE6\x96\x87 fi\xF0\x9F\x98\x80\n~";
}

// The font machinery's one-time set-up (fontconfig's configuration and caches) happens before
// the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ve::veInstallSystemFontRenderer();
    ve::VeImage image;
    image.initWithStringShadowStroke(kText, 0, 0, 0x33, "DejaVu Sans", 12, 1, 1, 1, false, 0, 0, 0, 0, false, 0, 0, 0, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const ScratchDir dir("velm_fuzz_font");
    static unsigned long serial = 0;
    if (size < 1 || size > (1u << 20)) return 0;
    const std::uint8_t mode = data[0];
    ++data;
    --size;
    // Font files are read once per name: each input gets a name of its own.
    const std::string path = dir.path() + "/font" + std::to_string(serial++) + ".ttf";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);

    ve::VeImage image;
    const int fontSize = 4 + (mode & 0x1F) * 3;
    const bool effects = (mode & 0x20) != 0;
    const int box = (mode & 0x40) ? 64 : 0;
    if (image.initWithStringShadowStroke(kText, box, box, 0x33,
                                         path.c_str(), fontSize, 1, 1, 1, effects, 2, -2, 0.5f, 1, effects, 0,
                                         0, 0, 1)) {
        if (image.getWidth() == 0 || image.getHeight() == 0 ||
            image.getWidth() > ve::platform::kMaxTextBitmapSide || image.getHeight() > ve::platform::kMaxTextBitmapSide)
            std::abort();
    }
    std::remove(path.c_str());
    ve::VePoolManager::sharedPoolManager()->pop();
    return 0;
}
