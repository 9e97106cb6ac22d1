#pragma once
// The one place JSON text from files is parsed (layouts, scenes, armature exports).
#include <rapidjson/document.h>

#include <cstddef>

namespace ve {

// Parses without recursion, so deeply nested input cannot exhaust the stack; callers bound the
// depth they walk. True when the text is one valid document.
bool veParseJson(rapidjson::Document& doc, const char* text, std::size_t length);

}  // namespace ve
