#include "engine/support/VeJson.h"

namespace ve {

bool veParseJson(rapidjson::Document& doc, const char* text, std::size_t length)
{
    doc.Parse<rapidjson::kParseIterativeFlag>(text, length);
    return !doc.HasParseError();
}

}  // namespace ve
