// Arbitrary bytes as a bitmap-font description: read, then look up every character it
// defines and the kerning between neighbours, as a label would.
#include <cstddef>
#include <cstdint>

#include "engine/core/VeAutoreleasePool.h"
#include "engine/label/VeBMFontConfiguration.h"
#include "fuzz/ScratchFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScratchFile scratch("fuzz_fnt", ".fnt");
    if (!scratch.write(data, size)) return 0;

    if (ve::VeBMFontConfiguration* font = ve::VeBMFontConfiguration::create(scratch.path().c_str())) {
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
