#pragma once
// The one place JSON text from files is parsed (layouts, scenes, armature exports).
#include <rapidjson/document.h>

#include <cstddef>

namespace ve {

// Parses without recursion, so deeply nested input cannot exhaust the stack; callers bound the
// depth they walk. True when the text is one valid document.
bool veParseJson(rapidjson::Document& doc, const char* text, std::size_t length);

// The same for text ending in a 0 byte, parsed in place: the document's strings point into the
// text, which must outlive it. A leading UTF-8 byte order mark is passed over, as above.
bool veParseJsonInsitu(rapidjson::Document& doc, char* text);

}  // namespace ve
