#include "Classes/home/NameText.h"

namespace {

// The longest prefix of at most maxBytes bytes that ends on a UTF-8 character boundary.
std::string cutAtCharacter(const std::string& text, size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    size_t end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

} // namespace

std::string formatNameText(const std::string& script, const std::string& name, size_t maxBytes)
{
    std::string out;
    bool filled = false;
    for (size_t i = 0; i < script.size(); ++i) {
        if (script[i] != '%') {
            out += script[i];
            continue;
        }
        const char next = i + 1 < script.size() ? script[i + 1] : '\0';
        if (next == '%') {
            out += '%';
        } else if (next == 's' && !filled) {
            out += name;
            filled = true;
        } else {
            return cutAtCharacter(script, maxBytes);
        }
        ++i;
    }
    return cutAtCharacter(out, maxBytes);
}
