#include "Classes/common/TableTextFormat.h"

namespace {

// Replaces the conversions of kind `kind` in order with `values`; the text itself when it holds
// any other conversion, a lone '%' at its end, or not exactly values.size() of them.
std::string substitute(const std::string& text, char kind, char alias, const std::vector<std::string>& values)
{
    std::string out;
    out.reserve(text.size());
    size_t used = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 1 >= text.size())
            return text;
        const char c = text[++i];
        if (c == '%') {
            out += '%';
        } else if ((c == kind || c == alias) && used < values.size()) {
            out += values[used++];
        } else {
            return text;
        }
    }
    return used == values.size() ? out : text;
}

} // namespace

std::string formatTableInts(const std::string& text, const std::vector<int>& values)
{
    std::vector<std::string> shown;
    shown.reserve(values.size());
    for (int v : values)
        shown.push_back(std::to_string(v));
    return substitute(text, 'd', 'i', shown);
}

std::string formatTableName(const std::string& text, const std::string& name)
{
    return substitute(text, 's', 's', {name});
}
