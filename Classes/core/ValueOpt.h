#pragma once
// Text routines used all over the client. Their behaviour at the edges is relied on: table
// files, manifests, the server list and dialog texts are cut with them.
#include "cscommon/table/StringOpt.h"   // splitByDelims, shared with the table loaders

#include <sstream>
#include <string>
#include <vector>

class ValueOpt {
public:
    // Writes the value into a string stream and reads a To back with formatted input: a
    // number target is 0 unless the text starts (after blanks) with a number, a text target
    // gets the first white-space-delimited word.
    template <class To, class From>
    static To convert(const From& from)
    {
        std::stringstream stream;
        stream.imbue(std::locale::classic());
        stream << from;
        To to{};
        stream >> to;
        return to;
    }

    // Pieces between separators, every empty piece kept (an empty text gives one empty piece).
    static std::vector<std::string> split(std::string text, std::string separator);
};

// Pieces between the characters c; empty pieces stay except a last one after a trailing c.
std::vector<std::string> splitByChar(const std::string& text, char c);
// Replaces every occurrence of pattern; replacements are never searched again.
void replaceAll(std::string& text, const std::string& pattern, const std::string& replacement);
