// Random typing into an attached text field: UTF-8 (valid or not) with newlines and NULs,
// backspaces, secure entry switched on and off, and re-attaching after a newline detached it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/VeAutoreleasePool.h"
#include "engine/core/VeDirector.h"
#include "engine/input/VeIMEDispatcher.h"
#include "engine/text_input/VeTextFieldTTF.h"
#include "fuzz/FuzzSurface.h"

namespace {

bool countMatches(ve::VeTextFieldTTF* field) {
    int n = 0;
    for (const char* p = field->getString(); *p; ++p)
        if ((static_cast<unsigned char>(*p) & 0xC0) != 0x80) ++n;
    return n == field->getCharCount();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!fuzzGLContext()) return 0;

    ve::VeTextFieldTTF* field = ve::VeTextFieldTTF::createWithPlaceHolder("type here", "DejaVu Sans", 12);
    field->retain();
    ve::VeIMEDispatcher* ime = ve::VeIMEDispatcher::sharedDispatcher();
    field->attachWithIME();

    std::size_t i = 0;
    while (i < size) {
        const std::uint8_t op = data[i++];
        switch (op % 8) {
        case 0: ime->dispatchDeleteBackward(); break;
        case 1: field->setSecureTextEntry(!field->isSecureTextEntry()); break;
        case 2: field->attachWithIME(); break;
        default: {
            const std::size_t len = std::min<std::size_t>(op / 8, size - i);
            ime->dispatchInsertText(reinterpret_cast<const char*>(data + i), static_cast<int>(len));
            i += len;
        }
        }
        if (!countMatches(field)) __builtin_trap();
    }
    field->detachWithIME();
    field->release();
    ve::VePoolManager::sharedPoolManager()->pop();
    return 0;
}
