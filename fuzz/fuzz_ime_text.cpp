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

// Every byte that is not a continuation byte starts a character; a continuation byte starts
// one of its own only where it completes no well-formed sequence, so the count lies between.
bool countPlausible(ve::VeTextFieldTTF* field) {
    int starts = 0, bytes = 0;
    for (const char* p = field->getString(); *p; ++p, ++bytes)
        if ((static_cast<unsigned char>(*p) & 0xC0) != 0x80) ++starts;
    const int n = field->getCharCount();
    return starts <= n && n <= bytes;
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
        if (!countPlausible(field)) __builtin_trap();
    }
    // Deleting takes one character at a time, as counted, down to nothing.
    for (int left = field->getCharCount(); left > 0; --left) {
        field->deleteBackward();
        if (field->getCharCount() != left - 1) __builtin_trap();
    }
    if (*field->getString() != '\0') __builtin_trap();
    field->detachWithIME();
    field->release();
    ve::VePoolManager::sharedPoolManager()->pop();
    return 0;
}
