#include "Classes/core/TextCut.h"

#include "platform/font/Utf8Decode.h"

std::string cutAtCharacter(const std::string& text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    // Each character is read with all the text's bytes in view, as the renderer reads the whole
    // text: a sequence the limit cuts is left out whole, not read as bytes of its own.
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t bytes = ve::platform::decodeUtf8Char(p + end, text.size() - end).bytes;
        if (end + bytes > maxBytes)
            break;
        end += bytes;
    }
    return text.substr(0, end);
}
