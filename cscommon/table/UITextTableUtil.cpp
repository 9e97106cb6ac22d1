/*
 * Turns uitext keys into display strings, choosing a singular row for a count of one and
 * formatting a single integer into a script. All formatting goes through one heap buffer owned by
 * the singleton: each formatScript call writes from the start of it and copies the result out into
 * a std::string. Anything that is not one allowed conversion is returned unformatted.
 */
#include "cscommon/table/UITextTableUtil.h"

#include <cstdio>
#include <cstring>

#include "cscommon/table/UITextTable.h"

UITextTableUtil* UITextTableUtil::instance() {
    static UITextTableUtil sInstance;
    return &sInstance;
}

// The buffer is allocated once for the singleton's lifetime and starts as an empty string.
UITextTableUtil::UITextTableUtil() : m_pTextBuffer(new char[kTextBufferSize]) { m_pTextBuffer[0] = '\0'; }

std::string UITextTableUtil::getText(std::string key) const {
    return UITextTable::instance()->getUITextElement(key).SCRIPT;
}

// Tries key + SINGULAR_SUFFIX only when count is exactly 1, and falls back to the key's own text
// when that row is missing or its SCRIPT is empty.
std::string UITextTableUtil::getCountText(const std::string& key, int count) const {
    if (count == 1) {
        const UITextElement singular = UITextTable::instance()->getUITextElement(key + SINGULAR_SUFFIX);
        if (singular.isValidate() && !singular.SCRIPT.empty())
            return singular.SCRIPT;
    }
    return getText(key);
}

// value serves twice, first to pick singular or plural text and then as the number written into
// it.
std::string UITextTableUtil::formatText(std::string key, int value) {
    return formatScript(getCountText(key, value), value);
}

std::string UITextTableUtil::formatScript(const std::string& script, int value) {
    char* const buffer = m_pTextBuffer.get();
    size_t length = 0;
    auto append = [&](const char* text, size_t count) {
        // One byte is kept free for the terminator; with length 16380 and count 10, room is 3 and
        // only 3 bytes are copied.
        const size_t room = kTextBufferSize - 1 - length;
        if (count > room) count = room;
        std::memcpy(buffer + length, text, count);
        length += count;
    };
    // Restarts at offset 0 and copies the whole script unformatted, cut to 16383 bytes.
    auto literal = [&]() {
        length = 0;
        append(script.data(), script.size());
        buffer[length] = '\0';
        return std::string(buffer, length);
    };

    bool converted = false;
    for (size_t i = 0; i < script.size(); ++i) {
        if (script[i] != '%') {
            append(&script[i], 1);
            continue;
        }
        size_t j = i + 1;
        if (j < script.size() && script[j] == '%') {
            append("%", 1);
            i = j;
            continue;
        }
        // %[flags][width](d|i), width at most three digits.
        std::string spec = "%";
        while (j < script.size() && std::strchr("-+ 0", script[j]) && script[j] != '\0') spec += script[j++];
        size_t digits = 0;
        while (j < script.size() && script[j] >= '0' && script[j] <= '9' && digits < 3) spec += script[j++], ++digits;
        // A second conversion, a '%' at the end, or a letter other than d or i, as in "%s", makes
        // the whole script come back unformatted.
        if (converted || j >= script.size() || (script[j] != 'd' && script[j] != 'i')) return literal();
        // %i is rewritten as %d, which prints the same for snprintf.
        spec += 'd';
        // Holds a width of up to 999 plus sign and digits, so snprintf does not cut the number
        // short.
        char number[1100];
        const int written = std::snprintf(number, sizeof number, spec.c_str(), value);
        if (written < 0) return literal();
        append(number, std::strlen(number));
        converted = true;
        // Moves past the conversion letter, and the loop's ++i then continues after it.
        i = j;
    }
    buffer[length] = '\0';
    return std::string(buffer, length);
}
