/*
 * Splits text on a string separator or on a single character, and replaces every occurrence of a
 * pattern in place.
 */
#include "Classes/core/ValueOpt.h"

std::vector<std::string> ValueOpt::split(std::string text, std::string separator)
{
    std::vector<std::string> pieces;
    if (separator.empty())
        return {text};
    // With a separator appended, the last piece also ends at a separator: "a,,b" gives "a", "",
    // "b", and "" gives one empty piece.
    text += separator;
    size_t p = 0;
    const size_t n = text.size();
    while (p < n) {
        const size_t q = text.find(separator, p);
        if (q != std::string::npos && q < n) {
            pieces.push_back(text.substr(p, q - p));
            p = q + separator.size();
        } else {
            ++p;
        }
    }
    return pieces;
}

std::vector<std::string> splitByChar(const std::string& text, char c)
{
    std::vector<std::string> pieces;
    // Empty text gives no pieces at all, unlike ValueOpt::split.
    if (text.empty())
        return pieces;
    size_t p = 0;
    for (;;) {
        const size_t q = text.find(c, p);
        if (q == std::string::npos) {
            pieces.push_back(text.substr(p));
            break;
        }
        pieces.push_back(text.substr(p, q - p));
        p = q + 1;
        // A trailing c ends the loop here, so "a,b," gives "a" and "b".
        if (p >= text.size())
            break;
    }
    return pieces;
}

void replaceAll(std::string& text, const std::string& pattern, const std::string& replacement)
{
    // An empty pattern would match everywhere without progress.
    if (pattern.empty())
        return;
    size_t p = 0;
    while (p < text.size()) {
        const size_t q = text.find(pattern, p);
        if (q == std::string::npos)
            break;
        text.replace(q, pattern.size(), replacement);
        // The search resumes past the inserted text, so replacing "a" with "aa" in "aa" gives
        // "aaaa" and stops.
        p = q + replacement.size();
    }
}
