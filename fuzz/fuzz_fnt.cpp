// Arbitrary bytes as a bitmap-font description: read, then look up every character it
// defines and the kerning between neighbours, as a label would.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/core/VeAutoreleasePool.h"
#include "engine/label/VeBMFontConfiguration.h"

namespace {

struct ScratchFile {
    std::string path = "/tmp/fuzz_fnt_" + std::to_string(getpid()) + ".fnt";
    ~ScratchFile() { std::remove(path.c_str()); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScratchFile scratch;
    std::FILE* f = std::fopen(scratch.path.c_str(), "wb");
    if (f == nullptr) return 0;
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);

    if (ve::VeBMFontConfiguration* font = ve::VeBMFontConfiguration::create(scratch.path.c_str())) {
        unsigned int previous = 0xFFFF;
        for (unsigned int id : font->getCharacterSet()) {
            if (const ve::veBMGlyphDef* def = font->getFontDef(id)) (void)def->xAdvance;
            (void)font->getKerningAmount(static_cast<unsigned short>(previous), static_cast<unsigned short>(id));
            previous = id;
        }
        (void)font->getAtlasName();
    }
    ve::VePoolManager::sharedPoolManager()->pop();
    return 0;
}
