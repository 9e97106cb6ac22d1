/*
 * Copies the script byte by byte, putting the name in place of its first "%s" and one percent sign
 * for each "%%", then cuts the result to maxBytes; "Hi %s" with name "Ann" gives "Hi Ann".
 */
#include "Classes/home/NameText.h"

#include "Classes/core/TextCut.h"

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
            // Any other conversion, a second "%s" or a lone "%" at the end gives up and returns
            // the script itself, cut the same way.
            return cutAtCharacter(script, maxBytes);
        }
        ++i;
    }
    return cutAtCharacter(out, maxBytes);
}
