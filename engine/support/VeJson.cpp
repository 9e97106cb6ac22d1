#include "engine/support/VeJson.h"

#include <cstring>

namespace ve {

bool veParseJson(rapidjson::Document& doc, const char* text, std::size_t length)
{
    doc.Parse<rapidjson::kParseIterativeFlag>(text, length);
    return !doc.HasParseError();
}

bool veParseJsonInsitu(rapidjson::Document& doc, char* text)
{
    // Text with a byte order mark is rare: it goes the copying way, which passes over the mark
    // and counts error offsets from the start of the text.
    if (std::strncmp(text, "\xEF\xBB\xBF", 3) == 0) return veParseJson(doc, text, std::strlen(text));
    doc.ParseInsitu<rapidjson::kParseIterativeFlag>(text);
    return !doc.HasParseError();
}

}  // namespace ve
