// Measures and converts arbitrary bytes, bounded by a zero, by a maximum, or both; ASan
// catches any read past the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/support/VeUTF8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Exactly the input, no terminator: only a maximum within it is safe.
    std::vector<char> raw(data, data + size);
    const int max = static_cast<int>(size);
    if (size > 0) {
        const long n = ve::utf8Length(raw.data(), max);
        int count = -1;
        unsigned short* u = ve::utf8ToUtf16(raw.data(), max, &count);
        if (u == nullptr || count != n || n > max) std::abort();
        std::free(u);
    }

    // The same bytes zero-terminated, walked without a maximum.
    std::vector<char> text(raw);
    text.push_back('\0');
    int count = -1;
    unsigned short* u = ve::utf8ToUtf16(text.data(), -1, &count);
    if (u == nullptr || count != ve::utf8Length(text.data(), -1) || count > max) std::abort();
    std::vector<unsigned short> units(u, u + count);
    std::free(u);
    ve::utf16TrimTrailingSpace(units);
    (void)ve::utf16FindLastNotChar(units, 32);
    return 0;
}
